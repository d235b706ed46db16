// DSX004: the first generation's clearing and scrolling routines (DS004) under
// the second generation's names.
#include "basex/DSX004.h"

#include "base/DS004.h"

void DSX_CLEARLINE(std::int16_t row, std::uint8_t attribute) {
    DS_CLEARLINE(row, attribute);
}

void DSX_CLEARTOEOL(std::uint8_t attribute) {
    DS_CLEARREST('L', attribute);
}

void DSX_CLEARTOEOP(std::uint8_t attribute) {
    DS_CLEARREST('P', attribute);
}

void DSX_SCROLLUP(std::uint8_t attribute) {
    DS_SCROLLSCREEN('U', attribute);
}

void DSX_SCROLLDOWN(std::uint8_t attribute) {
    DS_SCROLLSCREEN('D', attribute);
}

void DSX_SCROLLAREA(bool down, std::int16_t top, std::int16_t left, std::int16_t bottom,
                    std::int16_t right, std::uint8_t attribute) {
    DS_SCROLLWINDOW(down, top, left, bottom, right, attribute);
}
