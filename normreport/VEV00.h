// VEV00: go-to-name of the normalisation report's list browser (normreport/):
// asks for the start of a name and refills the current list from it.
#pragma once

#include <cstdint>

// Label set 117, prompt 134, then the name entry on row 23. Esc: 0 and nothing
// changes. Otherwise the list is refilled with the entries whose names begin
// with the name typed (all of them for an empty one) and redrawn: 0 when it
// holds entries, else ERFILE message 27, no current entry and 255. Afterwards
// KB_STATE.lastkey is Esc exactly when the name entry was left with Esc.
std::uint8_t VEV_GOTONAME();
