// GR001: the list browser: its three key sets, the bar moves by line, by column
// (15 entries) and by page, the type-in of a reference or a name on row 23, and
// the go-to of F2. The panel (LISTPANEL) keeps the position between calls.
#include "normreport/GR001.h"

#include <algorithm>

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/MS001.h"
#include "normreport/VEV00.h"
#include "picklist/AC000.h"
#include "picklist/ED000.h"
#include "picklist/SC000.h"
#include "picklist/SC001.h"
#include "picklist/SC003.h"
#include "picklist/SC005.h"

namespace {

using ENTRY = plat::rtl::PStr<31>;

// One browse: the key sets, the prompt, the chosen entry and the key it ends with.
struct GRSTATE {
    // Not fixed for the whole browse: paging and the go-to add or remove move and page keys as the
    // list changes.
    KEYSET browse; // keys of the browse loop
    KEYSET exits;  // exit keys of the type-in field
    KEYSET typein; // characters of the type-in field
    std::int16_t prompt = 0;
    ENTRY* chosen = nullptr;
    KEYCODE key = 0;
};

LISTPANEL_T& panel() {
    return LISTPANEL;
}

// Only adds keys; taking them out again is left to GR_GOTO. Left and Right come in only when the
// panel has colkeys set.
void add_moves(KEYSET& keys) {
    keys.insert(KEY_UP);
    keys.insert(KEY_DOWN);
    if (panel().colkeys) {
        keys.insert(KEY_LEFT);
        keys.insert(KEY_RIGHT);
    }
}

void show_prompt(const GRSTATE& g) {
    MS_SHOW('F',
            panel().header().order == 0 ? 116 : 119); // 116: labels Help,Goto; 119: labels Help
    MS_SHOW('P', g.prompt);
    MS_SHOW('S', 33); // Browsing: the message line is free for typing
}

// The bar from the current entry to entry n.
void bar_to(GRSTATE& g, int n) {
    // SC_MARKBAR gets no entry number, so the old bar must be cleared before panel().entry changes
    // and the new one set after it.
    SC_MARKBAR('C', *g.chosen);
    panel().entry = static_cast<std::int16_t>(n);
    SC_MARKBAR('S', *g.chosen);
}

// Builds the three sets in steps. End needs flag 1, 3 or 4, and Home needs flag 4.
void GR_BROWSEKEYS(GRSTATE& g, std::int16_t flag) {
    const LISTHEADER& h = panel().header();
    KEYSET keys{KEY_ENTER, KEY_ESC};
    if (flag == 1 || flag == 3 || flag == 4) keys.insert(KEY_END);
    if (flag == 4) keys.insert(KEY_HOME);
    if (h.order == 0) keys.insert(KEY_F2);
    // Copied before letters and digits join: those start the type-in from the browse loop, but
    // inside the field they must be text, not exit keys.
    g.exits = keys;
    SC_PAGEKEYS(0, g.exits);
    keys += KB_LETTERS + KB_DIGITS;
    // An unfilled list gets no page keys, and a page without entries gets no bar moves.
    if (h.filled) {
        SC_PAGEKEYS(0, keys);
        if (panel().filled > 0) add_moves(keys);
    }
    g.browse = keys;
    g.typein = KB_LETTERS + KB_DIGITS + KEYSET{' ', '_'};
    if (h.kind == AC_FIELD || h.kind == AC_ENTITYITEM) {
        g.typein.insert('{');
        g.typein.insert('}');
    }
}

void GR_LINEUP(GRSTATE& g) {
    if (panel().entry <= 1)
        DS_BEEP();
    else
        bar_to(g, panel().entry - 1);
}

void GR_LINEDOWN(GRSTATE& g) {
    if (panel().entry >= panel().filled)
        DS_BEEP();
    else
        bar_to(g, panel().entry + 1);
}

// A column holds 15 entries, so entry 18 goes to entry 3; from the first column there is only a
// beep.
void GR_COLUMNLEFT(GRSTATE& g) {
    if (panel().entry > 15)
        bar_to(g, panel().entry - 15);
    else
        DS_BEEP();
}

void GR_COLUMNRIGHT(GRSTATE& g) {
    // Works from the first column only. A short second column stops the bar at the last entry:
    // from 10 with 20 filled, min(25, 20) gives 20.
    if (panel().entry <= 15 && panel().filled > 15)
        bar_to(g, std::min<int>(panel().entry + 15, panel().filled));
    else
        DS_BEEP();
}

void GR_PAGEUP(GRSTATE& g) {
    LISTPANEL_T& p = panel();
    SC_MARKBAR('C', *g.chosen);
    // 0 stands for a page without entries, which has no bar position to return to. The bar then
    // starts on entry 1 and the move keys are added, as they may be absent from the browse set.
    const std::int16_t remembered = p.filled == 0 ? 0 : p.entry;
    SC_PAGELIST(3, 0);
    SC_REDRAW();
    if (remembered == 0) {
        p.entry = 1;
        p.barenabled = true;
        add_moves(g.browse);
    } else {
        p.entry = std::min(remembered, p.filled);
    }
    SC_MARKBAR('S', *g.chosen);
    SC_PAGEKEYS(0, g.browse);
}

void GR_PAGEDOWN(GRSTATE& g) {
    LISTPANEL_T& p = panel();
    SC_MARKBAR('C', *g.chosen);
    const std::int16_t remembered = p.entry;
    SC_PAGELIST(2, 0);
    SC_REDRAW();
    // The bar keeps its place if the new page reaches that far, otherwise it takes the last entry:
    // 20 on a page of 7 becomes 7, and an empty page gives 0.
    p.entry = std::min(remembered, p.filled);
    SC_MARKBAR('S', *g.chosen);
    SC_PAGEKEYS(0, g.browse);
}

// F2. From the browse loop a refilled list gets its bar on entry 1, so that the
// chosen entry and the moves start from an entry that is shown; in the type-in
// the typed text stays.
void GR_GOTO(GRSTATE& g, bool typing) {
    const std::uint8_t result = VEV_GOTONAME();
    // After Esc the list, the key sets and the chosen entry stay as they are; only the prompt is
    // shown again.
    if (KB_STATE.lastkey != KEY_ESC) {
        if (result == 0) {
            add_moves(g.browse);
            SC_PAGEKEYS(0, g.browse);
            SC_PAGEKEYS(0, g.exits);
            if (!typing) {
                panel().entry = 1;
                panel().barenabled = true;
                SC_MARKBAR('S', *g.chosen);
            }
        } else {
            // Any result but 0 leaves nothing to move through, so the moves go from both sets. The
            // cleared entry makes Enter in the browse loop answer with message 16.
            for (KEYCODE k : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_PGUP, KEY_PGDN})
                g.browse.erase(k);
            g.exits.erase(KEY_PGUP);
            g.exits.erase(KEY_PGDN);
            g.chosen->clear();
        }
    }
    show_prompt(g);
}

// The type-in on row 23, started with the character in the chosen entry. True
// when GR_BROWSE returns (with g.key), false when browsing goes on.
bool GR_TYPEIN(GRSTATE& g) {
    LISTPANEL_T& p = panel();
    ENTRY& chosen = *g.chosen;
    if (p.entry != 0) {
        ENTRY ignored;
        SC_MARKBAR('C', ignored);
        p.entry = 0;
    }
    std::int16_t position = 0;
    bool leave = false, done = false;
    while (!done) {
        SC_PAGEKEYS(0, g.exits);
        plat::rtl::PStr<80> text(chosen.view());
        KEYCODE key = 0;
        ED_EDITFIELD(0, 23, 30, text, position, key, g.typein, g.exits, DS_ATTR[3]);
        chosen.assign(text.view());
        const LISTHEADER& h = p.header();
        switch (key) {
        case KEY_ENTER: {
            if (chosen.empty()) {
                if (p.filled > 0) {
                    p.entry = 1;
                    p.barenabled = true;
                    SC_MARKBAR('S', chosen);
                }
                done = true;
                break;
            }
            plat::rtl::PStr<5> ref;
            bool isref = false;
            CO_FORMATREF(chosen.view(), ref, isref);
            if (isref && (h.kind == AC_DIAGRAM || h.set == "DSLINKS")) {
                ER_MESSAGE(2, 71); // A reference cannot be typed here
                break;
            }
            if (!isref) {
                bool ok = false;
                SC_CHECKNAME(chosen, h.kind == AC_FIELD || h.kind == AC_ENTITYITEM ? 0 : 1, ok);
                if (!ok) break;
                SC_BLANKSTOUNDERSCORE(chosen);
            }
            const std::uint8_t kind =
                h.kind == AC_DATASTRUCTURE && isref ? std::uint8_t{AC_DATAITEM} : h.kind;
            if (CO_CHECKSTATUS(AC_FINDNAMED(kind, h.qualifier, chosen), STATUSSET{0, 255}) == 0) {
                g.key = KEY_ENTER;
                leave = done = true;
            } else {
                ER_MESSAGE(
                    2, isref ? 50
                             : 28); // 50: No entry with that reference here; 28: No entry of th...
            }
            break;
        }
        case KEY_ESC:
        case KEY_HOME:
        case KEY_END:
            chosen.clear();
            g.key = key;
            leave = done = true;
            break;
        case KEY_F2: GR_GOTO(g, true); break;
        case KEY_PGUP:
            SC_PAGELIST(3, 0);
            SC_REDRAW();
            break;
        case KEY_PGDN:
            SC_PAGELIST(2, 0);
            SC_REDRAW();
            break;
        default: break;
        }
    }
    MS_SHOW('S', 38); // After a reference or a name was typed
    return leave;
}

} // namespace

void GR_BROWSE(std::int16_t prompt, std::int16_t flag, plat::rtl::PStr<31>& chosen, KEYCODE& key) {
    LISTPANEL_T& p = panel();
    GRSTATE g;
    g.prompt = prompt;
    g.chosen = &chosen;
    GR_BROWSEKEYS(g, flag);
    if (p.filled > 0) {
        if (p.entry == 0) {
            p.entry = 1;
            p.barenabled = true;
        }
        SC_MARKBAR('S', chosen);
    } else {
        chosen.clear();
    }
    if (GL_CURPROMPT != prompt) show_prompt(g);

    bool done = false;
    while (!done) {
        DS_SETCURSOR(23, 0);
        DS_CURSOR('Y');
        const KEYCODE k = KB_GETKEY(g.browse);
        if (KB_LETTERS.contains(k) || KB_DIGITS.contains(k)) {
            chosen.assign(std::string(1, static_cast<char>(k)));
            if (GR_TYPEIN(g)) {
                key = g.key;
                done = true;
            }
            continue;
        }
        DS_CURSOR('N');
        switch (k) {
        case KEY_ENTER:
            if (chosen.empty()) {
                ER_MESSAGE(2, 16); // There is no entry to choose
            } else {
                key = KEY_ENTER;
                done = true;
            }
            break;
        case KEY_ESC:
        case KEY_HOME:
        case KEY_END:
            SC_MARKBAR('C', chosen);
            key = k;
            done = true;
            break;
        case KEY_F2: GR_GOTO(g, false); break;
        case KEY_UP: GR_LINEUP(g); break;
        case KEY_DOWN: GR_LINEDOWN(g); break;
        case KEY_LEFT: GR_COLUMNLEFT(g); break;
        case KEY_RIGHT: GR_COLUMNRIGHT(g); break;
        case KEY_PGUP: GR_PAGEUP(g); break;
        case KEY_PGDN: GR_PAGEDOWN(g); break;
        default: break;
        }
    }
    DS_CURSOR('N');
}
