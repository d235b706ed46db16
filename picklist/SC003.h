// SC003: the selection bar of the list panel (picklist/): recolouring the current
// entry and finding a picked entry among the lines.
#pragma once

#include "platform/rtl/pstr.h"

// "S" draws the bar on the current entry and makes it the selection; "C" takes
// it off and clears the selection; other actions take it off and select.
// Nothing happens without a current entry and an enabled bar.
void SC_MARKBAR(char action, plat::rtl::PStr<31>& selection);
// Makes name the selection and its entry (if shown) current; show "Y" draws the bar.
void SC_SELECTNAME(const plat::rtl::PStr<31>& name, char show);
