// DS004: line and rest-of-page clearing and one-line scrolls over BIOS functions 6
// and 7 (through DS000's scroll call).
#include "base/DS004.h"

#include "base/DS000.h"

void DS_CLEARLINE(std::int16_t row, std::uint8_t attr) {
    DS_CLEARWINDOW(row, 0, row, 79, attr);
}

void DS_CLEARREST(char which, std::uint8_t attr) {
    std::int16_t row, col;
    DS_GETCURSOR(row, col);
    if (which != 'P') {
        DS_CLEARWINDOW(row, col, row, 79, attr);
        return;
    }
    // On the last row there is no line below to clear, and row + 1 would lie off the screen.
    if (row >= 24) {
        DS_CLEARLINE(24, attr);
        return;
    }
    // A window is a rectangle, so the rest of a page takes two: with the cursor at (10, 5), row 10
    // from column 5, then rows 11 to 24 in full.
    DS_CLEARWINDOW(row, col, row, 79, attr);
    DS_CLEARWINDOW(static_cast<std::int16_t>(row + 1), 0, 24, 79, attr);
}

void DS_SCROLLSCREEN(char direction, std::uint8_t attr) {
    DS_BIOSSCROLL(direction == 'U', 1, 0, 0, 24, 79, attr);
}

void DS_SCROLLWINDOW(bool down, std::int16_t top, std::int16_t left, std::int16_t bottom,
                     std::int16_t right, std::uint8_t attr) {
    // The flag is turned round because DS_BIOSSCROLL expects true for up.
    DS_BIOSSCROLL(!down, 1, top, left, bottom, right, attr);
}
