// DS006: the one-level copy of the whole screen taken by help and the options
// panel; saving turns the hot keys off, restoring turns them on again.
#pragma once

#include <array>
#include <cstdint>

#include "base/DS003.h"

struct SCREENSAVE {
    std::array<std::uint8_t, 4000> cells{}; // row by row: character, attribute
    std::int16_t row = 0;
    std::int16_t col = 0;
    bool visible = false;
    CURSORSTATE state;
    bool barsinuse = false;
};

extern SCREENSAVE DS_SAVED;

void DS_SAVESCREEN();
void DS_RESTORESCREEN();
