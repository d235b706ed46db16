// DSX000: cursor position, clearing, cell writing and the bell of the second-
// generation screen (25 x 80, rows 0-24, columns 0-79, page 0), over BIOS INT 10h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct DSXCELL {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0;
};
using DSXROW = std::array<DSXCELL, 80>;

void DSX_GOTO(std::int16_t row, std::int16_t column);
void DSX_WHERE(std::int16_t& row, std::int16_t& column);
void DSX_CLS(std::uint8_t attribute);
// Top row first.
void DSX_CLEARAREA(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                   std::uint8_t attribute);
// count cells from (row, column) take the attribute and keep their characters.
void DSX_RECOLOUR(std::int16_t row, std::int16_t column, std::int16_t count,
                  std::uint8_t attribute);
// Moves the cursor there and reads the cell.
void DSX_READCELL(std::int16_t row, std::int16_t column, std::uint8_t& attribute,
                  std::uint8_t& character);
// Cell by cell: after column 79 the next row, after row 24 row 0. The cursor stays
// on the last character written; an empty text does nothing.
void DSX_WRITE(std::int16_t row, std::int16_t column, std::uint8_t attribute,
               std::string_view text);
// Row and column both 0 or more: there, otherwise at the cursor. Attribute 0 keeps
// the attribute already in the cell.
void DSX_PUTCHAR(std::int16_t row, std::int16_t column, std::uint8_t attribute,
                 std::uint8_t character);
// The 80 cells of the row; the cursor goes back where it was.
void DSX_WRITEROW(std::int16_t row, const DSXROW& cells);
// DOS function 06h with DL = 07h.
void DSX_BEEP();
