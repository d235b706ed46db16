// KB001: the key reader with its hot keys and the start-up key sets. Help and the
// options panel are reached from here (HP000, GL002).
#include "base/KB001.h"

#include "base/DS000.h"
#include "base/DS001.h"
#include "base/DS003.h"
#include "base/GL002.h"
#include "base/HP000.h"
#include "base/KB000.h"
#include "platform/bios/bios.h"
#include "platform/machine/machine.h"

// Polls the keyboard until a key of the caller's set arrives, and meanwhile keeps KB_STATE, the
// cursor shape and the label bar in step with the shift keys. Hot keys are served inside the same
// loop, so a dialogue can open during a wait and the wait then goes on. KB_BUILDSETS must run
// before the shared key sets are used.
KBSTATE KB_STATE;
KEYSET KB_UPPER, KB_LOWER, KB_DIGITS, KB_LETTERS, KB_ALNUM, KB_ALNUMCOLON, KB_NAMEPUNCT,
    KB_PRINTABLE, KB_TEXT;
bool KB_ONLYHELP = false;

namespace {

// The insert state the cursor shape was last set for.
bool shape_insert = false;

// A hot-key dialogue shows scripts of its own; the cursor copy that a waiting
// message or prompt saved must survive it.
template <class F> void hot_key(F action) {
    const CURSORSTATE kept = DS_SAVEDCURSOR;
    action();
    DS_SAVEDCURSOR = kept;
}

} // namespace

void KB_UPPERON() {
    KB_STATE.upper = true;
}
void KB_UPPEROFF() {
    KB_STATE.upper = false;
}

void KB_INSERTOFF() {
    // The BIOS byte itself has to be cleared: KB_GETKEY derives the insert state from it on each
    // round and would undo a change made in KB_STATE alone.
    std::uint8_t* shift = plat::machine::linear(plat::machine::kBiosData + 0x17);
    *shift = static_cast<std::uint8_t>(*shift & ~plat::bios::kShiftInsert);
    KB_STATE.insert = false;
    shape_insert = false;
}

void KB_BUILDSETS() {
    KB_UPPER = KEYSET::range('A', 'Z');
    KB_LOWER = KEYSET::range('a', 'z');
    KB_DIGITS = KEYSET::range('0', '9');
    KB_LETTERS = KB_UPPER + KB_LOWER;
    KB_ALNUM = KB_LETTERS + KB_DIGITS;
    KB_ALNUMCOLON = KB_ALNUM + KEYSET{':'};
    KB_NAMEPUNCT = KEYSET{' ', '_', '{', '}'};
    KB_PRINTABLE = KEYSET::range(32, 125);
    KB_TEXT = KB_PRINTABLE;
}

KEYCODE KB_GETKEY(KEYSET allowed) {
    bool alt_shown = false;
    for (;;) {
        KB_SHIFTFLAGS(KB_STATE.shift);
        KB_STATE.insert = (KB_STATE.shift & plat::bios::kShiftInsert) != 0;
        KB_STATE.capslock = (KB_STATE.shift & plat::bios::kShiftCaps) != 0;
        KB_STATE.numlock = (KB_STATE.shift & plat::bios::kShiftNum) != 0;

        // shape_insert changes together with the cursor, so an insert change made while the cursor
        // is hidden is caught up on once it is visible.
        if (KB_STATE.insert != shape_insert && DS_STATE.visible && DS_STATE.hotkeys) {
            shape_insert = KB_STATE.insert;
            DS_CURSOR(shape_insert ? 'B' : 'L');
        }

        if (DS_BARSINUSE) {
            const bool alt = (KB_STATE.shift & plat::bios::kShiftAlt) != 0;
            if (alt && !alt_shown) {
                DS_WRITEBAR(24, DS_ALTBAR);
                alt_shown = true;
            } else if (!alt && alt_shown) {
                DS_WRITEBAR(24, DS_NORMALBAR);
                alt_shown = false;
            }
        }

        // Polling instead of blocking in KB_READKEY lets the loop notice Alt and Insert while no
        // key is waiting.
        if (!KB_KEYWAITING()) continue;

        std::uint8_t ch, scan;
        KB_READKEY(ch, scan);
        // Keys without a character are moved up by 120: F1 has scan code 59 and becomes 179,
        // KEY_F1.
        KEYCODE key = ch == 0 ? static_cast<KEYCODE>(scan + 120) : ch;
        // Folding comes before the set test, so with upper case on a set must hold the capital
        // letters to accept them.
        if (KB_STATE.upper && key >= 'a' && key <= 'z') key = static_cast<KEYCODE>(key - 32);
        KB_STATE.lastkey = key;

        if (key == KEY_F1) {
            if (DS_STATE.hotkeys)
                hot_key(HP_HELP);
            else
                DS_BEEP();
        } else if (key == KEY_ALTF5 || key == KEY_ALTF6) {
            if (DS_STATE.hotkeys && !KB_ONLYHELP)
                hot_key(key == KEY_ALTF5 ? GL_TOGGLEPROMPTS : GL_OPTIONSPANEL);
            else
                DS_BEEP();
        } else if (!allowed.contains(key)) {
            DS_BEEP();
        }

        // A hot key that the caller also allows is returned after its action has run; other hot
        // keys lead back to waiting.
        if (allowed.contains(key)) return key;
    }
}
