// DW000: window records. The record may have been filled by a list program in
// another process, so its rectangle is kept inside the screen before any cell
// of it is read or written.
#include "basex/DW000.h"

#include <algorithm>

#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX004.h"
#include "basex/PICKREQUEST.h"

namespace {

namespace m = plat::machine;

struct Rect {
    std::int16_t bottom, left, top, right;
};

bool valid(const WINDOWPTR& w) {
    return !w.null && m::object_ok(w, pick::WIN_SIZE);
}

// The record's rectangle when it is open.
bool open_rect(const WINDOWPTR& w, Rect& r) {
    if (!valid(w)) return false;
    pick::CBytes b = pick::window_bytes(w);
    r = Rect{pick::get_int(b, pick::WIN_BOTTOM), pick::get_int(b, pick::WIN_LEFT),
             pick::get_int(b, pick::WIN_TOP), pick::get_int(b, pick::WIN_RIGHT)};
    return r.bottom != -1;
}

std::int16_t row_in(int v) {
    return static_cast<std::int16_t>(std::clamp(v, 0, pick::SCREEN_ROWS - 1));
}
std::int16_t col_in(int v) {
    return static_cast<std::int16_t>(std::clamp(v, 0, pick::SCREEN_COLS - 1));
}

} // namespace

WINDOWPTR DW_NEW() {
    WINDOWPTR w = m::alloc(pick::WIN_SIZE);
    if (!w.null) pick::put_int(pick::window_bytes(w), pick::WIN_BOTTOM, -1);
    return w;
}

void DW_DISPOSE(WINDOWPTR& w) {
    if (w.null) return;
    m::free(w);
    w = {};
}

void DW_OPEN(WINDOWPTR& w, std::int16_t bottom, std::int16_t left, std::int16_t top,
             std::int16_t right, std::uint8_t attribute) {
    if (!valid(w)) return;
    const Rect r{row_in(bottom), col_in(left), row_in(top), col_in(right)};
    pick::Bytes b = pick::window_bytes(w);
    pick::put_int(b, pick::WIN_BOTTOM, r.bottom);
    pick::put_int(b, pick::WIN_LEFT, r.left);
    pick::put_int(b, pick::WIN_TOP, r.top);
    pick::put_int(b, pick::WIN_RIGHT, r.right);
    const bool shown = DSX_CURSOR.visible;
    if (shown) DSX_HIDECURSOR();
    for (std::int16_t row = r.top; row <= r.bottom; ++row)
        for (std::int16_t col = r.left; col <= r.right; ++col) {
            std::uint8_t attr = 0, ch = 0;
            DSX_READCELL(row, col, attr, ch);
            b[pick::cell_at(row, col)] = ch;
            b[pick::cell_at(row, col) + 1] = attr;
        }
    DSX_CLEARAREA(r.top, r.left, r.bottom, r.right, attribute);
    for (std::int16_t col = r.left; col <= r.right; ++col) {
        DSX_PUTCHAR(r.top, col, attribute, 205);
        DSX_PUTCHAR(r.bottom, col, attribute, 205);
    }
    for (std::int16_t row = r.top; row <= r.bottom; ++row) {
        DSX_PUTCHAR(row, r.left, attribute, 186);
        DSX_PUTCHAR(row, r.right, attribute, 186);
    }
    DSX_PUTCHAR(r.top, r.left, attribute, 201);
    DSX_PUTCHAR(r.top, r.right, attribute, 187);
    DSX_PUTCHAR(r.bottom, r.right, attribute, 188);
    DSX_PUTCHAR(r.bottom, r.left, attribute, 200);
    if (shown) DSX_SHOWCURSOR();
}

void DW_CLOSE(WINDOWPTR& w) {
    Rect r;
    if (!open_rect(w, r)) return;
    pick::Bytes b = pick::window_bytes(w);
    for (int row = row_in(r.top); row <= row_in(r.bottom); ++row)
        for (int col = col_in(r.left); col <= col_in(r.right); ++col)
            DSX_PUTCHAR(static_cast<std::int16_t>(row), static_cast<std::int16_t>(col),
                        b[pick::cell_at(row, col) + 1], b[pick::cell_at(row, col)]);
    pick::put_int(b, pick::WIN_BOTTOM, -1);
}

void DW_CLEARINSIDE(WINDOWPTR& w, std::uint8_t attribute) {
    Rect r;
    if (!open_rect(w, r) || r.bottom - r.top < 2 || r.right - r.left < 2) return;
    DSX_CLEARAREA(row_in(r.top + 1), col_in(r.left + 1), row_in(r.bottom - 1), col_in(r.right - 1),
                  attribute);
}

void DW_WRITE(WINDOWPTR& w, std::int16_t row, std::int16_t column, std::uint8_t attribute,
              std::string_view text) {
    Rect r;
    if (!open_rect(w, r) || row <= 0 || column <= 0) return;
    const int y = r.top + row, x = r.left + column;
    if (y >= r.bottom || y > pick::SCREEN_ROWS - 1) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = x + static_cast<int>(i);
        if (c >= r.right || c > pick::SCREEN_COLS - 1) break;
        const bool cut = c == r.right - 1 && i + 1 < text.size();
        DSX_PUTCHAR(static_cast<std::int16_t>(y), static_cast<std::int16_t>(c), attribute,
                    cut ? 0x10 : static_cast<std::uint8_t>(text[i]));
    }
}

void DW_SCROLL(WINDOWPTR& w, std::int16_t direction, std::uint8_t attribute) {
    Rect r;
    if (!open_rect(w, r) || r.bottom - r.top < 2 || r.right - r.left < 2) return;
    DSX_SCROLLAREA(direction != 1, row_in(r.top + 1), col_in(r.left + 1), row_in(r.bottom - 1),
                   col_in(r.right - 1), attribute);
}

void DW_GETRECT(WINDOWPTR& w, std::int16_t& bottom, std::int16_t& left, std::int16_t& top,
                std::int16_t& right) {
    Rect r;
    if (!open_rect(w, r)) {
        bottom = left = top = right = -1;
        return;
    }
    bottom = r.bottom;
    left = r.left;
    top = r.top;
    right = r.right;
}
