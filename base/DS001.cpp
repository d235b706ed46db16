// DS001: label bars of row 24 (default digits, normal and Alt labels) written cell
// by cell through DS000.
#include "base/DS001.h"

#include "base/DS000.h"

LABELBAR DS_DEFAULTLABELS;
LABELBAR DS_NORMALBAR;
LABELBAR DS_ALTBAR;
bool DS_BARSINUSE = false;

void DS_WRITEBAR(std::int16_t row, const LABELBAR& bar) {
    std::int16_t r, c;
    // DS_WRITEAT moves the real cursor for every cell, so its position is kept here and put back
    // after the loop.
    DS_GETCURSOR(r, c);
    for (std::int16_t col = 0; col < 80; ++col) {
        DS_WRITEAT(row, col, bar[col].attr,
                   std::string_view(reinterpret_cast<const char*>(&bar[col].ch), 1));
    }
    DS_SETCURSOR(r, c);
}

void DS_DEFAULTBAR() {
    for (LABELCELL& cell : DS_DEFAULTLABELS)
        cell = LABELCELL{' ', DS_ATTR[11]};
    // Key k has its digit at column 8 * (k - 1), so key 3 is at 16. Key 10 needs two cells, 72 and
    // 73.
    for (int k = 1; k <= 9; ++k)
        DS_DEFAULTLABELS[8 * (k - 1)] = LABELCELL{static_cast<std::uint8_t>('0' + k), DS_ATTR[12]};
    DS_DEFAULTLABELS[72] = LABELCELL{'1', DS_ATTR[12]};
    DS_DEFAULTLABELS[73] = LABELCELL{'0', DS_ATTR[12]};
}

void DS_SETLABELS(char which, std::string_view labels) {
    if (labels.size() > 80) labels = labels.substr(0, 80);
    LABELBAR& bar = which == 'A' ? DS_ALTBAR : DS_NORMALBAR;
    std::size_t pos = 0;
    for (int k = 1; k <= 10; ++k) {
        // Labels start right after the number: key 3 fills 17 to 22, key 10 fills 74 to 79, the
        // end of the row. The number cells are not touched here.
        const int first = k <= 9 ? 8 * (k - 1) + 1 : 74;
        int taken = 0;
        for (; taken < 6 && pos < labels.size() && labels[pos] != ','; ++taken, ++pos)
            bar[first + taken] = LABELCELL{static_cast<std::uint8_t>(labels[pos]), DS_ATTR[1]};
        // Pads to six cells so that no part of an earlier, longer label remains; keys beyond the
        // end of the list become blank.
        for (int i = taken; i < 6; ++i)
            bar[first + i] = LABELCELL{' ', DS_ATTR[1]};
        // A label longer than its six cells is cut there: skip to its comma.
        while (pos < labels.size() && labels[pos] != ',')
            ++pos;
        // Steps over the comma, so "A,,C" leaves the second label blank and gives "C" to the third
        // key.
        if (pos < labels.size()) ++pos;
    }
    DS_BARSINUSE = true;
    // The normal bar is written even when the Alt bar was the one filled.
    DS_WRITEBAR(24, DS_NORMALBAR);
}
