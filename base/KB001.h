// KB001: KB_GETKEY, the one key reader of the first generation (allowed-key set,
// beeps, insert-state cursor shape, Alt label bar, hot keys F1, Alt-F5, Alt-F6),
// the keyboard state and the nine key sets built at start-up.
#pragma once

#include <cstdint>

#include "base/BYTESET.h"

using KEYCODE = std::uint8_t;
using KEYSET = BYTESET;

// Key codes the library itself uses.
inline constexpr KEYCODE KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32, KEY_F1 = 179, KEY_PGUP = 193,
                         KEY_END = 199, KEY_PGDN = 201, KEY_ALTF5 = 228, KEY_ALTF6 = 229;

struct KBSTATE {
    KEYCODE lastkey = 0;
    std::uint8_t shift = 0; // BIOS shift-state byte
    bool insert = false;    // bit 80h
    bool capslock = false;  // bit 40h
    bool numlock = false;   // bit 20h
    bool upper = false;     // letters are returned upper case
};
extern KBSTATE KB_STATE;

// Built by the start-up.
extern KEYSET KB_UPPER, KB_LOWER, KB_DIGITS, KB_LETTERS, KB_ALNUM, KB_ALNUMCOLON, KB_NAMEPUNCT,
    KB_PRINTABLE, KB_TEXT;

// While set (the fatal banner's wait) F1 is the only live hot key; Alt-F5 and
// Alt-F6 beep, since they would write to the dictionary.
extern bool KB_ONLYHELP;

KEYCODE KB_GETKEY(KEYSET allowed);
void KB_UPPERON();
void KB_UPPEROFF();
// Start-up: insert off in the BIOS shift byte and in the keyboard state.
void KB_INSERTOFF();
// Fills the nine key sets.
void KB_BUILDSETS();
