// SC001: opening a list afresh or as it was left, filling it, listing
// relationships, and paging forward and back, by display mode. Positions come
// from AC000, walks and lines from SC004.
#include "picklist/SC001.h"

#include <array>

#include "base/CO000.h"
#include "base/MS001.h"
#include "picklist/AC000.h"
#include "picklist/SC003.h"
#include "picklist/SC004.h"

namespace {

using Set = plat::rtl::PStr<8>;

// Each set lists the statuses a call site is ready for. Where k0 is used, even the end of a set
// (255) is not an expected answer.
const STATUSSET k0{0};
const STATUSSET k0_255{0, 255};
const STATUSSET k0_21_22{0, 21, 22};

DMLSTATUS check(DMLSTATUS st, const STATUSSET& ok) {
    return CO_CHECKSTATUS(st, ok);
}

std::uint8_t cur() {
    return LISTPANEL.current;
}
// Panel lines count from 1, and n is the index as it stands, with nothing subtracted.
LISTLINE& line(int n) {
    return LISTPANEL.lines[static_cast<std::size_t>(n)];
}

// The current record passes the filter, or the next one that does.
bool filtered(bool have, std::uint8_t direction) {
    // Only the record a caller has just positioned on is tested here. A step is taken to land on a
    // record that passes, so the fill loops do not test again.
    if (have && SC_CHECKLISTTYPE(cur()) != 0) have = SC_STEPLIST(cur(), direction) == 0;
    return have;
}

// Stores records forward from line `from` to `last` by `step`; true when a
// record is left over.
bool fill_forward(bool have, int from, int last, int step) {
    have = filtered(have, AC_NEXT);
    for (int n = from; have && n <= last; n += step) {
        SC_STORELINE(static_cast<std::int16_t>(n));
        ++LISTPANEL.filled;
        have = SC_STEPLIST(cur(), AC_NEXT) == 0;
    }
    return have;
}

// Which end of the current entity a relationship of its list lies at: RELFROM
// when the entity owns it in RELFROM (a relationship to itself is listed there),
// else RELTO. Without a current entity, the mark of its "from" line decides.
Set side_of(const LISTLINE& relship, const LISTLINE& from_line) {
    // Six bytes are the packed form of a PStr<5>, which load takes below.
    std::array<std::uint8_t, 6> entity{};
    const bool known = check(DML_GETMEMBERITEM("ENREF,ENTITIES", entity), k0_21_22) == 0;
    if (!known) return Set(from_line.mark4 == 'M' ? "RELFROM" : "RELTO");
    // These two finds move the current records of RELREFS and RELFROM, so a caller has to place
    // its own walk after side_of, as SC_PAGELIST does.
    check(DML_FINDBYSORTKEY("RELREFS", relship.ref.bytes()), k0);
    check(DML_FINDOWNERVIA("RELFROM,RELREFS"), k0);
    plat::rtl::PStr<5> mine, owner;
    mine.load(entity);
    owner.assign(AC_GETTEXT("ENREF,RELFROM", true).view());
    return Set(owner == mine ? "RELFROM" : "RELTO");
}

// The key a list finds its entries by: the name in name order and for data
// structures, else the reference.
ACNAME entry_key(const LISTHEADER& h, const LISTLINE& l) {
    if (h.kind == AC_DATASTRUCTURE || h.order == 0) return l.name;
    return ACNAME(l.ref.view());
}

// A one-line list of RLNFROM holds the relations derived from the current
// relation: it is positioned in that set, never through the relations of the
// whole dictionary (whose next one need not be derived from it at all).
bool derived_list(const LISTHEADER& h) {
    return h.mode == SC_ONELINE && h.set == "RLNFROM";
}

DMLSTATUS derived_end(bool last) {
    return check(last ? DML_FINDLASTMEMBER("RLNFROM") : DML_FINDFIRSTMEMBER("RLNFROM"), k0_255);
}

// The member of RLNFROM whose name (name order) or reference is key; 255 for none.
DMLSTATUS derived_find(const LISTHEADER& h, const ACNAME& key) {
    // A plain walk from the first member. The match stays current in RLNFROM, so a following
    // SC_STEPLIST can go on from it; in name order the first of equal names is taken.
    for (DMLSTATUS st = derived_end(false); st == 0;
         st = check(DML_FINDNEXTMEMBER("RLNFROM"), k0_255))
        if (AC_GETTEXT(h.order == 0 ? "RLNAME,RLNFROM" : "RLREF,RLNFROM") == key) return 0;
    return 255;
}

// Notes in the header of the list being left where its page began, so that rebuild can show it
// again from there. An empty first line leaves top empty, which rebuild takes as a request for the
// last page. The other modes keep no place, and their header is wiped instead.
void leave() {
    LISTHEADER& h = LISTPANEL.header();
    if (h.mode == SC_ONELINE || h.mode == SC_RELATIONSHIPS) {
        const LISTLINE& first = line(1);
        if (first.kind == 0)
            h.top.clear();
        else
            h.top = entry_key(h, first);
        if (h.mode == SC_RELATIONSHIPS && h.order != 0 && first.kind != 0)
            h.set = side_of(first, line(16));
    } else {
        h.kind = 0;
        h.top.clear();
        h.set.clear();
        h.start.clear();
    }
}

// Moves the entries that a backward fill left at the bottom to the top.
void move_to_top(std::uint8_t mode) {
    const int f = LISTPANEL.filled;
    if (mode == SC_ONELINE) {
        for (int i = 1; i <= f; ++i) {
            line(i) = line(30 - f + i);
            // The copy brings the source line's own flag with it, so the flag is set afterwards
            // for the new place.
            line(i).changed = true;
        }
        SC_CLEARLINES(f + 1, 30);
        return;
    }
    const int d = 14 - 2 * f;
    for (int i = 1; i <= 2 * f; ++i) {
        line(i) = line(i + d);
        line(i + 15) = line(i + 15 + d);
        line(i).changed = line(i + 15).changed = true;
    }
    SC_CLEARLINES(2 * f + 1, 15);
    SC_CLEARLINES(2 * f + 16, 30);
}

// Refills a list from its header alone. Without a top entry the page is filled backward from the
// end of the list; with one it is filled forward from that entry. SC_OPENLIST must have cleared
// the lines, the count and the more flags first, since some of them are only ever set here.
void rebuild() {
    LISTPANEL_T& p = LISTPANEL;
    LISTHEADER& h = p.header();
    const bool oneline = h.mode == SC_ONELINE;
    const int step = oneline ? 1 : 2;
    p.colkeys = oneline;
    if (h.top.empty()) {
        const DMLSTATUS st =
            derived_list(h) ? derived_end(true)
                            : AC_SCAN(h.kind, h.qualifier, h.order, ACNAME(), h.start, AC_LAST);
        // The filter and the stored lines read RELFROM and RELTO, so both must follow the record
        // before filtered looks at it.
        if (!oneline && st == 0) SC_CARRYRELSHIP();
        bool have = filtered(st == 0, AC_PRIOR);
        int n = oneline ? 30 : 13;
        while (n >= 1 && have) {
            SC_STORELINE(static_cast<std::int16_t>(n));
            ++p.filled;
            have = SC_STEPLIST(cur(), AC_PRIOR) == 0;
            // n moves only when another record is waiting. The loop therefore ends either with
            // have true and the page full, or with have false and the entries standing at the
            // bottom, to be moved up.
            if (have) n -= step;
        }
        if (have)
            p.morebefore = true;
        else
            move_to_top(h.mode);
    } else {
        const auto find_top = [&h] {
            if (derived_list(h))
                check(derived_find(h, h.top), k0);
            else
                check(AC_FINDNAMED(h.kind, h.qualifier, h.top), k0);
            if (h.mode == SC_RELATIONSHIPS) SC_CARRYRELSHIP();
        };
        find_top();
        // The step back is only a probe for earlier records. If it succeeds, one step forward
        // returns to the top entry; at the start of the list the position is not relied on, and
        // the top is found afresh.
        if (check(SC_STEPLIST(cur(), AC_PRIOR), k0_255) == 0) {
            p.morebefore = true;
            check(SC_STEPLIST(cur(), AC_NEXT), k0);
        } else {
            find_top();
        }
        p.moreafter = fill_forward(true, 1, oneline ? 30 : 13, step);
    }
    // Capacity counts entries, not lines: seven relationships fit because they start on every
    // second line from 1 to 13.
    switch (h.mode) {
    case SC_RELATIONSHIPS: p.capacity = 7; break;
    case SC_USAGES: p.capacity = 15; break;
    default: p.capacity = 30; break;
    }
    if (!h.selection.empty()) SC_SELECTNAME(h.selection, 'N');
}

} // namespace

// The filter and the entity lines of an entry read both RELFROM and RELTO, so
// both follow the relationship, whichever set the walk goes on in.
void SC_CARRYRELSHIP() {
    const Set& set = LISTPANEL.header().set;
    if (set == "RELTO") {
        // The second name is the set worked from. RELTO is placed from RELREFS first, and RELFROM
        // then from RELTO, so the two calls cannot change places. In the RELNAMES case both start
        // from the walk's own set.
        check(DML_FINDOWNERVIA("RELTO,RELREFS"), k0);
        check(DML_FINDOWNERVIA("RELFROM,RELTO"), k0);
    } else if (set == "RELFROM") {
        check(DML_FINDOWNERVIA("RELFROM,RELREFS"), k0);
        check(DML_FINDOWNERVIA("RELTO,RELFROM"), k0);
    } else if (set == "RELNAMES") {
        check(DML_FINDOWNERVIA("RELFROM,RELNAMES"), k0);
        check(DML_FINDOWNERVIA("RELTO,RELNAMES"), k0);
    }
}

void SC_OPENLIST(std::uint8_t list, std::uint8_t kind, char qualifier, std::int16_t listtype,
                 const Set& set, std::uint8_t order, std::uint8_t openmode) {
    if (openmode == 1) MS_SHOW('S', 164); // Reading the dictionary, please wait
    leave();
    LISTPANEL_T& p = LISTPANEL;
    p.current = list < 6 ? list : 0;
    SC_CLEARLINES();
    p.morebefore = p.moreafter = p.morebefore2 = p.moreafter2 = false;
    p.barenabled = false;
    p.entry = 0;
    p.filled = 0;
    p.capacity = 0;
    LISTHEADER& h = p.header();
    if (openmode == 0) {
        h.filled = false;
        SC_INITLIST(SC_ONELINE, kind, listtype, set, order, ACNAME(), qualifier, 0);
    } else if (h.filled) {
        rebuild();
    }
    if (openmode == 1) MS_SHOW('S', 165); // clears the message line
}

void SC_FILLLIST(const plat::rtl::PStr<31>& start) {
    MS_SHOW('S', 164); // Reading the dictionary, please wait
    LISTPANEL_T& p = LISTPANEL;
    LISTHEADER& h = p.header();
    SC_CLEARLINES();
    h.start = start;
    p.filled = 0;
    DMLSTATUS st;
    if (h.set == "RLNFROM")
        // A relation without derived relations lists nothing.
        st = check(DML_FINDFIRSTMEMBER("RLNFROM"), k0_255);
    else
        st = AC_SCAN(h.kind, h.qualifier, h.order, ACNAME(), start, AC_FIRST);
    p.moreafter = fill_forward(st == 0, 1, 30, 1);
    h.filled = true;
    p.morebefore = false;
    p.barenabled = false;
    p.entry = 0;
    p.colkeys = true;
    MS_SHOW('S', 165); // clears the message line
}

void SC_LISTRELSHIPS(std::uint8_t form, const plat::rtl::PStr<31>& name) {
    MS_SHOW('S', 164); // Reading the dictionary, please wait
    LISTPANEL_T& p = LISTPANEL;
    SC_CLEARLINES();
    const bool byname = form == 0;
    SC_INITLIST(SC_RELATIONSHIPS, AC_RELATIONSHIP, byname ? 0 : 6,
                Set(byname ? "RELNAMES" : "RELFROM"), byname ? 0 : 1, name, ' ', form);
    DMLSTATUS st;
    if (byname) {
        st = check(AC_SCAN(AC_RELATIONSHIP, ' ', 0, ACNAME(), name, AC_FIRST), k0_255);
        if (st == 0) {
            check(DML_FINDOWNERVIA("RELTO,RELNAMES"), k0);
            check(DML_FINDOWNERVIA("RELFROM,RELNAMES"), k0);
        }
    } else {
        st = check(DML_FIRSTUNDERMEMBER("RELFROM,ENTITIES"), k0_255);
        if (st == 0) {
            check(DML_FINDOWNERVIA("RELTO,RELFROM"), k0_255);
        } else {
            SC_INITLIST(SC_RELATIONSHIPS, AC_RELATIONSHIP, 6, Set("RELTO"), 1, name, ' ', form);
            st = check(DML_FIRSTUNDERMEMBER("RELTO,ENTITIES"), k0_255);
            if (st == 0) check(DML_FINDOWNERVIA("RELFROM,RELTO"), k0);
        }
    }
    p.filled = 0;
    p.moreafter = fill_forward(st == 0, 1, 13, 2);
    p.header().filled = p.filled > 0;
    MS_SHOW('S', 165); // clears the message line
}

void SC_PAGELIST(std::uint8_t direction, std::uint8_t column) {
    MS_SHOW('S', 164); // Reading the dictionary, please wait
    LISTPANEL_T& p = LISTPANEL;
    LISTHEADER& h = p.header();
    const bool next = direction == AC_NEXT;
    const bool right = h.mode == SC_FIELDCOLUMNS && column == 2;

    int first, anchor, step;
    switch (h.mode) {
    case SC_RELATIONSHIPS:
        first = next ? 1 : 13;
        anchor = next ? 13 : 1;
        step = next ? 2 : -2;
        break;
    case SC_FIELDCOLUMNS:
    case SC_USAGES:
        first = next ? 1 : 15;
        anchor = next ? 15 : 1;
        step = next ? 1 : -1;
        if (right) {
            first += 15;
            anchor += 15;
        }
        break;
    default:
        first = next ? 1 : 30;
        anchor = next ? 30 : 1;
        step = next ? 1 : -1;
        break;
    }

    // Position on the record the new page continues from.
    const LISTLINE a = line(anchor);
    bool restarted = false;
    const bool derived = derived_list(h);
    DMLSTATUS st = 255;
    switch (h.mode) {
    case SC_ONELINE:
        if (a.kind == 0) {
            restarted = true;
            if (derived)
                st = check(derived_end(!next), k0);
            else
                st = check(AC_SCAN(h.kind, h.qualifier, h.order, ACNAME(), h.start,
                                   next ? AC_FIRST : AC_LAST),
                           k0);
        } else if (derived) {
            check(derived_find(h, entry_key(h, a)), k0);
            st = SC_STEPLIST(cur(), direction);
        } else if (h.kind == AC_DATASTRUCTURE && h.order != 0) {
            check(AC_FINDNAMED(AC_DATASTRUCTURE, h.qualifier, a.name), k0);
            st = SC_STEPLIST(cur(), direction);
        } else {
            st = check(AC_SCAN(h.kind, h.qualifier, h.order, entry_key(h, a), h.start, direction),
                       k0);
        }
        break;
    case SC_FIELDCOLUMNS:
        check(DML_FINDBYSORTKEY("RLNREFS", p.colrefs[right ? 1 : 0].bytes()), k0);
        check(RFE_STARTFIELDS(), k0);
        check(RFE_FINDREF(a.ref), k0);
        st = check(RFE_GETFIELD(next ? RFE_NEXT : RFE_PRIOR, SC_FIELD), k0_255);
        break;
    case SC_RELATIONSHIPS:
        if (h.relform == 1) h.set = side_of(a, line(anchor + 15));
        check(DML_FINDBYSORTKEY("RELREFS", a.ref.bytes()), k0);
        if (h.relform == 0) {
            check(DML_FINDOWNERVIA("RELNAMES,RELREFS"), k0);
            check(DML_FINDOWNERVIA("RELTO,RELNAMES"), k0);
        } else {
            check(DML_FINDOWNERVIA("RELTO,RELREFS"), k0);
        }
        check(DML_FINDOWNERVIA("RELFROM,RELTO"), k0);
        st = check(SC_STEPLIST(cur(), direction), k0);
        break;
    case SC_USAGES: {
        const LISTLINE& owner = line(anchor + 15);
        check(AC_FINDNAMED(owner.kind, h.qualifier, ACNAME(owner.ref.view())), k0);
        if (h.kind == AC_ENTITYITEM) {
            check(DML_FINDOWNERVIA("ENTITIES,ENTREFS"), k0);
            check(DML_FIRSTUNDERMEMBER("EDIORDER,ENTITIES"), k0);
            check(DML_FIRSTUNDERMEMBER("EDINUM,ENTITIES"), k0);
            check(DML_FINDBYSORTKEY("EDINUM", a.ref.bytes()), k0);
            check(DML_FINDOWNERVIA("EDISYN,EDINUM"), k0);
        } else {
            const std::string_view s = h.set.view();
            check(DML_FINDOWNERVIA(AC_JOIN(s, "RLNREFS")), k0);
            check(DML_FINDFIRSTOWNER(s), k0);
            while (!(AC_GETTEXT(AC_JOIN("DSNAME", s), true) == h.start))
                check(DML_FINDNEXTOWNER(s), k0);
            check(RFE_STARTFIELDS(), k0);
            // The anchor's own field, not a composite of its name before it.
            RFEFIELD f;
            do {
                check(RFE_FINDNAME(RFE_NEXT, a.name), k0);
                check(RFE_UNPACK(f), k0);
            } while (!(f.name == a.name));
        }
        st = check(SC_STEPLIST(cur(), direction), k0);
        break;
    }
    default: break;
    }

    // Clear the page and fill it.
    if (h.mode == SC_FIELDCOLUMNS)
        SC_CLEARLINES(right ? 16 : 1, right ? 30 : 15);
    else
        SC_CLEARLINES();
    p.filled = 0;
    bool have = filtered(st == 0, direction);
    bool full = false, more = false;
    for (int n = first; have;) {
        SC_STORELINE(static_cast<std::int16_t>(n));
        ++p.filled;
        have = SC_STEPLIST(cur(), direction) == 0;
        if (n == anchor) {
            full = true;
            more = have;
            break;
        }
        if (have) n += step;
    }

    bool& before = right ? p.morebefore2 : p.morebefore;
    bool& after = right ? p.moreafter2 : p.moreafter;
    if (full) {
        if (next) {
            before = !restarted;
            after = more;
        } else {
            after = !restarted;
            before = more;
        }
        if (h.mode == SC_FIELDCOLUMNS) p.filled = 0;
    } else if (!next && h.mode == SC_ONELINE) {
        // The start came first: the page starts there and fills on forward.
        move_to_top(SC_ONELINE);
        DMLSTATUS from;
        if (p.filled == 0) {
            from = derived ? derived_end(false)
                           : AC_SCAN(h.kind, h.qualifier, h.order, ACNAME(), h.start, AC_FIRST);
        } else if (derived) {
            from = derived_find(h, entry_key(h, line(p.filled)));
            if (from == 0) from = SC_STEPLIST(cur(), AC_NEXT);
        } else if (h.kind == AC_DATASTRUCTURE && h.order != 0) {
            from = check(AC_FINDNAMED(AC_DATASTRUCTURE, h.qualifier, line(p.filled).name), k0_255);
            if (from == 0) from = SC_STEPLIST(cur(), AC_NEXT);
        } else {
            from = check(AC_SCAN(h.kind, h.qualifier, h.order, entry_key(h, line(p.filled)),
                                 h.start, AC_NEXT),
                         k0_255);
        }
        p.morebefore = false;
        p.moreafter = fill_forward(from == 0, p.filled + 1, 30, 1);
    } else if (next) {
        before = true;
        after = false;
    } else {
        before = false;
        after = true;
    }

    if (p.barenabled) SC_SELECTNAME(h.selection, 'N');
    MS_SHOW('S', 165); // clears the message line
}

void SC_LISTFIELDS(const plat::rtl::PStr<5>& ref1, const plat::rtl::PStr<5>& ref2) {
    MS_SHOW('S', 164); // Reading the dictionary, please wait
    LISTPANEL_T& p = LISTPANEL;
    SC_CLEARLINES();
    p.header().filled = true;
    SC_INITLIST(SC_FIELDCOLUMNS, AC_FIELD, 0, Set("RFEORDER"), 1, ACNAME(), ' ', 0);
    p.header().filled = true;
    // References as the dictionary keeps them (right-aligned).
    for (int c = 0; c < 2; ++c) {
        const plat::rtl::PStr<5>& given = c == 0 ? ref1 : ref2;
        bool ok = false;
        p.colrefs[static_cast<std::size_t>(c)].clear();
        if (!given.empty()) CO_FORMATREF(given.view(), p.colrefs[static_cast<std::size_t>(c)], ok);
    }
    for (int c = 0; c < 2; ++c) {
        const plat::rtl::PStr<5>& ref = p.colrefs[static_cast<std::size_t>(c)];
        if (ref.empty()) continue;
        check(AC_FINDNAMED(AC_RELATION, ' ', ACNAME(ref.view())), k0);
        check(RFE_STARTFIELDS(), k0_255);
        const DMLSTATUS st = check(RFE_GETFIELD(RFE_FIRST, SC_FIELD), k0_255);
        const int from = c == 0 ? 1 : 16;
        const bool more = fill_forward(st == 0, from, from + 14, 1);
        (c == 0 ? p.moreafter : p.moreafter2) = more;
    }
    p.filled = 0;
    if (!p.colrefs[1].empty()) MS_SHOW('S', 165); // clears the message line
}

void SC_LISTUSAGES(const Set& set, char qualifier) {
    MS_SHOW('S', 164); // Reading the dictionary, please wait
    LISTPANEL_T& p = LISTPANEL;
    SC_CLEARLINES();
    const std::string_view s = set.view();
    const ACNAME start = AC_GETTEXT(AC_JOIN("DSNAME", s), true);
    DMLSTATUS st;
    if (set == "EDISYN") {
        SC_INITLIST(SC_USAGES, AC_ENTITYITEM, 0, set, 0, start, qualifier, 0);
        st = check(DML_FINDOWNERVIA("EDIORDER,EDISYN"), k0);
    } else {
        SC_INITLIST(SC_USAGES, AC_FIELD, set == "RLNSYN" ? 7 : 0, set, 0, start, qualifier, 0);
        check(DML_FINDOWNERVIA(AC_JOIN("RLNREFS", s)), k0);
        check(RFE_STARTFIELDS(), k0_255);
        st = check(RFE_FINDNAME(RFE_NEXT, start), k0_255);
    }
    p.filled = 0;
    p.moreafter = fill_forward(st == 0, 1, 15, 1);
    p.header().filled = p.filled > 0;
    MS_SHOW('S', 165); // clears the message line
}
