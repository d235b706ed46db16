// KB000: BIOS keyboard reads (INT 16h functions 0 and 2) through XI_INTR.
#include "base/KB000.h"

#include "base/ST000.h"
#include "base/XI000.h"

// Reads keys and shift flags through XI_INTR, taking the results from the returned AX halves,
// while the key-waiting test asks ST_KEYPRESSED, which looks at the zero flag.
void KB_READKEY(std::uint8_t& ch, std::uint8_t& scan) {
    REGBLOCK r;
    r.ax = 0x0000;
    XI_INTR(0x16, r);
    ch = r.al();
    scan = r.ah();
    if (ch == 0 && scan == 0) {
        ST_CONSOLEIN();
        ch = 3;
        scan = 0;
    }
}

bool KB_KEYWAITING() {
    return ST_KEYPRESSED() != 0;
}

void KB_SHIFTFLAGS(std::uint8_t& flags) {
    REGBLOCK r;
    r.ax = 0x0200;
    XI_INTR(0x16, r);
    flags = r.al();
}
