// DS999: the video mode rule and the screen colours of PARAMS.DAT: lines "S1" and
// "S2" hold DS_ATTR[0..8] and [9..17] as nine 3-character fields every 4 columns.
#pragma once

#include <cstdint>
#include <string_view>

// Unit initialisation: ER_INIT.
void DS999_INIT();
// Mode 1, 3 or 7 sets mode 3, any other mode 2; hot keys on; then the colours.
// A missing PARAMS.DAT is fatal 6001.
void DS_LOADPARAMS();
// The nine values of an S1/S2 line: fields from the first non-blank at or after
// column 3; a character past the end of the line counts as "0".
void DS_PARAMFIELDS(std::string_view line, std::uint8_t (&values)[9]);
