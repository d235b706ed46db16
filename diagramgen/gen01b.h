// gen01b: the level tables and ENTFILE.DM of vorel2: loading a level's records with
// their connections from the dictionary (table limits: fatal errors 100 to 102),
// shifting levels and columns, writing placed columns and ranges back, and the
// result summary PICGEN.DM.
#pragma once

#include <cstdint>
#include <string_view>

#include "diagramgen/gen01a.h"

// Unit initialisation: declares PICGEN.DM.
void GEN01B_INIT();

// Creates ENTFILE.DM with every record's key and current level (the first phase's).
void GEN_ENTCREATE();
// Copies every record's final level into ENTFILE.DM.
void GEN_ENTFINAL();
// PDRWORK + 1 for every record whose PDRWORK >= n.
void GEN_SHIFTLEVELS(std::int16_t n);
// One split phase: while the widest level holds more than limit records, shifts the
// levels below it down, splits it and finds the widest level again.
// GEN_SPLITPHASE (gen01bmem) reads every record's level, PDROPMAS and set counts
// once, splits in memory and writes back every PDRWORK that changed; the dictionary
// ends as GEN_SPLITPHASEDML, the same steps on the work items, leaves it.
void GEN_SPLITPHASE(std::int16_t& levels, std::int16_t& widest, std::int16_t& width,
                    std::int16_t limit);
void GEN_SPLITPHASEDML(std::int16_t& levels, std::int16_t& widest, std::int16_t& width,
                       std::int16_t limit);

// The current member of PDRECS into the tables.
void GEN_LOADRECORD();
void GEN_LOADLEVEL(std::int16_t level);
void GEN_LOADGROUP(std::int16_t level, std::int16_t& lowest, std::int16_t& highest);
void GEN_LOADDEFERRED();
void GEN_CLEARCOLUMNS();
// Empties both tables (record and connection).
void GEN_CLEARTABLES();

// Opens column n for the whole diagram in ENTFILE.DM.
void GEN_INSERTCOLUMN(std::int16_t n);
// The columns of the column table and the ranges they feed into ENTFILE.DM, for the
// placed records (placed pass) or the deferred ones; rebuilds the placed list.
void GEN_STORECOLUMNS(bool placedpass);
void GEN_WIDESTCOLUMN(std::int16_t& column);

// PICGEN.DM, written beside the old one until GEN_PUTINPLACE.
void GEN_WRITEPICGEN(std::string_view output, std::string_view schema);
// Puts ENTFILE.DM (when this run created it) and PICGEN.DM in place of the old
// files, once both are whole; a run that ends before leaves the old ones.
void GEN_PUTINPLACE();
