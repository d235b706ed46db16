// DS003: video mode (INT 10h 0/0Fh), cursor shape (function 1) and DS_CURSOR,
// the one entry for cursor control by letter.
#include "base/DS003.h"

#include "base/DS000.h"
#include "base/KB001.h"
#include "base/XI000.h"

CURSORSTATE DS_STATE;
CURSORSTATE DS_SAVEDCURSOR;

namespace {

void bios_shape(std::uint8_t start, std::uint8_t end) {
    REGBLOCK r;
    // BIOS function 1 takes the start scan line in CH and the end line in CL.
    r.ax = 0x0100;
    r.cx = REGBLOCK::word(start, end);
    XI_INTR(0x10, r);
}

void hide() {
    // Bit 5 of the start byte turns the cursor off. The shape in DS_STATE stays as it was, because
    // this does not go through DS_SETSHAPE.
    bios_shape(0x20, 0);
    DS_STATE.visible = false;
}

void show() {
    DS_STATE.visible = true;
    // Both letters only set a shape, so this call does not come back to show().
    DS_CURSOR(KB_STATE.insert ? 'B' : 'L');
}

} // namespace

std::int16_t DS_MAXLINE() {
    return DS_STATE.mode == 7 ? 13 : 7;
}

void DS_GETMODE(std::int16_t& mode) {
    REGBLOCK r;
    r.ax = 0x0F00;
    XI_INTR(0x10, r);
    mode = r.al();
}

void DS_SETMODE(std::int16_t mode) {
    REGBLOCK r;
    r.ax = REGBLOCK::word(0x00, static_cast<std::uint8_t>(mode));
    XI_INTR(0x10, r);
    // Recorded because DS_MAXLINE derives the scan-line limit, and with it the cursor shapes, from
    // this field.
    DS_STATE.mode = mode;
}

void DS_SETSHAPE(std::int16_t endline, std::int16_t startline) {
    // A start line beyond the limit changes neither the cursor nor DS_STATE.
    if (startline > DS_MAXLINE()) return;
    bios_shape(static_cast<std::uint8_t>(startline), static_cast<std::uint8_t>(endline));
    DS_STATE.start = startline;
    DS_STATE.end = endline;
}

void DS_CURSOR(char letter) {
    const std::int16_t max = DS_MAXLINE();
    const unsigned char c = static_cast<unsigned char>(letter);
    if (c <= 'B') {
        DS_SETSHAPE(static_cast<std::int16_t>(max - 2), 2);
    } else if (c <= 'L') {
        DS_SETSHAPE(static_cast<std::int16_t>(max - 1), static_cast<std::int16_t>(max - 2));
    } else if (c <= 'N') {
        hide();
    } else if (c <= 'R') {
        const CURSORSTATE& s = DS_SAVEDCURSOR;
        DS_STATE.start = s.start;
        DS_STATE.end = s.end;
        DS_STATE.visible = s.visible;
        DS_STATE.row = s.row;
        DS_STATE.col = s.col;
        DS_SETSHAPE(s.end, s.start);
        DS_SETCURSOR(s.row, s.col);
        // Runs after the saved shape is set, so a visible cursor ends with the shape of the
        // current insert state.
        if (s.visible)
            show();
        else
            hide();
    } else if (c == 'S') {
        REGBLOCK r;
        // Function 3 returns the position in DX and the shape in CX. It does not report our
        // visible flag, which is copied from DS_STATE.
        r.ax = 0x0300;
        XI_INTR(0x10, r);
        DS_SAVEDCURSOR.row = r.dh();
        DS_SAVEDCURSOR.col = r.dl();
        DS_SAVEDCURSOR.start = r.ch();
        DS_SAVEDCURSOR.end = r.cl();
        DS_SAVEDCURSOR.visible = DS_STATE.visible;
    } else if (c <= 'Y') {
        show();
    }
}
