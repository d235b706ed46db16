// DSX004: clearing a line, the rest of a line or of the screen, and one-line
// scrolls of the second-generation screen.
#pragma once

#include <cstdint>

void DSX_CLEARLINE(std::int16_t row, std::uint8_t attribute);
// From the cursor to column 79 of its row.
void DSX_CLEARTOEOL(std::uint8_t attribute);
// To the end of the cursor's row, then the rows below; on row 24 all of row 24.
void DSX_CLEARTOEOP(std::uint8_t attribute);
void DSX_SCROLLUP(std::uint8_t attribute);
void DSX_SCROLLDOWN(std::uint8_t attribute);
// The rectangle one line up (down false) or down (true).
void DSX_SCROLLAREA(bool down, std::int16_t top, std::int16_t left, std::int16_t bottom,
                    std::int16_t right, std::uint8_t attribute);
