// DSX000: the screen primitives; those that behave as the first generation's are
// its DS000 routines, DSX_WRITE adds the unbounded wrap.
#include "basex/DSX000.h"

#include "base/DS000.h"

// Passes screen work on to the DS routines with the arguments in the same order. Two functions add
// something of their own: DSX_WRITE splits text longer than 80 characters over several rows, and
// DSX_WRITEROW draws a row cell by cell and then restores the cursor.
void DSX_GOTO(std::int16_t row, std::int16_t column) {
    DS_SETCURSOR(row, column);
}

void DSX_WHERE(std::int16_t& row, std::int16_t& column) {
    DS_GETCURSOR(row, column);
}

void DSX_CLS(std::uint8_t attribute) {
    DS_CLEARSCREEN(attribute);
}

void DSX_CLEARAREA(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                   std::uint8_t attribute) {
    DS_CLEARWINDOW(top, left, bottom, right, attribute);
}

void DSX_RECOLOUR(std::int16_t row, std::int16_t column, std::int16_t count,
                  std::uint8_t attribute) {
    DS_RECOLOUR(row, column, count, attribute);
}

void DSX_READCELL(std::int16_t row, std::int16_t column, std::uint8_t& attribute,
                  std::uint8_t& character) {
    DS_READCELL(row, column, attribute, character);
}

void DSX_WRITE(std::int16_t row, std::int16_t column, std::uint8_t attribute,
               std::string_view text) {
    // DS_WRITEAT writes up to 80 cells; 80 cells on, the next run starts one row down.
    while (!text.empty()) {
        // Each run starts in the same column. From row 24, a text of 200 characters goes out as 80
        // on row 24, 80 from row 0 and 40 from row 1. Empty text writes nothing.
        DS_WRITEAT(row, column, attribute, text.substr(0, 80));
        text.remove_prefix(text.size() < 80 ? text.size() : 80);
        row = static_cast<std::int16_t>((row + 1) % 25);
    }
}

void DSX_PUTCHAR(std::int16_t row, std::int16_t column, std::uint8_t attribute,
                 std::uint8_t character) {
    DS_WRITECHAR(row, column, attribute, character);
}

void DSX_WRITEROW(std::int16_t row, const DSXROW& cells) {
    std::int16_t r, c;
    DSX_WHERE(r, c);
    for (std::int16_t col = 0; col < 80; ++col) {
        const DSXCELL& cell = cells[static_cast<std::size_t>(col)];
        // Neighbouring cells may differ in attribute, so each one is written as a text of length
        // 1.
        DS_WRITEAT(row, col, cell.attribute,
                   std::string_view(reinterpret_cast<const char*>(&cell.character), 1));
    }
    DSX_GOTO(r, c);
}

void DSX_BEEP() {
    DS_BEEP();
}
