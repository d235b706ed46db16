// Screen and key helpers of the platform test programs.
#include "tests/platform/demo_screen.h"

#include "base/XI000.h"
#include "platform/bios/bios.h"

namespace demo {

// Draws and reads the 80 by 25 text screen through BIOS interrupts 10h and 16h, with the arguments
// packed into registers. The video calls for single cells work at the cursor, so set_cursor(),
// with the row in the high byte of DX and the column in the low byte, comes before each cell
// written or read. Drawing therefore moves the visible cursor.
void set_cursor(int row, int col) {
    REGBLOCK r;
    r.ax = 0x0200;
    r.dx = static_cast<std::uint16_t>(row << 8 | col);
    XI_INTR(0x10, r);
}

// Function 09h does not advance the cursor, which stays on the cell just written.
static void put(int row, int col, std::uint8_t attr, std::uint8_t ch) {
    set_cursor(row, col);
    REGBLOCK r;
    r.ax = static_cast<std::uint16_t>(0x0900 | ch);
    r.bx = attr;
    r.cx = 1;
    XI_INTR(0x10, r);
}

void write_at(int row, int col, std::uint8_t attr, const std::string& text) {
    // Text past column 79 is cut off, not wrapped.
    for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) < 80; ++i)
        put(row, col + static_cast<int>(i), attr, static_cast<std::uint8_t>(text[i]));
}

static void clear_window(int top, int left, int bottom, int right, std::uint8_t attr) {
    REGBLOCK r;
    // Function 06h with a count of 0 blanks the whole window in the attribute from BH.
    r.ax = 0x0600;
    r.bx = static_cast<std::uint16_t>(attr << 8);
    r.cx = static_cast<std::uint16_t>(top << 8 | left);
    r.dx = static_cast<std::uint16_t>(bottom << 8 | right);
    XI_INTR(0x10, r);
}

void clear(std::uint8_t attr) {
    clear_window(0, 0, 24, 79, attr);
}
void clear_row(int row, std::uint8_t attr) {
    clear_window(row, 0, row, 79, attr);
}

void frame(int top, int left, int bottom, int right, std::uint8_t attr) {
    clear_window(top, left, bottom, right, attr);
    for (int c = left + 1; c < right; ++c)
        put(top, c, attr, 0xCD), put(bottom, c, attr, 0xCD);
    for (int r = top + 1; r < bottom; ++r)
        put(r, left, attr, 0xBA), put(r, right, attr, 0xBA);
    // The corners come last; the loops above leave them out.
    put(top, left, attr, 0xC9);
    put(top, right, attr, 0xBB);
    put(bottom, left, attr, 0xC8);
    put(bottom, right, attr, 0xBC);
}

std::vector<std::uint16_t> save_cells(int top, int left, int bottom, int right) {
    std::vector<std::uint16_t> v;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            set_cursor(r, c);
            REGBLOCK g;
            g.ax = 0x0800;
            XI_INTR(0x10, g);
            // AX holds the attribute high and the character low: 0x4F41 is an 'A' in 0x4F.
            v.push_back(g.ax);
        }
    return v;
}

// Needs the same rectangle as save_cells(), since cells are matched by row-by-row order alone.
void restore_cells(int top, int left, int bottom, int right,
                   const std::vector<std::uint16_t>& cells) {
    std::size_t i = 0;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c, ++i)
            put(r, c, static_cast<std::uint8_t>(cells[i] >> 8),
                static_cast<std::uint8_t>(cells[i]));
}

bool key_waiting() {
    plat::bios::Regs r;
    r.ax = 0x0100;
    plat::bios::intr(0x16, r);
    // Function 01h only peeks: the zero flag means no key, and a waiting key stays queued.
    return !(r.flags & plat::bios::kZero);
}

std::uint8_t read_key() {
    while (!key_waiting()) {
    }
    REGBLOCK r;
    r.ax = 0;
    XI_INTR(0x16, r);
    // The scan code is dropped, so a function key comes back as 0.
    return r.al();
}

void beep() {
    plat::bios::console_out(7);
}

} // namespace demo
