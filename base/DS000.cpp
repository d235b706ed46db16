// DS000: cursor, clear and write routines of the first-generation screen, each a
// BIOS video call (INT 10h) through XI_INTR.
#include "base/DS000.h"

#include "base/XI000.h"
#include "platform/bios/bios.h"

std::uint8_t DS_ATTR[DS_ATTRCOUNT] = {};

namespace {

// Keeps the low byte, the width of a BIOS row or column register; -1 would become 255.
std::uint8_t lo(std::int16_t v) {
    return static_cast<std::uint8_t>(v);
}

// Fills AX last, so callers set the other registers beforehand and read any results from the same
// block afterwards.
void video(std::uint8_t ah, std::uint8_t al, REGBLOCK& r) {
    r.ax = REGBLOCK::word(ah, al);
    XI_INTR(0x10, r);
}

// Function 9, count 1, at the cursor.
void put_cell(std::uint8_t ch, std::uint8_t attr) {
    REGBLOCK r;
    // Assigning a byte to BX also leaves BH, the page number, at 0. Function 9 does not move the
    // cursor, so callers must place it first.
    r.bx = attr;
    r.cx = 1;
    video(0x09, ch, r);
}

// Column 79 steps to column 0 of the next row, and (24, 79) wraps round to (0, 0).
void advance(std::int16_t& row, std::int16_t& col) {
    if (++col > 79) {
        col = 0;
        if (++row > 24) row = 0;
    }
}

} // namespace

void DS_SETCURSOR(std::int16_t row, std::int16_t col) {
    REGBLOCK r;
    r.bx = 0;
    r.dx = REGBLOCK::word(lo(row), lo(col));
    video(0x02, 0, r);
}

void DS_GETCURSOR(std::int16_t& row, std::int16_t& col) {
    REGBLOCK r;
    r.bx = 0;
    video(0x03, 0, r);
    row = r.dh();
    col = r.dl();
}

void DS_BIOSSCROLL(bool up, std::uint8_t lines, std::int16_t top, std::int16_t left,
                   std::int16_t bottom, std::int16_t right, std::uint8_t attr) {
    REGBLOCK r;
    // BH carries the attribute for the blanked lines, CX the top left corner and DX the bottom
    // right one, both inclusive.
    r.bx = REGBLOCK::word(attr, 0);
    r.cx = REGBLOCK::word(lo(top), lo(left));
    r.dx = REGBLOCK::word(lo(bottom), lo(right));
    video(up ? 0x06 : 0x07, lines, r);
}

void DS_CLEARSCREEN(std::uint8_t attr) {
    DS_BIOSSCROLL(true, 0, 0, 0, 24, 79, attr);
}

void DS_CLEARWINDOW(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                    std::uint8_t attr) {
    DS_BIOSSCROLL(true, 0, top, left, bottom, right, attr);
}

void DS_WRITEAT(std::int16_t row, std::int16_t col, std::uint8_t attr, std::string_view text) {
    if (text.size() > 80) text = text.substr(0, 80);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stepping before each cell except the first keeps the cursor from moving on past the last
        // character.
        if (i > 0) advance(row, col);
        DS_SETCURSOR(row, col);
        put_cell(static_cast<std::uint8_t>(text[i]), attr);
    }
}

void DS_WRITECHAR(std::int16_t row, std::int16_t col, std::uint8_t attr, std::uint8_t ch) {
    if (row >= 0 && col >= 0) DS_SETCURSOR(row, col);
    // Function 8 returns the attribute of the cell under the cursor in AH, so this must follow the
    // positioning above. Attribute 0 therefore cannot be written as a colour of its own.
    if (attr == 0) {
        REGBLOCK r;
        r.bx = 0;
        video(0x08, 0, r);
        attr = r.ah();
    }
    put_cell(ch, attr);
}

void DS_READCELL(std::int16_t row, std::int16_t col, std::uint8_t& attr, std::uint8_t& ch) {
    DS_SETCURSOR(row, col);
    REGBLOCK r;
    r.bx = 0;
    video(0x08, 0, r);
    attr = r.ah();
    ch = r.al();
}

void DS_RECOLOUR(std::int16_t row, std::int16_t col, std::int16_t count, std::uint8_t attr) {
    for (std::int16_t i = 0; i < count; ++i) {
        if (i > 0) advance(row, col);
        std::uint8_t old_attr, ch;
        // Reading also puts the cursor on the cell, which is where put_cell then writes the same
        // character back in the new colour.
        DS_READCELL(row, col, old_attr, ch);
        put_cell(ch, attr);
    }
}

void DS_BEEP() {
    plat::bios::console_out(7);
}
