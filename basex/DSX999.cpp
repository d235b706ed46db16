// DSX999: the video mode rule of the start-up and the colour table.
#include "basex/DSX999.h"

#include "basex/DSX003.h"

std::uint8_t COLOURTABLE[DSX_COLOURSLOTS] = {};

void DSX_VIDEOINIT() {
    std::int16_t mode;
    DSX_GETMODE(mode);
    if (mode != 7) DSX_SETMODE(mode == 1 || mode == 3 ? 3 : 2);
    if (mode == 7)
        DSX_SETCURSORSHAPE(11, 12);
    else
        DSX_SETCURSORSHAPE(6, 7);
    DSX_CURSOR.visible = true;
    DSX_CURSOR.row = 0;
    DSX_CURSOR.column = 0;
}

void DSX_GETCOLOUR(std::int16_t slot, std::uint8_t& attribute) {
    attribute = slot >= 0 && slot < DSX_COLOURSLOTS ? COLOURTABLE[slot] : 0;
}

void DSX_SETCOLOUR(std::uint8_t attribute, std::int16_t slot) {
    if (slot >= 0 && slot < DSX_COLOURSLOTS) COLOURTABLE[slot] = attribute;
}
