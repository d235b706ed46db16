// The differential renderer over terminfo strings: CP437 through the one table,
// attribute bit 7 as blink, bright colours as bold on 8-colour terminals.
#include "platform/terminal/renderer.h"

#include "platform/cp437/cp437.h"

#include <cstring>
#include <string_view>

namespace plat::term {
namespace {

// Brings a terminal in line with a frame of character cells by sending little more than the
// differences. draw compares the frame with the DrawnScreen record, updates the record and appends
// to out_ through move_to, put_cell and set_attr. show_cursor comes last because writing cells
// moves the terminal's cursor, and flush then sends the buffer in one call. pen_ and pos_ follow
// the terminal's attribute and cursor within a draw; -1 in either makes the next cell send its
// attribute or address in full.
constexpr std::uint16_t kHidden = 0xFFFF;

// PC colour order (blue first) to ANSI order (red first).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
    int fg = -1, bg = -1; // ANSI colours; -1 the terminal's default
    bool bold = false, blink = false, rev = false;
};

// Without 16 colours, bright becomes bold; without colour, a background other than black shows as
// reverse. Attribute 0x1E has foreground 14 and background 1: with 16 colours that is ANSI 3 + 8 =
// 11 on 4, with 8 it is bold 3 on 4.
Pen pen_for(std::uint8_t a, int colors) {
    Pen p;
    int fg = a & 0x0F, bg = (a >> 4) & 0x07;
    p.blink = (a & 0x80) != 0;
    if (colors >= 16) {
        p.fg = kAnsi[fg & 7] + (fg & 8);
        p.bg = kAnsi[bg];
    } else if (colors >= 8) {
        p.fg = kAnsi[fg & 7];
        p.bg = kAnsi[bg];
        p.bold = (fg & 8) != 0;
    } else {
        p.bold = (fg & 8) != 0;
        p.rev = bg != 0;
    }
    return p;
}

} // namespace

// Converts the 256 glyphs once, so drawing a cell is a plain append. caps and sink are held by
// reference and must outlive the renderer.
Renderer::Renderer(const TermCaps& caps, Sink& sink) : caps_(caps), sink_(sink) {
    for (int b = 0; b < 256; ++b)
        cp437::append_utf8(glyph_[static_cast<std::size_t>(b)],
                           cp437::display(static_cast<std::uint8_t>(b)));
}

void Renderer::set_attr(std::uint8_t a) {
    if (pen_ == a) return;
    Pen want = pen_for(a, caps_.colors);
    Pen have;
    if (pen_ >= 0) have = pen_for(static_cast<std::uint8_t>(pen_), caps_.colors);
    // Bold, blink and reverse can only be switched off all together.
    if (pen_ < 0 || (have.bold && !want.bold) || (have.blink && !want.blink) ||
        (have.rev && !want.rev)) {
        // sgr0 drops the colours too, so have returns to the defaults and the tests below send
        // them again. Going from 0x0F to 0x07 on 8 colours turns bold off, which costs sgr0 and
        // both colours.
        out_ += caps_.sgr0;
        have = Pen{};
    }
    if (want.bold && !have.bold) out_ += caps_.bold;
    if (want.blink && !have.blink) out_ += caps_.blink;
    if (want.rev && !have.rev) out_ += caps_.rev;
    if (caps_.colors) {
        if (want.fg != have.fg) out_ += caps_.setaf[static_cast<std::size_t>(want.fg)];
        if (want.bg != have.bg) out_ += caps_.setab[static_cast<std::size_t>(want.bg)];
    }
    pen_ = a;
}

void Renderer::put_cell(int row, int col, const std::uint8_t* cell) {
    set_attr(cell[1]);
    out_ += glyph_[cell[0]];
    // After the last column the terminal's cursor waits to wrap: position unknown.
    pos_ = col + 1 < kCols ? row * kCols + col + 1 : -1;
}

// Moves to (row, col); a short run of unchanged cells in the current attribute
// is written over again when that is shorter than a cursor address.
void Renderer::move_to(int row, int col, const std::uint8_t* cells) {
    int target = row * kCols + col;
    if (pos_ == target) return;
    const std::string& cup = caps_.go(row, col);
    // Writing over works only forwards within a row. The cells passed already match the screen,
    // because draw goes from left to right. Three ASCII cells cost 3 bytes, against 8 for an
    // address such as Esc [ 12;40 H.
    if (pos_ >= 0 && pos_ / kCols == row && pos_ < target) {
        std::size_t bytes = 0;
        bool same_pen = true;
        for (int i = pos_; i < target && same_pen && bytes < cup.size(); ++i) {
            same_pen = cells[2 * i + 1] == pen_;
            bytes += glyph_[cells[2 * i]].size();
        }
        if (same_pen && bytes < cup.size()) {
            for (int i = pos_; i < target; ++i)
                out_ += glyph_[cells[2 * i]];
            pos_ = target;
            return;
        }
    }
    out_ += cup;
    pos_ = target;
}

void Renderer::show_cursor(const Frame& f, const DrawnScreen& d, bool moved, bool full) {
    bool on_screen =
        f.cursor_row >= 0 && f.cursor_row < kRows && f.cursor_col >= 0 && f.cursor_col < kCols;
    std::uint16_t want = f.cursor_hidden || !on_screen
                             ? kHidden
                             : static_cast<std::uint16_t>(f.cursor_row * kCols + f.cursor_col);
    if (want == kHidden) {
        if (full || *d.cursor != kHidden) out_ += caps_.civis;
    } else {
        // Cells written in this draw have moved the cursor even if its wanted place is unchanged,
        // so the address is sent again unless pos_ shows it is already there.
        if ((moved || full || *d.cursor != want) && pos_ != want)
            out_ += caps_.go(f.cursor_row, f.cursor_col);
        if (full || *d.cursor == kHidden) out_ += caps_.cnorm;
        std::uint8_t shape = f.block_cursor ? 1 : 2;
        if (!caps_.cursor_style[2].empty() && (full || *d.shape != shape)) {
            out_ += caps_.cursor_style[f.block_cursor ? 2 : 4]; // steady block / underline
            *d.shape = shape;
        }
    }
    *d.cursor = want;
}

std::size_t Renderer::draw(const Frame& f, const DrawnScreen& d) {
    out_.clear();
    pen_ = -1;
    pos_ = -1;
    bool full = *d.valid == 0;
    if (full) {
        out_ += caps_.sgr0;
        out_ += caps_.clear;
        // clear leaves the cursor in the top left corner, so the first cell needs no address.
        pos_ = 0;
    }
    // A terminal that wraps at once would scroll on the last cell: leave it.
    bool corner_ok = !caps_.am || caps_.xenl;
    bool wrote = false;
    for (int i = 0; i < kRows * kCols; ++i) {
        const std::uint8_t* v = f.cells + 2 * i;
        std::uint8_t* have = d.cells + 2 * i;
        if (!full && i % kCols == 0 && std::memcmp(v, have, 2 * kCols) == 0) {
            i += kCols - 1; // the whole row is as drawn
            continue;
        }
        if (!full && v[0] == have[0] && v[1] == have[1]) continue;
        // Recorded before the corner test, so a last cell left unsent does not count as a change
        // in every later draw.
        have[0] = v[0];
        have[1] = v[1];
        if (i == kRows * kCols - 1 && !corner_ok) continue;
        move_to(i / kCols, i % kCols, f.cells);
        put_cell(i / kCols, i % kCols, v);
        wrote = true;
    }
    *d.valid = 1;
    show_cursor(f, d, wrote, full);
    return flush();
}

std::size_t Renderer::draw_too_small(int rows, int cols, const DrawnScreen& d) {
    out_.clear();
    out_ += caps_.sgr0;
    out_ += caps_.clear;
    out_ += caps_.civis;
    // A size is one word: lines break only between words, never inside "80 x 25".
    constexpr char kGlue = '\x01';
    auto size = [&](int c, int r) {
        return std::to_string(c) + kGlue + 'x' + kGlue + std::to_string(r);
    };
    std::string text = "This program needs a terminal of at least " + size(kCols, kRows) +
                       " characters; this one is " + size(cols, rows) + ". Please make it larger.";
    int width = cols < kCols ? cols : kCols;
    int max_rows = rows < kRows ? rows : kRows;
    std::string_view rest = text;
    for (int row = 0; row < max_rows && !rest.empty() && width > 0; ++row) {
        std::size_t take = rest.size();
        if (take > static_cast<std::size_t>(width)) {
            take = rest.rfind(' ', static_cast<std::size_t>(width));
            if (take == std::string_view::npos || take == 0) take = static_cast<std::size_t>(width);
        }
        out_ += caps_.go(row, 0);
        for (char c : rest.substr(0, take))
            out_.push_back(c == kGlue ? ' ' : c);
        rest.remove_prefix(take);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    *d.valid = 0;
    *d.cursor = kHidden;
    pen_ = -1;
    pos_ = -1;
    return flush();
}

void Renderer::beep() {
    sink_.write(caps_.bel.empty() ? std::string_view("\a") : caps_.bel);
}

std::size_t Renderer::flush() {
    std::size_t n = out_.size();
    if (n) sink_.write(out_);
    return n;
}

} // namespace plat::term
