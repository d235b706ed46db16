// brn02: the record section of the schema source (one ADD RECORD block per
// record of type RECORD), the structure file's DEL and ADD lines, and the
// element lines of each record.
#pragma once

#include <string_view>

#include "schemagen/brnutils.h"

void BRN_RECORDSECTION(BRNTEXTFILE& file, std::string_view schema, bool structure,
                       BRNTEXTFILE& structfile, BRNTEXTFILE& tempfile);
// The elements of the record with that database key (a member of the schema's
// PDRECS) as level-numbered lines with their clauses; record is its name as
// written.
void BRN_ELEMENTLINES(BRNTEXTFILE& file, std::string_view schema, std::string_view record,
                      DBKEY recordkey);
// Whether an elementary item of that usage needs a PICTURE.
bool BRN_NEEDSPICTURE(std::string_view usage);
