// gen04: record insertion into a level's column table (COLTABLE) for vorel2: the
// first pass by shared owners and members with the neighbours and closeness to the
// wished column, the second pass of deferred records by closeness alone, and the
// opening of a column for the whole diagram when a record must go between two.
#pragma once

#include <cstdint>

#include "diagramgen/gen01a.h"

void GEN_PLACERECORDS(GENDIRECTION direction);
void GEN_PLACEDEFERRED(GENDIRECTION direction);
// Opens column n in the column table.
void GEN_SHIFTCOLUMNS(std::int16_t n);

// Pairs of equal non-empty owner (member) connections of two records of the table.
std::int32_t GEN_COMMONOWNERS(const GENKEY& a, const GENKEY& b);
std::int32_t GEN_COMMONMEMBERS(const GENKEY& a, const GENKEY& b);

// Positions p run from 1 (before the first entry) to count + 1 (after the last).
std::int32_t GEN_DISTANCE(int p, std::int16_t wish);
bool GEN_BLOCKED(int p);
std::int32_t GEN_ADJACENCY(int p);
// The column for a record going to position p; may open a column.
std::int16_t GEN_CHOOSECOLUMN(int p, std::int16_t wish);
void GEN_INSERTAT(int p, const GENKEY& key, std::int16_t column);
// The next record of each pass (record-table index), -1 when none is left.
int GEN_NEXTRECORD();
int GEN_NEXTDEFERRED();
