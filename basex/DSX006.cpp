// DSX006: one saved screen on the heap with a copy of the cursor record.
#include "basex/DSX006.h"

#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX999.h"
#include "platform/rtl/program_exit.h"

#include <array>
#include <memory>
#include <new>

namespace {

struct Saved {
    std::array<std::uint8_t, 4000> cells; // row by row: character, attribute
    DSXCURSOR cursor;
    std::int16_t row = 0, column = 0; // the cursor at the save
};
std::unique_ptr<Saved> saved;

} // namespace

void DSX_SAVESCREEN() {
    if (saved) return; // one level: a nested save keeps the first
    std::unique_ptr<Saved> s(new (std::nothrow) Saved);
    if (!s) plat::rtl::error_exit("No memory left to save screen", 5001, 0);
    s->cursor = DSX_CURSOR;
    DSX_SAVECURSOR();
    s->row = DSX_CURSOR.row;
    s->column = DSX_CURSOR.column;
    DSX_HIDECURSOR();
    for (std::int16_t r = 0; r < 25; ++r)
        for (std::int16_t c = 0; c < 80; ++c) {
            const std::size_t i = 2 * static_cast<std::size_t>(r * 80 + c);
            DSX_READCELL(r, c, s->cells[i + 1], s->cells[i]);
        }
    DSX_CLS(COLOURTABLE[2]);
    saved = std::move(s);
}

void DSX_RESTORESCREEN() {
    if (!saved) return;
    const std::unique_ptr<Saved> s = std::move(saved);
    for (std::int16_t r = 0; r < 25; ++r)
        for (std::int16_t c = 0; c < 80; ++c) {
            const std::size_t i = 2 * static_cast<std::size_t>(r * 80 + c);
            DSX_PUTCHAR(r, c, s->cells[i + 1], s->cells[i]);
        }
    DSX_GOTO(s->row, s->column);
    DSX_CURSOR = s->cursor;
    if (DSX_CURSOR.visible) DSX_SETCURSORSHAPE(DSX_CURSOR.startline, DSX_CURSOR.endline);
}
