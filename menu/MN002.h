// MN002: the menu's one-line questions: a prompt script of MSFILE.DM on row 22
// and an answer field after it, edited with the first generation's field editor.
#pragma once

#include <cstdint>
#include <string>

#include "base/KB001.h"

// The answer field of every question: row 22 from column 26.
inline constexpr std::int16_t MN_FIELDROW = 22;
inline constexpr std::int16_t MN_FIELDCOL = 26;

// Edits the offered text in a field of width cells at (row, col) in DS_ATTR[3]
// with the field editor (ED_EDITFIELD: Backspace, Del, Left, Right and the other
// editing keys; typing inserts or overwrites by the Ins state). Enter takes the
// text as it stands; a character of chars typed before any editing key replaces
// the whole offered text. Returns Enter or Esc; text is what the field holds then
// (Esc: the offered text, cut to the width).
KEYCODE MN_EDIT(std::int16_t row, std::int16_t col, std::int16_t width, const KEYSET& chars,
                std::string& text);
// Prompt n ("P" script, which also makes it the help context), then MN_EDIT of its
// answer at row 22, column 26. Both stay on the screen; the caller clears row 22.
KEYCODE MN_ASK(std::int16_t prompt, std::int16_t width, const KEYSET& chars, std::string& text);
