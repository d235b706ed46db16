// ctx000: the description editor: up to 50 lines of 65 characters of a dictionary
// object's description (DESCLINE records in DESCRIPS), edited in a window with word
// wrap, line deletion and paragraph reflow, and stored back line by line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "basex/KBX001.h"

inline constexpr int CTX_LINES = 50;
inline constexpr int CTX_WIDTH = 65; // cells 1-65 hold text; cell 66 only a pushed-out one

// The one edit buffer of the program, with its window and cursor. Rows and cells
// count from 1 (index 0 unused); NUL is an empty cell.
struct CTXSTATE {
    std::array<std::array<char, CTX_WIDTH + 2>, CTX_LINES + 1> rows{};
    std::int16_t top = 0, left = 0, bottom = 0; // the window; right = left + 64
    std::uint8_t attribute = 0;
    std::int16_t line = 1, column = 1, first = 1; // cursor, first row shown
    bool modified = false;
};
extern CTXSTATE CTX_STATE;

// Unit initialisation (MSX_INIT).
void CTX_INIT();

// Sets the window, empties the buffer and the window, and loads the members of
// DESCRIPS of its current owner (at most 50 lines); none without a current owner.
void CTX_LOAD(std::int16_t top, std::int16_t left, std::int16_t bottom, std::uint8_t attribute);
// Edits until a key of ends (edit keys never end) or Up on line 1 (192); returns it.
KEYCODE CTX_EDIT(KEYSET ends);
// When the text was changed since loading: overwrites the members of DESCRIPS of
// its current owner in order, appends the extra lines, deletes the surplus.
void CTX_SAVE();
