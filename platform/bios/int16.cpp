// INT 16h keyboard services over the BIOS keyboard ring.
#include "platform/bios/bios_internal.h"

namespace plat::bios {

void int16(Regs& r) {
    std::uint16_t key = 0;
    switch (r.ah()) {
    case 0x00: // wait for a key
    case 0x10:
        wait_for_key();
        kbd_pop(key);
        key_taken();
        r.ax = key;
        break;
    case 0x01: // key waiting? ZF set when none
    case 0x11:
        if (!kbd_peek(key)) {
            empty_poll();
            if (!kbd_peek(key)) {
                r.flags |= kZero;
                break;
            }
        }
        r.flags &= static_cast<std::uint16_t>(~kZero);
        r.ax = key;
        break;
    case 0x02:
    case 0x12: r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | shift_state()); break;
    default: r.flags |= kCarry; break;
    }
}

} // namespace plat::bios
