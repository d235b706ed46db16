// KBX001: the key reader, the key state and the character classes.
#include "basex/KBX001.h"

#include "basex/DSX000.h"
#include "basex/KBX000.h"
#include "platform/bios/bios.h"

KBXSTATE KBX_STATE;
KEYSET KBX_LOWERCASE, KBX_UPPERCASE, KBX_DIGITS, KBX_PRINTABLE, KBX_NAMESEPARATORS, KBX_LETTERS,
    KBX_LETTERSDIGITS, KBX_TEXTCHARS, KBX_PATHCHARS;

void KBX_FILLCLASSES() {
    KBX_LOWERCASE = KEYSET::range('a', 'z');
    KBX_UPPERCASE = KEYSET::range('A', 'Z');
    KBX_DIGITS = KEYSET::range('0', '9');
    // The range ends at 125, so "~" (126) is not in this class, although GLX_FILECHARS has it.
    KBX_PRINTABLE = KEYSET::range(32, 125);
    KBX_NAMESEPARATORS = KEYSET{' ', '-', '_', '{', '}'};
    // The unions copy what the classes hold at this moment, so the simple ranges above must be
    // filled first.
    KBX_LETTERS = KBX_UPPERCASE + KBX_LOWERCASE;
    KBX_LETTERSDIGITS = KBX_LETTERS + KBX_DIGITS;
    KBX_TEXTCHARS = KBX_PRINTABLE;
    KBX_PATHCHARS = KBX_LETTERSDIGITS + KEYSET{':', '\\'};
}

KEYCODE KBX_GETKEY(KEYSET allowed) {
    for (;;) {
        do {
            // Read again on each poll, so the flags in KBX_STATE follow Insert, Caps Lock and Num
            // Lock even while no key arrives.
            KBX_SHIFTSTATE(KBX_STATE.shift);
            KBX_STATE.insert = (KBX_STATE.shift & plat::bios::kShiftInsert) != 0;
            KBX_STATE.capslock = (KBX_STATE.shift & plat::bios::kShiftCaps) != 0;
            KBX_STATE.numlock = (KBX_STATE.shift & plat::bios::kShiftNum) != 0;
        } while (!KBX_KEYWAITING());
        std::uint8_t ch, scan;
        KBX_READKEY(ch, scan);
        // Character 0 marks an extended key: F1 has scan code 59 and becomes 179, KBX_F1.
        KEYCODE key = ch == 0 ? static_cast<KEYCODE>(scan + 120) : ch;
        // Folding comes before the test against allowed, so with upper on the set must hold the
        // capital letters.
        if (KBX_STATE.upper && key >= 'a' && key <= 'z') key = static_cast<KEYCODE>(key - 32);
        KBX_STATE.lastkey = key;
        if (allowed.contains(key)) return key;
        DSX_BEEP();
    }
}

bool KBX_LASTWASESC() {
    return KBX_STATE.lastkey == KBX_ESC;
}

void KBX_CLEARLASTKEY() {
    KBX_STATE.lastkey = 0;
}

void KBX_UPPERON() {
    KBX_STATE.upper = true;
}

void KBX_UPPEROFF() {
    KBX_STATE.upper = false;
}

void KBX_SETINSERT(bool on) {
    // Starts from the current BIOS byte so that the other shift bits keep their values.
    std::uint8_t s = plat::bios::shift_state();
    s = on ? static_cast<std::uint8_t>(s | plat::bios::kShiftInsert)
           : static_cast<std::uint8_t>(s & ~plat::bios::kShiftInsert);
    plat::bios::set_shift_state(s);
    KBX_STATE.insert = on;
}
