// gen02: the spill files LEVEL.nnn of vorel2: the record table as it stood when a
// reduction depth began, written whole and read back once (then deleted).
#pragma once

#include <cstdint>
#include <string>

// "LEVEL." and the depth in three digits.
std::string GEN_SPILLNAME(std::int16_t depth);
void GEN_SPILL(std::int16_t depth);
void GEN_RELOAD(std::int16_t depth);
