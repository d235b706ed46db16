// XIX000: the one register block of the second-generation screen and keyboard
// routines and of COX_TODAY; each routine sets the registers it needs.
#pragma once

#include "base/XI000.h"

// Zero at start.
extern REGBLOCK XIX_REGS;

// Sets every register of XIX_REGS to zero.
void XIX_CLEARREGS();
