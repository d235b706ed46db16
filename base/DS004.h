// DS004: clearing a line, the rest of a line or page, and one-line scrolls of the
// first-generation screen.
#pragma once

#include <cstdint>

void DS_CLEARLINE(std::int16_t row, std::uint8_t attr);
// "P": from the cursor to the end of the page (all of row 24 when the cursor is on
// it); any other letter: from the cursor to the end of its line.
void DS_CLEARREST(char which, std::uint8_t attr);
// Whole screen one line up ("U") or down (any other letter).
void DS_SCROLLSCREEN(char direction, std::uint8_t attr);
void DS_SCROLLWINDOW(bool down, std::int16_t top, std::int16_t left, std::int16_t bottom,
                     std::int16_t right, std::uint8_t attr);
