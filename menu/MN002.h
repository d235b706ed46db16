// MN002: the menu's one-line questions: a prompt script of MSFILE.DM on row 22
// and an answer field after it, edited with the first-generation key reader.
#pragma once

#include <cstdint>
#include <string>

#include "base/KB001.h"

// The answer field of every question: row 22 from column 26.
inline constexpr std::int16_t MN_FIELDROW = 22;
inline constexpr std::int16_t MN_FIELDCOL = 26;

// Edits text in a field of width cells at (row, col), drawn in DS_ATTR[3] with the
// cursor shown: a key of chars is added while there is room (a beep when the field
// is full; a one-letter field is typed over), Backspace takes the last character off. Returns Enter
// or Esc; text is what the field holds then (cut to the width at entry).
KEYCODE MN_EDIT(std::int16_t row, std::int16_t col, std::int16_t width, const KEYSET& chars,
                std::string& text);
// Prompt n ("P" script, which also makes it the help context), then MN_EDIT of its
// answer at row 22, column 26. Both stay on the screen; the caller clears row 22.
KEYCODE MN_ASK(std::int16_t prompt, std::int16_t width, const KEYSET& chars, std::string& text);
