// XI000: XI_INTR over the platform's full-register interrupt call.
#include "base/XI000.h"

#include "platform/bios/bios.h"

void XI_INTR(std::uint8_t intno, REGBLOCK& regs) {
    plat::bios::Regs r;
    r.ax = regs.ax;
    r.bx = regs.bx;
    r.cx = regs.cx;
    r.dx = regs.dx;
    plat::bios::intr(intno, r);
    regs.ax = r.ax;
    regs.bx = r.bx;
    regs.cx = r.cx;
    regs.dx = r.dx;
}
