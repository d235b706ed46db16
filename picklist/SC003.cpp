// SC003: the selection bar: recolouring the current entry's cells and finding
// the entry of a picked name or reference among the filled lines.
#include "picklist/SC003.h"

#include "base/CO000.h"
#include "base/DS000.h"
#include "picklist/SC005.h"

void SC_MARKBAR(char action, plat::rtl::PStr<31>& selection) {
    LISTPANEL_T& p = LISTPANEL;
    if (p.entry == 0 || !p.barenabled) return;
    LISTHEADER& h = p.header();
    const std::uint8_t attr = action == 'S' ? DS_ATTR[9] : DS_ATTR[4];
    const int c = p.entry;
    if (h.mode == SC_ONELINE)
        DS_RECOLOUR(SC_LINEROW(c), SC_LINECOL(c), 40, attr);
    else
        DS_RECOLOUR(static_cast<std::int16_t>(2 * c + 2), 0, 160, attr);
    if (action == 'C') {
        h.selection.clear();
    } else if (h.mode == SC_ONELINE) {
        const LISTLINE& l = p.lines[static_cast<std::size_t>(c)];
        if (h.kind == AC_DATASTRUCTURE || h.kind == AC_DIAGRAM)
            h.selection = l.name;
        else
            h.selection.assign(l.ref.view());
    } else {
        h.selection.assign(p.lines[static_cast<std::size_t>(2 * c - 1)].ref.view());
    }
    selection = h.selection;
}

void SC_SELECTNAME(const plat::rtl::PStr<31>& name, char show) {
    LISTPANEL_T& p = LISTPANEL;
    plat::rtl::PStr<31> ignored;
    if (p.entry != 0 && p.barenabled) SC_MARKBAR('C', ignored);
    LISTHEADER& h = p.header();
    h.selection = name;
    // This must follow the SC_MARKBAR call above, which needs the old entry and also clears the
    // selection.
    p.barenabled = true;
    p.entry = 0;
    plat::rtl::PStr<5> ref;
    bool isref = false;
    CO_FORMATREF(name.view(), ref, isref);
    const bool oneline = h.mode == SC_ONELINE;
    const int last = oneline ? p.filled : 2 * p.filled - 1, step = oneline ? 1 : 2;
    for (int n = 1; n <= last && n <= 30; n += step) {
        const LISTLINE& l = p.lines[static_cast<std::size_t>(n)];
        if (isref ? !(l.ref == ref) : !(l.name == name)) continue;
        p.entry = static_cast<std::int16_t>(oneline ? n : (n + 1) / 2);
        if (show == 'Y') SC_MARKBAR('S', ignored);
        return;
    }
}
