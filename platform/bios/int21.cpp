// INT 21h functions that need registers only: console I/O, the date and the
// interrupt vectors. Services with buffers are typed calls in platform/dos.
#include "platform/bios/bios_internal.h"
#include "platform/machine/machine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace plat::bios {
namespace {

// DOS hands out an extended key as 0, then its scan code on the next call.
int pending_scan = -1;

bool valid_date(int y, int m, int d) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1 || d > days[m - 1]) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m != 2 || d < 29 || leap;
}

} // namespace

void today(int& year, int& month, int& day, int& weekday) {
    year = 0;
    if (const char* t = std::getenv("KORVELDIN_TODAY")) {
        int y = 0, m = 0, d = 0;
        if (std::sscanf(t, "%4d-%2d-%2d", &y, &m, &d) == 3 && valid_date(y, m, d))
            year = y, month = m, day = d;
    }
    if (year == 0) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        year = tm.tm_year + 1900, month = tm.tm_mon + 1, day = tm.tm_mday;
    }
    // Zeller-style weekday, 0 = Sunday.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int y = month < 3 ? year - 1 : year;
    weekday = (y + y / 4 - y / 100 + y / 400 + t[month - 1] + day) % 7;
}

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
        int y, m, d, wd;
        today(y, m, d, wd);
        r.cx = static_cast<std::uint16_t>(y);
        r.dx = static_cast<std::uint16_t>(m << 8 | d);
        r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | wd);
        break;
    }
    default: r.flags |= kCarry; break;
    }
}

} // namespace plat::bios
