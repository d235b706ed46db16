// MSX000: the numbered messages of MSFILE.KV in the home directory: scripts of
// screen operations and texts shown by number (1 to 900).
#pragma once

#include <cstdint>
#include <string_view>

// Unit initialisation; its body runs on the first call only.
void MSX_INIT(std::int16_t version);
// Opens home + "\MSFILE.KV" and reads its index. A file that cannot be opened or
// is shorter than its index ends the run: "Message file missing", 5000, status 0.
void MSX_OPEN(std::string_view home);
void MSX_CLOSE();
// Shows message n. A number outside 1 to 900 or an empty entry shows nothing.
void MSX_SHOW(std::int16_t n);
// Hides the cursor, shows message n, reads Esc (27) or one of the first
// answer-count letters (lower case returned upper case), shows the cursor.
void MSX_ASK(std::int16_t n, char& answer);
