// GR001: the list browser of the normalisation report (normreport/): moves the
// selection bar through the pick list the panel shows with the cursor and page
// keys, takes a reference or a name typed on the message line, and narrows the
// list to the names that begin with a typed text (F2, VEV00).
#pragma once

#include <cstdint>

#include "base/KB001.h"
#include "platform/rtl/pstr.h"

// Key codes of the browser beside those of KB001 and ED000.
inline constexpr KEYCODE KEY_F2 = 180, KEY_HOME = 191, KEY_UP = 192, KEY_DOWN = 200;

// Browses until Enter with a non-empty chosen entry (the bar's reference, or the
// text typed and found), or Esc, Home (flag 4) or End (flags 1, 3, 4). F2 is
// offered for a list in name order. The report calls it with prompt 172, flag 1.
void GR_BROWSE(std::int16_t prompt, std::int16_t flag, plat::rtl::PStr<31>& chosen, KEYCODE& key);
