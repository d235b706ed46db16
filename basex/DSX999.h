// DSX999: video start-up and COLOURTABLE, the 18 colour slots of the second
// generation (all 0 until PARAMS.DAT is read).
#pragma once

#include <cstdint>

inline constexpr int DSX_COLOURSLOTS = 18;
extern std::uint8_t COLOURTABLE[DSX_COLOURSLOTS];

// Mode 7 stays; modes 1 and 3 select 3, others 2. Cursor shape 11-12 (mode 7) or
// 6-7, visible, remembered position (0, 0).
void DSX_VIDEOINIT();
// Slots 0 to 17; another slot reads 0 and sets nothing.
void DSX_GETCOLOUR(std::int16_t slot, std::uint8_t& attribute);
// Attribute first.
void DSX_SETCOLOUR(std::uint8_t attribute, std::int16_t slot);
