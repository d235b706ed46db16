// MS001: the screen-script interpreter of MSFILE.DM: MS_SHOW of "S" status and
// screen texts, "F" function-key frames and "P" prompts (primary or alternative
// set by option 6), and the SCREENOP executor shared with the help pages.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Bytes 2-11 of the last operation 12 (the answer descriptor).
extern std::array<std::uint8_t, 10> MS_ANSWER;

void MS_SHOW(char type, std::int16_t n);

// One 12-byte SCREENOP: operations 0 to 11; 12 copies the answer descriptor when
// answers is set; anything else is skipped.
void MS_SCREENOP(std::span<const std::uint8_t, 12> op, bool answers);
// DS_ATTR of a script's attribute index (an index beyond the table reads as 0).
std::uint8_t MS_ATTR(int index);
