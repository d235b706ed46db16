// DS001: the function-key label bar of row 24: the default, normal and Alt bars,
// the flag that says they are in use, and the routines that fill and write them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct LABELCELL {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0;
};
using LABELBAR = std::array<LABELCELL, 80>;

extern LABELBAR DS_DEFAULTLABELS;
extern LABELBAR DS_NORMALBAR;
extern LABELBAR DS_ALTBAR;
// The bars are in use: KB_GETKEY swaps them while Alt is held.
extern bool DS_BARSINUSE;

// Writes the 80 cells on the row and puts the cursor back where it was.
void DS_WRITEBAR(std::int16_t row, const LABELBAR& bar);
// Blanks in DS_ATTR[11], the key numbers 1..9, 10 in DS_ATTR[12].
void DS_DEFAULTBAR();
// Fills the Alt bar ("A") or the normal bar from comma-separated labels, sets the
// in-use flag and writes the normal bar on row 24.
void DS_SETLABELS(char which, std::string_view labels);
