// ST000: the three helpers that need registers XI_INTR does not pass (DS, the zero
// flag), so they use the platform's full-register interrupt call.
#include "base/ST000.h"

#include "platform/bios/bios.h"
#include "platform/machine/machine.h"

void ST_NOBREAK() {
    plat::bios::Regs r;
    r.ax = 0x2523;
    r.ds = plat::machine::kNativeSeg;
    r.dx = plat::machine::kNativeIret;
    plat::bios::intr(0x21, r);
}

std::int16_t ST_KEYPRESSED() {
    plat::bios::Regs r;
    r.ax = 0x0100;
    plat::bios::intr(0x16, r);
    return (r.flags & plat::bios::kZero) ? 0 : 1;
}

std::uint16_t ST_CONSOLEIN() {
    plat::bios::Regs r;
    r.ax = 0x0600;
    r.dx = 0x00FF;
    plat::bios::intr(0x21, r);
    const std::uint16_t ch = r.al();
    return (r.flags & plat::bios::kZero) ? static_cast<std::uint16_t>(0xFF00 | ch) : ch;
}
