// INT 10h video services over the colour text page at B800:0000 and the cursor
// in the BIOS data area. Services change memory only; the front end draws.
#include "platform/bios/bios_internal.h"
#include "platform/machine/machine.h"

#include <cstring>

namespace plat::bios {
namespace {

// Carries out the video calls by changing two places in memory: the text page and the cursor bytes
// of the BIOS data area. int10 picks the service, and teletype and the mode call share scroll for
// moving and blanking rows. Nothing is drawn here: int10 tells the front end of possible changes
// once a known service is done. teletype does not, so its other callers have to do that
// themselves.
constexpr int kRows = 25, kCols = 80;

std::uint8_t* bda() {
    return machine::linear(machine::kBiosData);
}
std::uint8_t* cell(int row, int col) {
    // Two bytes per cell: row 5, column 40 lies at 2 * (5 * 80 + 40) = 880. The position is not
    // checked.
    return video_page() + 2 * (row * kCols + col);
}

void set_cursor(int row, int col) {
    bda()[0x50] = static_cast<std::uint8_t>(col);
    bda()[0x51] = static_cast<std::uint8_t>(row);
}

void clamp_window(int& top, int& left, int& bottom, int& right) {
    if (bottom > kRows - 1) bottom = kRows - 1;
    if (right > kCols - 1) right = kCols - 1;
    if (top < 0) top = 0;
    if (left < 0) left = 0;
}

// Function 6 (up) and 7 (down): lines 0 blanks the window.
void scroll(bool up, int lines, std::uint8_t attr, int top, int left, int bottom, int right) {
    clamp_window(top, left, bottom, right);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // A count above the window height blanks the whole window, just as 0 does.
    if (lines == 0 || lines > height) lines = height;
    int width = (right - left + 1) * 2;
    if (up) {
        // Works downwards so that each row is read before it is overwritten; scrolling down runs
        // the other way for the same reason. With one line on the full page, rows 1 to 24 move to
        // 0 to 23 and row 24 is blanked.
        for (int r = top; r + lines <= bottom; ++r)
            std::memmove(cell(r, left), cell(r + lines, left), width);
        for (int r = bottom - lines + 1; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                cell(r, c)[0] = ' ', cell(r, c)[1] = attr;
    } else {
        for (int r = bottom; r - lines >= top; --r)
            std::memmove(cell(r, left), cell(r - lines, left), width);
        for (int r = top; r < top + lines; ++r)
            for (int c = left; c <= right; ++c)
                cell(r, c)[0] = ' ', cell(r, c)[1] = attr;
    }
}

} // namespace

std::uint8_t* video_page() {
    return machine::linear(static_cast<std::uint32_t>(machine::kVideoSeg) << 4);
}

void cursor_pos(int& row, int& col) {
    row = bda()[0x51];
    col = bda()[0x50];
}

bool cursor_hidden() {
    // Function 01h stores CH in this byte; bit 0x20 of it hides the cursor.
    return (bda()[0x61] & 0x20) != 0;
}

void teletype(std::uint8_t ch) {
    int row, col;
    cursor_pos(row, col);
    switch (ch) {
    case 7:
        if (Frontend* f = frontend()) f->beep();
        return;
    case 8:
        if (col > 0) --col;
        break;
    case 10: ++row; break;
    case 13: col = 0; break;
    default:
        // Writes the character only and keeps the attribute already in the cell.
        cell(row, col)[0] = ch;
        if (++col >= kCols) col = 0, ++row;
        break;
    }
    if (row >= kRows) {
        // The new bottom row takes its attribute from the last cell of the page, read before
        // anything moves.
        scroll(true, 1, cell(kRows - 1, kCols - 1)[1], 0, 0, kRows - 1, kCols - 1);
        row = kRows - 1;
    }
    set_cursor(row, col);
}

void int10(Regs& r) {
    int row, col;
    cursor_pos(row, col);
    switch (r.ah()) {
    case 0x00: // set mode: clears the page
        bda()[0x49] = r.al() & 0x7F;
        // Bit 7 of AL asks to keep the page, and the stored mode number leaves that bit out.
        if (!(r.al() & 0x80)) scroll(true, 0, 0x07, 0, 0, kRows - 1, kCols - 1);
        set_cursor(0, 0);
        break;
    case 0x01: // cursor shape: CH start line, CL end line
        bda()[0x61] = r.ch();
        bda()[0x60] = r.cl();
        break;
    case 0x02: set_cursor(r.dh(), r.dl()); break;
    case 0x03:
        r.dx = static_cast<std::uint16_t>(row << 8 | col);
        r.cx = static_cast<std::uint16_t>(bda()[0x61] << 8 | bda()[0x60]);
        break;
    case 0x06:
    case 0x07: scroll(r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl()); break;
    case 0x08:
        // With the cursor outside the page AX stays as it was.
        if (row < kRows && col < kCols)
            r.ax = static_cast<std::uint16_t>(cell(row, col)[1] << 8 | cell(row, col)[0]);
        break;
    case 0x09: { // character and attribute, CX times, cursor unchanged
        int pos = row * kCols + col;
        // The run goes on into the next row and stops at the end of the page: from row 24, column
        // 78, position 1998, at most two cells are written, however large CX is.
        for (int i = 0; i < r.cx && pos + i < kRows * kCols; ++i) {
            video_page()[2 * (pos + i)] = r.al();
            video_page()[2 * (pos + i) + 1] = r.bl();
        }
        break;
    }
    case 0x0E: teletype(r.al()); break;
    case 0x0F:
        r.ax = static_cast<std::uint16_t>(kCols << 8 | bda()[0x49]);
        // Reports page 0 in BH and keeps BL.
        r.bx = static_cast<std::uint16_t>(r.bx & 0x00FF);
        break;
    default: r.flags |= kCarry; return;
    }
    if (Frontend* f = frontend()) f->output();
}

} // namespace plat::bios
