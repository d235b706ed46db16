// SC000 (blank-scan part): positions of the next blank or non-blank in a line,
// used by the word splitter and the colour reader. Positions count from 1.
// The name-entry routines of SC000 live in picklist/.
#pragma once

#include <cstdint>
#include <string_view>

// Mode blank: the first blank at or after start, or length + 1 when none
// (SC_NEXTBLANK). Any other mode: the first non-blank at or after start, or 0
// when none (SC_NEXTNONBLANK).
void SC_SCAN(char mode, std::string_view line, std::int16_t start, std::int16_t& position);
std::int16_t SC_NEXTBLANK(std::string_view line, std::int16_t start);
std::int16_t SC_NEXTNONBLANK(std::string_view line, std::int16_t start);
