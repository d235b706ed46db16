// ED000: the first generation's one-line field editor (picklist/): a value in a
// field of fixed width, edited with cursor and deletion keys, insert or
// overwrite typing by the keyboard's insert state and a one-entry clipboard
// (ED_CLIPBOARD, kept in GL002), until one of the caller's exit keys.
#pragma once

#include <cstdint>

#include "base/KB001.h"
#include "platform/rtl/pstr.h"

// Backspace, Enter, Ctrl-Backspace, Left, Right, Ins, Del, Alt-F9, Alt-F10,
// Ctrl-Left, Ctrl-Right.
extern const KEYSET ED_EDITKEYS;

inline constexpr KEYCODE KEY_BACKSPACE = 8, KEY_CTRLBACKSPACE = 127, KEY_LEFT = 195,
                         KEY_RIGHT = 197, KEY_INS = 202, KEY_DEL = 203, KEY_ALTF9 = 232,
                         KEY_ALTF10 = 233, KEY_CTRLLEFT = 235, KEY_CTRLRIGHT = 236;

// Edits value in the field at (row, column) of width cells (kept to 1..80). A
// position of 0 or less starts after the value; a position beyond the width
// starts on the last cell. On return key is the exit key, position the cursor
// position and value the field without outer blanks (Esc in exits: the value as
// it came, cut to the width).
void ED_EDITFIELD(std::int16_t column, std::int16_t row, std::int16_t width,
                  plat::rtl::PStr<80>& value, std::int16_t& position, KEYCODE& key,
                  const KEYSET& characters, const KEYSET& exits, std::uint8_t attribute);

// A reference at row 23, column 0, width 5, digits only; the result is empty,
// or right-aligned in five characters.
void ED_EDITREF(plat::rtl::PStr<5>& reference, std::int16_t& position, KEYCODE& key,
                const KEYSET& exits, std::uint8_t attribute);
