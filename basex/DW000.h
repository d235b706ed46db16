// DW000: the window record (WINDOWRECORD, 4008 bytes in the shared memory) in
// which a list program keeps the screen cells under its window, and the framed
// window routines over it. Rectangles are given bottom, left, top, right.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/machine/machine.h"

using WINDOWPTR = plat::machine::FarPtr;

// A new record marked not open (bottom -1); null when there is no memory.
WINDOWPTR DW_NEW();
// Frees the record without restoring the screen; w becomes null.
void DW_DISPOSE(WINDOWPTR& w);
// Stores the rectangle, saves its cells, clears it with the attribute and draws
// a double-line frame on its border; the cursor is hidden meanwhile.
void DW_OPEN(WINDOWPTR& w, std::int16_t bottom, std::int16_t left, std::int16_t top,
             std::int16_t right, std::uint8_t attribute);
// Writes the saved cells back and marks the record not open.
void DW_CLOSE(WINDOWPTR& w);
// Clears the rectangle inside the frame.
void DW_CLEARINSIDE(WINDOWPTR& w, std::uint8_t attribute);
// Writes text at row and column counted from the frame (from 1), when that row
// is above the bottom frame; a text reaching the right frame is cut, with
// character 10h in the last cell inside.
void DW_WRITE(WINDOWPTR& w, std::int16_t row, std::int16_t column, std::uint8_t attribute,
              std::string_view text);
// The inside one line up (direction 1) or down (any other).
void DW_SCROLL(WINDOWPTR& w, std::int16_t direction, std::uint8_t attribute);
// The rectangle, or -1 in all four when not open.
void DW_GETRECT(WINDOWPTR& w, std::int16_t& bottom, std::int16_t& left, std::int16_t& top,
                std::int16_t& right);
