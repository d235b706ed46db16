// MN002: prompt and answer field on row 22. The field editor reads its keys with
// KB_GETKEY, so help (F1), the hot keys and the refusal beep work as everywhere
// else in the first generation; before it starts, the first key is looked at in
// the keyboard buffer to tell a typed answer from an edit of the offered one.
#include "menu/MN002.h"

#include "base/DS000.h"
#include "base/DS003.h"
#include "base/KB000.h"
#include "base/MS001.h"
#include "picklist/ED000.h"
#include "platform/bios/bios.h"

namespace {

// The key waiting in the keyboard buffer, as KB_GETKEY would return it, left there.
KEYCODE waiting_key() {
    for (;;) {
        plat::bios::Regs r;
        r.ax = 0x0100;
        plat::bios::intr(0x16, r);
        if (r.flags & plat::bios::kZero) continue;
        KEYCODE key = r.al() == 0 ? static_cast<KEYCODE>(r.ah() + 120) : r.al();
        if (KB_STATE.upper && key >= 'a' && key <= 'z') key = static_cast<KEYCODE>(key - 32);
        return key;
    }
}

// Waits for the first key that is not a hot key or refused: hot keys do their
// dialogue, refused keys beep. True when it is a character to type.
bool first_key_types(const KEYSET& chars, const KEYSET& allowed) {
    for (;;) {
        const KEYCODE key = waiting_key();
        if (key == KEY_F1 || key == KEY_ALTF5 || key == KEY_ALTF6) {
            KB_GETKEY(KEYSET{key});
            continue;
        }
        if (!allowed.contains(key)) {
            std::uint8_t ch = 0, scan = 0;
            KB_READKEY(ch, scan);
            DS_BEEP();
            continue;
        }
        return chars.contains(key) && !ED_EDITKEYS.contains(key);
    }
}

} // namespace

KEYCODE MN_EDIT(std::int16_t row, std::int16_t col, std::int16_t width, const KEYSET& chars,
                std::string& text) {
    const KEYSET exits{KEY_ENTER, KEY_ESC};
    plat::rtl::PStr<80> value(text);
    if (width < 1) width = 1;
    if (value.size() > static_cast<std::size_t>(width))
        value.resize(static_cast<std::size_t>(width));
    std::string offered = value.str();
    // Shown first, so that the user sees what Enter would take.
    std::string cells = offered;
    cells.resize(static_cast<std::size_t>(width), ' ');
    DS_WRITEAT(row, col, DS_ATTR[3], cells);
    DS_SETCURSOR(row,
                 static_cast<std::int16_t>(col + std::min<std::size_t>(offered.size(), width - 1)));
    DS_CURSOR('Y');
    if (first_key_types(chars, ED_EDITKEYS + chars + exits)) value.clear();
    std::int16_t position = 0;
    KEYCODE key = 0;
    ED_EDITFIELD(col, row, width, value, position, key, chars, exits, DS_ATTR[3]);
    text = key == KEY_ESC ? offered : value.str();
    return key;
}

KEYCODE MN_ASK(std::int16_t prompt, std::int16_t width, const KEYSET& chars, std::string& text) {
    MS_SHOW('P', prompt);
    return MN_EDIT(MN_FIELDROW, MN_FIELDCOL, width, chars, text);
}
