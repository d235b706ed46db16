// EDX000: the second generation's one-line field editor, and the two numeric editors
// (signed and unsigned 16-bit) built on it.
#pragma once

#include <cstdint>
#include <string>

#include "basex/FMX000.h"

// Backspace, Enter, Ctrl-Backspace, Left, Right, Ins, Del, Ctrl-Left, Ctrl-Right.
extern const KEYSET EDX_EDITKEYS;

// Edits text in the field of width cells at (row, column) until a key of ends; key :=
// that key, position := the cursor's cell (from 1). A position of 0 or less, or an
// empty text, starts after the text (not beyond the width). Characters of valid are
// typed, inserting or overwriting by the keyboard's Insert state. Esc as an end key
// leaves text unchanged and shows it again; another end key sets text to the field
// without outer separators, except that a text longer than the field comes back whole
// when nothing was changed in it.
void EDX_EDITLINE(std::int16_t row, std::int16_t column, std::int16_t width, std::string& text,
                  std::int16_t& position, KEYCODE& key, KEYSET valid, KEYSET ends,
                  std::uint8_t attribute);

// Edits value as digits (blank, "-", "0"-"9"): the signed editor shows -32767 as an empty
// field, and an empty field gives -32767. A text that is not a number from -32767 to
// 32767, or (Enter, with minimum or maximum not 0) outside minimum..maximum, beeps and
// editing goes on. Esc as an end key leaves value unchanged.
void EDX_EDITINTEGER(std::int16_t row, std::int16_t column, std::int16_t width,
                     std::int16_t minimum, std::int16_t maximum, std::int16_t& value, KEYCODE& key,
                     KEYSET ends, std::uint8_t attribute);
// The same for 0..65535, with 0 shown as an empty field.
void EDX_EDITWORD(std::int16_t row, std::int16_t column, std::int16_t width, std::uint16_t minimum,
                  std::uint16_t maximum, std::uint16_t& value, KEYCODE& key, KEYSET ends,
                  std::uint8_t attribute);
