// DSX003: video mode (INT 10h functions 0 and 0Fh) and the cursor shape (function
// 1) through the shared register block.
#include "basex/DSX003.h"

#include "basex/DSX000.h"
#include "basex/XIX000.h"

DSXCURSOR DSX_CURSOR;

namespace {

void bios_shape(std::uint8_t start, std::uint8_t end) {
    XIX_REGS.ax = 0x0100;
    XIX_REGS.cx = REGBLOCK::word(start, end);
    XI_INTR(0x10, XIX_REGS);
}

} // namespace

void DSX_GETMODE(std::int16_t& mode) {
    XIX_REGS.ax = 0x0F00;
    XI_INTR(0x10, XIX_REGS);
    mode = XIX_REGS.al();
}

void DSX_SETMODE(std::int16_t mode) {
    XIX_REGS.ax = REGBLOCK::word(0x00, static_cast<std::uint8_t>(mode));
    XI_INTR(0x10, XIX_REGS);
    DSX_CURSOR.mode = mode;
}

void DSX_SETCURSORSHAPE(std::int16_t start, std::int16_t end) {
    std::int16_t mode;
    DSX_GETMODE(mode);
    const std::int16_t limit = mode == 7 ? 13 : 7;
    if (end > limit) {
        end = limit;
        start = static_cast<std::int16_t>(limit - 1);
    }
    bios_shape(static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(end));
    DSX_CURSOR.startline = start;
    DSX_CURSOR.endline = end;
}

void DSX_HIDECURSOR() {
    bios_shape(0x20, 0);
    DSX_CURSOR.visible = false;
}

void DSX_SHOWCURSOR() {
    DSX_SETCURSORSHAPE(DSX_CURSOR.startline, DSX_CURSOR.endline);
    DSX_CURSOR.visible = true;
}

void DSX_SAVECURSOR() {
    DSX_WHERE(DSX_CURSOR.row, DSX_CURSOR.column);
}

void DSX_RESTORECURSOR() {
    DSX_GOTO(DSX_CURSOR.row, DSX_CURSOR.column);
}
