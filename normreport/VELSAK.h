// VELSAK: the normalisation report's main module (normreport/): the parameter
// line (data directory, printer code, relation-type letter), the start-up, the
// selection screen and the print loop with its cancel handling.
#pragma once

#include "platform/rtl/pstr.h"

// Raw-relation mode: the reference of the first relation derived from the
// relation with reference key (its first RLNTO member).
void VE_DERIVEDREF(const plat::rtl::PStr<5>& key, plat::rtl::PStr<5>& ref);

// The whole run.
void VELSAK_main();
