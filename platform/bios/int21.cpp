// INT 21h functions that need registers only: console I/O, the date and the
// interrupt vectors. Services with buffers are typed calls in platform/dos.
#include "platform/bios/bios_internal.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

namespace plat::bios {
namespace {

// DOS hands out an extended key as 0, then its scan code on the next call.
int pending_scan = -1;

} // namespace

void int21(Regs& r) {
    switch (r.ah()) {
    case 0x02: console_out(r.dl()); break;
    case 0x06:
        if (r.dl() != 0xFF) {
            console_out(r.dl());
            break;
        }
        if (pending_scan >= 0) {
            r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | pending_scan);
            pending_scan = -1;
            r.flags &= static_cast<std::uint16_t>(~kZero);
            break;
        }
        {
            std::uint16_t key;
            if (!kbd_peek(key)) empty_poll();
            if (!kbd_pop(key)) {
                r.ax = r.ax & 0xFF00;
                r.flags |= kZero;
                break;
            }
            key_taken();
            std::uint8_t ch = static_cast<std::uint8_t>(key);
            if (ch == 0) pending_scan = key >> 8;
            r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | ch);
            r.flags &= static_cast<std::uint16_t>(~kZero);
        }
        break;
    case 0x25: machine::set_vector(r.al(), machine::FarPtr::make(r.ds, r.dx)); break;
    case 0x35: {
        machine::FarPtr p = machine::get_vector(r.al());
        r.es = p.seg;
        r.bx = p.off;
        break;
    }
    case 0x2A: {
        dos::Date d = dos::today();
        r.cx = d.year;
        r.dx = static_cast<std::uint16_t>(d.month << 8 | d.day);
        r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | d.weekday);
        break;
    }
    default: r.flags |= kCarry; break;
    }
}

} // namespace plat::bios
