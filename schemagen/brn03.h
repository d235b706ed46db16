// brn03: the set section of the schema source: one ADD SET block per set not
// owned by a BLOB record, with its order, mode, owner and member clauses.
#pragma once

#include <string_view>

#include "schemagen/brnutils.h"

void BRN_SETSECTION(BRNTEXTFILE& file, std::string_view schema);
