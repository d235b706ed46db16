// The renderer: sends the terminal what differs between the video memory and the
// screen as last drawn, then records the video memory as drawn. The record lives
// in the shared control page, so whichever process draws sends only the changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal/sink.h"
#include "platform/terminal/term_caps.h"

namespace plat::term {

// What is to be shown: 80 x 25 cells of (CP437 character, attribute) and the cursor.
struct Frame {
    const std::uint8_t* cells;
    int cursor_row, cursor_col;
    bool cursor_hidden;
    bool block_cursor; // insert shape, else the line shape
};

// The screen as last drawn; valid 0 forces a full redraw.
struct DrawnScreen {
    std::uint8_t* cells;   // kRows * kCols * 2 bytes
    std::uint8_t* valid;   // 0 or 1
    std::uint16_t* cursor; // row * 80 + column, 0xFFFF hidden
    std::uint8_t* shape;   // 0 none sent yet, 1 block, 2 line
};

class Renderer {
  public:
    Renderer(const TermCaps& caps, Sink& sink);

    // Returns the number of bytes sent (0 when nothing changed).
    std::size_t draw(const Frame& f, const DrawnScreen& d);
    // A terminal of rows x cols, smaller than 80 x 25, gets a message instead
    // of the screen; the next draw is a full one.
    std::size_t draw_too_small(int rows, int cols, const DrawnScreen& d);
    void beep();

  private:
    void set_attr(std::uint8_t a);
    void put_cell(int row, int col, const std::uint8_t* cell);
    void move_to(int row, int col, const std::uint8_t* cells);
    void show_cursor(const Frame& f, const DrawnScreen& d, bool moved, bool full);
    std::size_t flush();

    const TermCaps& caps_;
    Sink& sink_;
    std::array<std::string, 256> glyph_; // CP437 byte -> UTF-8
    std::string out_;
    int pen_ = -1; // attribute the terminal draws in; -1 unknown
    int pos_ = -1; // row * 80 + column of the terminal's cursor; -1 unknown
};

} // namespace plat::term
