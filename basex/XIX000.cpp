// XIX000: the shared register block.
#include "basex/XIX000.h"

REGBLOCK XIX_REGS;

void XIX_CLEARREGS() {
    XIX_REGS = REGBLOCK{};
}
