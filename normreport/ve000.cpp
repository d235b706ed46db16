// ve000: the selection screen: the relation list opened and filled through the
// pick lists (SC001), the browse (GR001) and the toggling of selection list 1.
#include "normreport/ve000.h"

#include <array>

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS001.h"
#include "base/DS003.h"
#include "base/DS004.h"
#include "base/ER000.h"
#include "base/MS001.h"
#include "normreport/GR001.h"
#include "normreport/VEG00.h"
#include "picklist/AC000.h"
#include "picklist/GR000.h"
#include "picklist/SC001.h"
#include "picklist/SC003.h"
#include "picklist/SC005.h"

VESELECTION VE_SELECTION;

namespace {

using ENTRY = plat::rtl::PStr<31>;
constexpr std::uint8_t kSelection = 1; // the selection list and the panel list used

// The reference of a chosen entry: a reference (typed ones right-aligned, so that
// "12" is the key "   12"), or the reference of the relation of that name.
plat::rtl::PStr<5> key_of(const ENTRY& entry, char type) {
    plat::rtl::PStr<5> ref;
    bool isref = false;
    CO_FORMATREF(entry.view(), ref, isref);
    if (isref) return ref;
    CO_CHECKSTATUS(AC_FINDNAMED(AC_RELATION, type, entry), STATUSSET{0});
    std::array<std::uint8_t, 6> area{};
    CO_CHECKSTATUS(DML_GETMEMBERITEM("RLREF,RLNTYPE", area), STATUSSET{0});
    ref.load(area);
    return ref;
}

// Every line drawn again, so that no selection mark is left.
void redraw_all() {
    for (int n = 1; n <= 30; ++n)
        LISTPANEL.lines[static_cast<std::size_t>(n)].changed = true;
    SC_REDRAW();
}

} // namespace

void VE_SELECTDIALOGUE(std::int16_t listtype, char type, KEYCODE& lastkey) {
    GR_INITLIST(kSelection, 1);
    GR_SETLIST(kSelection);
    for (;;) {
        ENTRY entry;
        KEYCODE key = 0;
        GR_BROWSE(172, 1, entry, key); // prompt 172: "Enter select it, or deselect it"
        const std::int16_t count = SELECTLIST.count[kSelection];
        if (key == KEY_ESC) {
            if (count == 0) {
                lastkey = KEY_ESC;
                return;
            }
            GR_INITLIST(kSelection, 1);
            redraw_all();
            continue;
        }
        if (key == KEY_END) {
            if (count > 0)
                VE_SELECTION.made = true;
            else
                VE_SELECTION.start = LISTPANEL.header().start;
            lastkey = KEY_END;
            return;
        }
        DS_CLEARLINE(23, DS_ATTR[11]);
        const plat::rtl::PStr<5> ref = key_of(entry, type);
        bool found = false, changed = false;
        GR_CONTAINS(kSelection, ref, found);
        if (found) {
            bool ok = true;
            GR_TOGGLE(kSelection, ref, ok);
            changed = true;
        } else {
            std::int16_t message = 0;
            if (VEG_INCLUDE(listtype, ref, message)) {
                bool ok = true;
                GR_TOGGLE(kSelection, ref, ok);
                changed = ok;
            } else if (message != 0) {
                ER_MESSAGE(2, message);
            } else {
                DS_BEEP();
            }
        }
        if (changed) {
            const ENTRY name(ref.view());
            SC_REDRAWENTRY(name);
            SC_SELECTNAME(name, 'Y');
        }
    }
}

void VE_SELECT(std::uint8_t kind, std::int16_t listtype, char type, KEYCODE& lastkey) {
    DS_CURSOR('N');
    lastkey = ' ';
    SC_OPENLIST(kSelection, kind, type, listtype, plat::rtl::PStr<8>("RLNTYPE"), 0, 0);
    SC_FILLLIST(ENTRY());
    SC_REDRAW();
    VE_SELECTION.made = false;
    if (LISTPANEL.filled == 0) {
        MS_SHOW('P', 216); // There is no relation of this type
        KB_GETKEY(KEYSET{KEY_ENTER, KEY_ESC});
        lastkey = KEY_ESC;
    } else {
        MS_SHOW('F', 116); // labels Help,Goto
        VE_SELECTDIALOGUE(listtype, type, lastkey);
    }
    DS_STATE.hotkeys = false;
    DS_BARSINUSE = false;
    MS_SHOW('S', 257); // The selection is done: the prompt and the keys go
}
