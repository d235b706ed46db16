// KBX000: raw BIOS keyboard reads of the second generation: one key as character
// and scan code, the key-waiting test and the shift-state byte.
#pragma once

#include <cstdint>

// Waits for a key (BIOS 16h function 0). After Ctrl-Break (both 0) one character
// is taken from DOS and the key reads as character 3, scan code 0.
void KBX_READKEY(std::uint8_t& character, std::uint8_t& scan);
// A key is waiting (typeahead only; does not release a scripted key).
bool KBX_KEYWAITING();
// BIOS 16h function 2: bit 7 Insert, bit 6 Caps Lock, bit 5 Num Lock.
void KBX_SHIFTSTATE(std::uint8_t& flags);
