// gen03: the column placement of vorel2: the group (the first phase's widest level)
// first, then level by level outward and back inward; within one level the graph
// reduction that prunes loosely connected records depth by depth (spilling each
// depth's table) so that the core is placed first. Works on the tables of gen01a.
#pragma once

#include <cstdint>

#include "diagramgen/gen01a.h"

extern plat::rtl::TypedFile GEN_LEVELPFILE;

// Unit initialisation: declares LEVELP.DM.
void GEN03_INIT();

// The whole placement; ENTFILE.DM holds the final levels, GEN_RECS is allocated.
void GEN_PLACECOLUMNS();
void GEN_PLACELEVEL(std::int16_t depth, GENDIRECTION direction, bool group);
// The group's final levels lowest..highest, as GEN_PLACECOLUMNS loaded them (set
// by hand in tests of GEN_SPLITGROUP).
void GEN_SETGROUP(std::int16_t lowest, std::int16_t highest);
void GEN_SPLITGROUP();
void GEN_SECONDPASS(GENDIRECTION direction);

// LEVELP.DM record of a level from or into the buffer GEN_LISTS.
void GEN_READLEVELP(std::int16_t level);
void GEN_WRITELEVELP(std::int16_t level);

// Reduction steps; the two prunes report whether they emptied anything.
void GEN_COUNTREFS();
bool GEN_PRUNECONNS();
bool GEN_PRUNERECORDS();
void GEN_WEIGHTS();
