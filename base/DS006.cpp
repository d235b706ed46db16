// DS006: saving and restoring all 2000 cells with the cursor, CURSORSTATE and the
// label-bar flag (cells read with function 8, written back through DS_WRITECHAR).
#include "base/DS006.h"

#include "base/DS000.h"
#include "base/DS001.h"

SCREENSAVE DS_SAVED;

void DS_SAVESCREEN() {
    DS_STATE.hotkeys = false;
    DS_SAVED.barsinuse = DS_BARSINUSE;
    DS_BARSINUSE = false;
    DS_GETCURSOR(DS_SAVED.row, DS_SAVED.col);
    DS_SAVED.visible = DS_STATE.visible;
    DS_SAVED.state = DS_STATE;
    DS_CURSOR('N');
    for (std::int16_t r = 0; r < 25; ++r)
        for (std::int16_t c = 0; c < 80; ++c) {
            const int i = 2 * (r * 80 + c);
            DS_READCELL(r, c, DS_SAVED.cells[i + 1], DS_SAVED.cells[i]);
        }
}

void DS_RESTORESCREEN() {
    for (std::int16_t r = 0; r < 25; ++r)
        for (std::int16_t c = 0; c < 80; ++c) {
            const int i = 2 * (r * 80 + c);
            DS_WRITECHAR(r, c, DS_SAVED.cells[i + 1], DS_SAVED.cells[i]);
        }
    DS_STATE = DS_SAVED.state;
    DS_BARSINUSE = DS_SAVED.barsinuse;
    DS_SETCURSOR(DS_SAVED.row, DS_SAVED.col);
    DS_CURSOR(DS_SAVED.visible ? 'Y' : 'N');
    DS_STATE.hotkeys = true;
}
