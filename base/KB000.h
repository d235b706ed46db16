// KB000: reading the BIOS keyboard for the first-generation library: one key as
// character and scan code, the key-waiting test and the shift flags.
#pragma once

#include <cstdint>

// Waits for a key (BIOS 16h function 0). After Ctrl-Break (both 0) one character
// is taken from DOS and the key reads as character 3, scan code 0.
void KB_READKEY(std::uint8_t& ch, std::uint8_t& scan);
bool KB_KEYWAITING();
void KB_SHIFTFLAGS(std::uint8_t& flags);
