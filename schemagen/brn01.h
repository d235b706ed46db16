// brn01: the schema, file and area sections of the schema source, and the
// area look-up that the record and set sections use too.
#pragma once

#include <string_view>

#include "schemagen/brnutils.h"

void BRN_SCHEMASECTION(BRNTEXTFILE& file, std::string_view schema);
void BRN_FILESECTION(BRNTEXTFILE& file, std::string_view schema);
void BRN_AREASECTION(BRNTEXTFILE& file, std::string_view schema);
// Whether the current schema has an area of that name; the current member of
// PDARES is kept.
bool BRN_AREAEXISTS(std::string_view name);
