// DS000: cursor position, clearing, cell writing and the beep of the first-generation
// screen (25 x 80, page 0). Every BIOS call goes through XI_INTR; colours index DS_ATTR.
#pragma once

#include <cstdint>
#include <string_view>

// The 18 colour attributes of PARAMS.DAT (all 0 until it is read).
inline constexpr int DS_ATTRCOUNT = 18;
extern std::uint8_t DS_ATTR[DS_ATTRCOUNT];

void DS_SETCURSOR(std::int16_t row, std::int16_t col);
void DS_GETCURSOR(std::int16_t& row, std::int16_t& col);
void DS_CLEARSCREEN(std::uint8_t attr);
void DS_CLEARWINDOW(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                    std::uint8_t attr);
// Writes up to 80 characters cell by cell, wrapping after column 79 and row 24;
// the cursor stays on the last cell written.
void DS_WRITEAT(std::int16_t row, std::int16_t col, std::uint8_t attr, std::string_view text);
// A negative row or column writes at the cursor; attribute 0 keeps the cell's own.
void DS_WRITECHAR(std::int16_t row, std::int16_t col, std::uint8_t attr, std::uint8_t ch);
void DS_READCELL(std::int16_t row, std::int16_t col, std::uint8_t& attr, std::uint8_t& ch);
void DS_RECOLOUR(std::int16_t row, std::int16_t col, std::int16_t count, std::uint8_t attr);
// Character 7 on the DOS standard output.
void DS_BEEP();

// BIOS scroll (function 6 up, 7 down) of a window by `lines` (0 blanks it).
void DS_BIOSSCROLL(bool up, std::uint8_t lines, std::int16_t top, std::int16_t left,
                   std::int16_t bottom, std::int16_t right, std::uint8_t attr);
