// KBX001: KBX_GETKEY, the second generation's one key reader (allowed set, bell
// on refused keys, extended keys as scan code + 120), the key state and the nine
// character classes filled at start-up.
#pragma once

#include <cstdint>

#include "base/BYTESET.h"

using KEYCODE = std::uint8_t;
using KEYSET = BYTESET;

// Key codes as KBX_GETKEY returns them (extended keys: scan code + 120).
inline constexpr KEYCODE KBX_CTRLBREAK = 3, KBX_BACKSPACE = 8, KBX_TAB = 9, KBX_ENTER = 13,
                         KBX_ESC = 27, KBX_CTRLBACKSPACE = 127, KBX_SHIFTTAB = 135, KBX_F1 = 179,
                         KBX_F10 = 188, KBX_HOME = 191, KBX_UP = 192, KBX_PGUP = 193,
                         KBX_LEFT = 195, KBX_RIGHT = 197, KBX_END = 199, KBX_DOWN = 200,
                         KBX_PGDN = 201, KBX_INS = 202, KBX_DEL = 203, KBX_CTRLLEFT = 235,
                         KBX_CTRLRIGHT = 236, KBX_CTRLEND = 237, KBX_CTRLPGDN = 238,
                         KBX_CTRLHOME = 239, KBX_CTRLPGUP = 252;

struct KBXSTATE {
    KEYCODE lastkey = 0;    // last key read by KBX_GETKEY
    std::uint8_t shift = 0; // BIOS shift-state byte of the last poll
    bool insert = false;    // bit 7
    bool capslock = false;  // bit 6
    bool numlock = false;   // bit 5
    bool upper = false;     // letters are returned upper case
};
extern KBXSTATE KBX_STATE;

// The character classes (empty until KBX_FILLCLASSES).
extern KEYSET KBX_LOWERCASE, KBX_UPPERCASE, KBX_DIGITS, KBX_PRINTABLE, KBX_NAMESEPARATORS,
    KBX_LETTERS, KBX_LETTERSDIGITS, KBX_TEXTCHARS, KBX_PATHCHARS;
// Fills the nine classes (start-up step 1).
void KBX_FILLCLASSES();

// Polls the shift state until a key waits, reads it; refused keys beep and the
// wait starts again. Ctrl-Break reads as 3.
KEYCODE KBX_GETKEY(KEYSET allowed);
bool KBX_LASTWASESC();
void KBX_CLEARLASTKEY();
void KBX_UPPERON();
void KBX_UPPEROFF();
// Sets or clears the BIOS Insert flag (bit 7 of the shift state) and KBX_STATE.insert.
void KBX_SETINSERT(bool on);
