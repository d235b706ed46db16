// SC005: drawing the list panel: the 40 characters of each line by its kind and
// the list's display mode, selection marks, the bar attribute, the redraw of
// changed lines and the more indicators.
#include "picklist/SC005.h"

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/MS001.h"
#include "picklist/GR000.h"

// The one panel shared by the filling and drawing code. Code that alters a line sets its changed
// flag; SC_REDRAW and SC_REDRAWENTRY clear the flag after drawing.
LISTPANEL_T LISTPANEL;

std::int16_t SC_LINEROW(int n) {
    return static_cast<std::int16_t>(n <= 15 ? n + 3 : n - 12);
}
std::int16_t SC_LINECOL(int n) {
    return static_cast<std::int16_t>(n <= 15 ? 0 : 40);
}

namespace {

// Writes s into the 40-character line from position pos (from 1), cut at 40.
void put(std::string& t, int pos, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(pos - 1) + i;
        // Characters past the end are dropped, so t keeps its length. A 31-character name put at
        // 10 just fits; put at 11 it loses its last character.
        if (at < t.size()) t[at] = s[i];
    }
}
void put(std::string& t, int pos, char c) {
    put(t, pos, std::string_view(&c, 1));
}

bool contains(std::uint8_t list, const plat::rtl::PStr<5>& ref) {
    bool found = false;
    GR_CONTAINS(list, ref, found);
    return found;
}

// Line n belongs to the current entry and shows the bar.
bool highlighted(int n) {
    const LISTPANEL_T& p = LISTPANEL;
    if (!p.barenabled || p.entry == 0) return false;
    const int e = p.entry;
    switch (p.headers[p.current].mode) {
    case SC_ONELINE: return n == e;
    case SC_RELATIONSHIPS:
        return n == 2 * e - 1 || n == 2 * e || n == 2 * e + 14 || n == 2 * e + 15;
    default: return false;
    }
}

} // namespace

// Builds the text by overwriting a blank line, so where two puts overlap the later one wins. n is
// used as an index unchecked and must lie in 0..30. A line of kind 0 comes back as 40 blanks,
// which erases what stood on the screen.
std::string SC_FORMATLINE(int n) {
    const LISTLINE& l = LISTPANEL.lines[static_cast<std::size_t>(n)];
    const LISTHEADER& h = LISTPANEL.headers[LISTPANEL.current];
    std::string t(40, ' ');
    if (l.kind == 0) return t;
    const bool format_d = l.kind == AC_ENTITY && h.mode == SC_RELATIONSHIPS;
    switch (l.kind) {
    case AC_FIELD:
    case AC_ENTITYITEM: { // format B
        put(t, 1, l.ref.view());
        put(t, 7, l.mark1);
        if (l.mark3 != ' ') put(t, 9, std::string{'(', l.mark3, ')'});
        put(t, 12, l.mark2);
        std::string name = l.name.str();
        // The name may fill positions 14 to 39. A longer one keeps 25 characters and ends in an
        // arrow that shows the cut.
        if (name.size() > 26) {
            name.resize(26);
            name.back() = '\x10';
        }
        put(t, 14, name);
        if (l.mark4 == 'M') {
            put(t, 6, '\x11');
            put(t, 13, '\x10');
        } else if (l.mark4 == 'D') {
            put(t, 13, '\x10');
        }
        break;
    }
    case AC_RELATIONSHIP: // format C
        put(t, 1, l.ref.view());
        put(t, 7, "1:");
        put(t, 9, l.mark4 == 'Y' ? '1' : 'M');
        put(t, 11, l.name.view());
        break;
    default:
        if (format_d) {
            // These are ranges, not single letters: a blank or anything up to D gives Detail, E to
            // M gives Master, N and O give Op Mas, and higher values leave the word out.
            const unsigned char m = static_cast<unsigned char>(l.mark4);
            if (m <= 'D')
                put(t, 2, "Detail");
            else if (m <= 'M')
                put(t, 2, "Master");
            else if (m <= 'O')
                put(t, 2, "Op Mas");
            put(t, 9, l.name.view());
        } else { // format A
            put(t, 1, l.ref.view());
            // The name is written afterwards from position 10, so three characters of the state
            // stay visible in front of it.
            if (l.kind == AC_RELATION && !l.ref2.empty()) put(t, 7, l.ref2.view());
            if (l.kind == AC_ENTITY && l.mark4 == 'O') put(t, 7, 'O');
            put(t, 10, l.name.view());
        }
        break;
    }

    // Selection marks.
    if (l.kind == AC_FIELD) {
        // Fields are checked against lists 0 and 1 whichever list is current, so the marks of both
        // show together: list 0 on both sides, list 1 on the right.
        if (contains(0, l.ref)) {
            put(t, 6, '\x11');
            put(t, 13, '\x10');
        }
        if (contains(1, l.ref)) put(t, 13, '\x10');
    }
    // Format D is left out because position 6 lies inside the word Detail and position 9 holds the
    // first letter of the name.
    if (!format_d && SELECTLIST.active && contains(SELECTLIST.current, l.ref)) {
        if (SELECTLIST.current == 0) put(t, 6, '\x11');
        const int at = (l.kind == AC_FIELD || l.kind == AC_ENTITYITEM) ? 13
                       : l.kind == AC_RELATIONSHIP                     ? 10
                                                                       : 9;
        put(t, at, '\x10');
    }
    return t;
}

void SC_DRAWLINE(std::int16_t n) {
    if (n < 1 || n > 30) return;
    const bool empty = LISTPANEL.lines[static_cast<std::size_t>(n)].kind == 0;
    // An empty line keeps the normal attribute even where the bar would fall on it.
    const std::uint8_t attr = !empty && highlighted(n) ? DS_ATTR[9] : DS_ATTR[4];
    DS_WRITEAT(SC_LINEROW(n), SC_LINECOL(n), attr, SC_FORMATLINE(n));
}

void SC_INDICATORS() {
    const LISTPANEL_T& p = LISTPANEL;
    // Message 23 goes with moreafter2 here but with moreafter in the other modes, which leave 111
    // to 114 alone.
    if (p.headers[p.current].mode == SC_FIELDCOLUMNS) {
        MS_SHOW('S', p.morebefore ? 22 : 24);    // 22: "▲ more: PgUp", 24: blanks it
        MS_SHOW('S', p.moreafter ? 112 : 114);   // 112: "▼ more: PgDn", 114: blanks it
        MS_SHOW('S', p.morebefore2 ? 111 : 113); // 111: "▲ more: PgUp", 113: blanks it
        MS_SHOW('S', p.moreafter2 ? 23 : 25);    // 23: "▼ more: PgDn", 25: blanks it
    } else {
        MS_SHOW('S', p.morebefore ? 22 : 24); // 22: "▲ more: PgUp", 24: blanks it
        MS_SHOW('S', p.moreafter ? 23 : 25);  // 23: "▼ more: PgDn", 25: blanks it
    }
}

void SC_REDRAW() {
    for (std::int16_t n = 1; n <= 30; ++n) {
        LISTLINE& l = LISTPANEL.lines[static_cast<std::size_t>(n)];
        if (!l.changed) continue;
        SC_DRAWLINE(n);
        l.changed = false;
    }
    SC_INDICATORS();
}

void SC_REDRAWENTRY(const plat::rtl::PStr<31>& name) {
    plat::rtl::PStr<5> ref;
    bool isref = false;
    CO_FORMATREF(name.view(), ref, isref);
    const bool oneline = LISTPANEL.header().mode == SC_ONELINE;
    const int last = oneline ? 30 : 13, step = oneline ? 1 : 2;
    for (int n = 1; n <= last; n += step) {
        const LISTLINE& l = LISTPANEL.lines[static_cast<std::size_t>(n)];
        if (isref ? !(l.ref == ref) : !(l.name == name)) continue;
        const int draw[4] = {n, n + 1, n + 15, n + 16};
        // One-line mode must stop after the first element: for n = 30 the others would index past
        // lines[30].
        for (int k = 0; k < (oneline ? 1 : 4); ++k) {
            SC_DRAWLINE(static_cast<std::int16_t>(draw[k]));
            LISTPANEL.lines[static_cast<std::size_t>(draw[k])].changed = false;
        }
        break;
    }
    SC_INDICATORS();
}

// Sets or removes just the two paging keys and leaves the rest of keys alone. Removing matters
// because the set may still hold a key from the page shown before.
void SC_PAGEKEYS(std::uint8_t column, KEYSET& keys) {
    const bool left = column <= 1;
    const bool before = left ? LISTPANEL.morebefore : LISTPANEL.morebefore2;
    const bool after = left ? LISTPANEL.moreafter : LISTPANEL.moreafter2;
    if (before)
        keys.insert(KEY_PGUP);
    else
        keys.erase(KEY_PGUP);
    if (after)
        keys.insert(KEY_PGDN);
    else
        keys.erase(KEY_PGDN);
}
