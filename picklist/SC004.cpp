// SC004: list headers, filters, walks per display mode and the store steps. The
// walk's position is the database currency plus, for field lists, the relation
// field walk; a relationship walk moves its header's set between RELFROM and
// RELTO as it crosses from one end of the entity to the other.
#include "picklist/SC004.h"

#include <string>

#include "base/CO000.h"
#include "base/ER000.h"
#include "picklist/AC000.h"

// Walks the dictionary one record at a time and turns the record it stops on into panel lines.
// SC_INITLIST prepares the current header and an empty panel; SC_STEPLIST then repeats
// SC_STEPRECORD until SC_CHECKLISTTYPE accepts a record, and SC_STORELINE picks the store routine
// for the display mode and kind. The routines pass no record to each other: they share the
// database currency, SC_FIELD and the header's set, so a store has to run before the currency
// moves on.
RFEFIELD SC_FIELD;

namespace {

using Set = plat::rtl::PStr<8>;

// Each check names the statuses it accepts. 255 is accepted where a walk may end or a search may
// find nothing, and the callers test for it.
const STATUSSET k0{0};
const STATUSSET k0_255{0, 255};

DMLSTATUS check(DMLSTATUS st, const STATUSSET& ok) {
    return CO_CHECKSTATUS(st, ok);
}

DMLSTATUS step(std::string_view set, bool next) {
    return next ? DML_FINDNEXTMEMBER(set) : DML_FINDPRIORMEMBER(set);
}

std::int16_t capacity_of(std::uint8_t mode) {
    switch (mode) {
    case SC_RELATIONSHIPS: return 7;
    case SC_USAGES: return 15;
    default: return 30;
    }
}

// A fresh line of a kind, to be drawn again.
LISTLINE& fresh(std::int16_t n, std::uint8_t kind) {
    LISTLINE& l = LISTPANEL.lines[static_cast<std::size_t>(n)];
    // Resetting the whole line first matters because the store routines set just the fields their
    // kind uses; marks of the line's former entry would otherwise stay.
    l = LISTLINE{};
    l.kind = kind;
    l.changed = true;
    return l;
}

plat::rtl::PStr<5> ref_of(const ACNAME& t) {
    return plat::rtl::PStr<5>(t.view());
}

} // namespace

// Both bounds are included, and a range with from above to does nothing. The changed flag is what
// makes SC_REDRAW blank the old text on the screen.
void SC_CLEARLINES(int from, int to) {
    for (int n = from; n <= to; ++n) {
        LISTPANEL.lines[static_cast<std::size_t>(n)] = LISTLINE{};
        LISTPANEL.lines[static_cast<std::size_t>(n)].changed = true;
    }
}

// Resets the current list's header and the panel's paging and bar state. The header's filled flag
// and the choice of the current list are left as they are.
void SC_INITLIST(std::uint8_t mode, std::uint8_t kind, std::int16_t listtype, const Set& set,
                 std::uint8_t order, const plat::rtl::PStr<31>& start, char qualifier,
                 std::uint8_t relform) {
    LISTPANEL_T& p = LISTPANEL;
    LISTHEADER& h = p.header();
    // Relationships have one layout, whatever mode the caller asked for. The mode is replaced
    // before it is stored, since the capacity and the column keys below are derived from it.
    if (kind == AC_RELATIONSHIP) mode = SC_RELATIONSHIPS;
    h.mode = mode;
    h.kind = kind;
    h.listtype = listtype;
    h.set = set;
    h.order = order;
    h.start = start;
    h.qualifier = qualifier;
    h.relform = relform;
    h.top.clear();
    h.selection.clear();
    p.morebefore = p.moreafter = p.morebefore2 = p.moreafter2 = false;
    SC_CLEARLINES();
    p.filled = 0;
    p.capacity = capacity_of(mode);
    p.entry = 0;
    p.barenabled = false;
    p.colkeys = mode == SC_ONELINE;
}

// Judges the record the walk has just reached, so the currency must still be on it. The probes for
// members are themselves find calls on the sets they name.
DMLSTATUS SC_CHECKLISTTYPE(std::uint8_t list) {
    const LISTHEADER& h = LISTPANEL.headers[list];
    auto has = [](std::string_view sets) { return check(DML_FIRSTUNDERMEMBER(sets), k0_255) == 0; };
    auto level = [] {
        std::array<std::uint8_t, 2> v{};
        check(DML_GETMEMBERITEM("RLNORMLV,RLNREFS", v), k0);
        // The item arrives as two bytes, low byte first: 7 and 0 give 7, while 0 and 1 give 256.
        return static_cast<std::int16_t>(v[0] | v[1] << 8);
    };
    auto many = [](std::string_view set) {
        std::uint32_t n = 0;
        check(DML_COUNTMEMBERS(set, n), k0);
        return n > 1;
    };
    bool pass = false;
    switch (h.listtype) {
    case 0: pass = true; break;
    case 1: pass = has("RLNTO,RLNREFS"); break;
    case 2: pass = !has("RLNTO,RLNREFS"); break;
    case 3: pass = level() != 7; break;
    case 4: pass = level() == 7; break;
    case 5:
        // Each count relies on the find before it having entered the set, which the left-to-right
        // evaluation of && ensures. More than one member is needed in both sets.
        pass = has("RLNTO,RLNREFS") && many("RLNTO") && has("RLNFROM,RLNREFS") && many("RLNFROM");
        break;
    case 6:
        // A relationship from an entity to itself is met at both ends of the walk. It passes on
        // the "from" end and is dropped on the "to" end, so it is listed once.
        pass = !(h.set == "RELTO") ||
               !(AC_GETTEXT("ENREF,RELFROM", true) == AC_GETTEXT("ENREF,RELTO", true));
        break;
    case 7: pass = AC_GETCHAR("RLNSET,RFEORDER", true) == 'O'; break;
    default: ER_FATAL(1000, h.listtype, "Invalid LIST TYPE");
    }
    return pass ? 0 : 255;
}

// Rejected records are skipped in the same direction, so one call may move over several records.
// 255 means the walk ran out before a record passed.
DMLSTATUS SC_STEPLIST(std::uint8_t list, std::uint8_t direction) {
    for (;;) {
        if (check(SC_STEPRECORD(list, direction), k0_255) == 255) return 255;
        if (SC_CHECKLISTTYPE(list) == 0) return 0;
    }
}

// Moves one record without applying the filter. Besides moving, it brings the related sets into
// line, because the store routines read names and references through those sets.
DMLSTATUS SC_STEPRECORD(std::uint8_t list, std::uint8_t direction) {
    LISTHEADER& h = LISTPANEL.headers[list];
    const bool next = direction == AC_NEXT;
    switch (h.mode) {
    case SC_ONELINE:
        if (h.set == "RLNFROM") return check(step("RLNFROM", next), k0_255);
        return check(AC_STEP(h.kind, h.qualifier, h.order, h.start, direction), k0_255);
    case SC_FIELDCOLUMNS: return check(RFE_GETFIELD(next ? RFE_NEXT : RFE_PRIOR, SC_FIELD), k0_255);
    case SC_RELATIONSHIPS: {
        DMLSTATUS st;
        if (h.set == "RELNAMES")
            st = check(AC_STEP(AC_RELATIONSHIP, ' ', 0, h.start, direction), k0_255);
        else
            st = check(step(h.set.view(), next), k0_255);
        // Running off the "from" end is not the end of the list yet; the walk tries the entity's
        // "to" relationships first.
        if (st == 255 && next && h.set == "RELFROM") {
            // From the entity's "from" end on to its "to" end.
            // An entity without "to" relationships stays on its "from" end.
            st = check(DML_FIRSTUNDERMEMBER("RELTO,ENTITIES"), k0_255);
            if (st == 0) {
                // The header's set changes only once a "to" relationship was found.
                // SC_STORERELENTRY and the next step read it to know which end they are on.
                h.set.assign("RELTO");
                check(DML_FINDOWNERVIA("RELFROM,RELTO"), k0);
            }
            return st;
        }
        if (st == 255 && !next && h.set == "RELTO") {
            // Each step along RELTO moved RELFROM to the relationship at hand, which may belong to
            // another entity. Entering RELFROM again from the current entity makes the last member
            // below one of its own.
            check(DML_FIRSTUNDERMEMBER("RELFROM,ENTITIES"), k0_255);
            st = check(DML_FINDLASTMEMBER("RELFROM"), k0_255);
            if (st == 0) {
                h.set.assign("RELFROM");
                check(DML_FINDOWNERVIA("RELTO,RELFROM"), k0);
            }
            return st;
        }
        if (st != 0) return st;
        if (h.set == "RELNAMES") {
            // In the walk by name neither end is in place yet, so both sets are brought to the
            // relationship before its two entities are read.
            check(DML_FINDOWNERVIA("RELFROM,RELNAMES"), k0_255);
            return check(DML_FINDOWNERVIA("RELTO,RELNAMES"), k0_255);
        }
        if (h.set == "RELFROM")
            check(DML_FINDOWNERVIA("RELTO,RELFROM"), k0);
        else
            check(DML_FINDOWNERVIA("RELFROM,RELTO"), k0);
        return 0;
    }
    case SC_USAGES: {
        if (h.kind == AC_ENTITYITEM) {
            const DMLSTATUS st = check(step("EDISYN", next), k0_255);
            // SC_STOREPAIR reads the item's entity through EDIORDER, so that set has to follow the
            // item found in EDISYN.
            if (st == 0) check(DML_FINDOWNERVIA("EDIORDER,EDISYN"), k0);
            return st;
        }
        const std::uint8_t mode = next ? RFE_NEXT : RFE_PRIOR;
        // The next matching field is sought within the current relation first; the synonym set
        // moves only when that relation has no more.
        DMLSTATUS st = check(RFE_FINDNAME(mode, h.start), k0_255);
        if (st == 0) return 0;
        // On to the next relation of the synonym set that qualifies.
        for (;;) {
            if (check(step(h.set.view(), next), k0_255) == 255) return 255;
            // RAWSYN relations are taken without a look at the qualifier; in other sets RLNSET
            // must equal it.
            if (h.set == "RAWSYN" || AC_GETCHAR(AC_JOIN("RLNSET", h.set.view())) == h.qualifier)
                break;
        }
        // The field walk belongs to the relation left behind. RLNREFS has to point at the new
        // relation before the walk is restarted, and the restart has to come before the search by
        // name.
        check(DML_FINDOWNERVIA(AC_JOIN("RLNREFS", h.set.view())), k0);
        check(RFE_STARTFIELDS(), k0);
        return check(RFE_FINDNAME(mode, h.start), k0_255);
    }
    default: return 255;
    }
}

// Here n is a panel line, not an entry number. In the relationship and usage modes the store also
// writes lines to the right of n, so n must leave room for n+16 or n+15.
void SC_STORELINE(std::int16_t n) {
    const LISTHEADER& h = LISTPANEL.header();
    switch (h.mode) {
    case SC_ONELINE:
        switch (h.kind) {
        case AC_RELATION: SC_STORERELATION(h.set, n); break;
        case AC_FIELD: SC_STOREFIELD(n); break;
        case AC_ENTITY: SC_STOREENTITY(h.set, n); break;
        case AC_ENTITYITEM:
            // SC_STOREITEM reads through EDISYN, so an item reached along EDIORDER must first be
            // made current there.
            if (h.set == "EDIORDER") check(DML_FINDOWNERVIA("EDISYN,EDIORDER"), k0);
            SC_STOREITEM(n);
            break;
        case AC_RELATIONSHIP:
        case AC_DATAITEM:
        case AC_DATASTRUCTURE: SC_STOREDS(n); break;
        case AC_DIAGRAM: SC_STOREDIAGRAM(n); break;
        default: break;
        }
        break;
    case SC_FIELDCOLUMNS: SC_STOREFIELD(n); break;
    case SC_RELATIONSHIPS: SC_STORERELENTRY(n); break;
    case SC_USAGES: SC_STOREPAIR(n); break;
    default: break;
    }
}

void SC_STORERELATION(const Set& set, std::int16_t n) {
    const std::string_view s = set.view();
    LISTLINE& l = fresh(n, AC_RELATION);
    l.ref = ref_of(AC_GETTEXT(AC_JOIN("RLREF", s)));
    l.name = AC_GETTEXT(AC_JOIN("RLNAME", s));
    l.ref2.assign(AC_GETTEXT(AC_JOIN("RLSTATE", s)).view());
    // State "RW" is shown as blanks. "UN" is blanked too for a relation whose RLNSET is 'R',
    // unless the list itself is qualified by 'R', where it stays visible.
    if (l.ref2 == "RW") l.ref2.assign("  ");
    if (l.ref2 == "UN" && LISTPANEL.header().qualifier != 'R' &&
        AC_GETCHAR(AC_JOIN("RLNSET", s)) == 'R')
        l.ref2.assign("  ");
}

void SC_STOREFIELD(std::int16_t n) {
    check(RFE_UNPACK(SC_FIELD), k0);
    LISTLINE& l = fresh(n, AC_FIELD);
    l.ref = SC_FIELD.ref;
    l.name = SC_FIELD.name;
    l.mark1 = SC_FIELD.mark1;
    // The marks cross over: the line's second mark comes from the field's third and the line's
    // third from the field's second, matching the places SC_FORMATLINE gives them. 'Y' becomes
    // 'o', 'n' and 'f' are kept, and other values become blank.
    l.mark2 = SC_FIELD.mark3 == 'Y'                              ? 'o'
              : (SC_FIELD.mark3 == 'n' || SC_FIELD.mark3 == 'f') ? SC_FIELD.mark3
                                                                 : ' ';
    l.mark3 = SC_FIELD.mark2;
    l.mark4 = SC_FIELD.mark4;
}

void SC_STOREENTITY(const Set& set, std::int16_t n) {
    const std::string_view s = set.view();
    // In these two sets the entity is a member; in others, such as RELFROM or EDIORDER, it is the
    // owner, and the flag passed to the reads changes accordingly.
    const bool listed = set == "ENTITIES" || set == "ENTREFS";
    LISTLINE& l = fresh(n, AC_ENTITY);
    l.ref = ref_of(AC_GETTEXT(AC_JOIN("ENREF", s), !listed));
    l.name = AC_GETTEXT(AC_JOIN("ENNAME", s), !listed);
    // 'O' takes precedence over the end of the relationship. Without it, an entity read as owner
    // gets 'D' through RELTO and 'M' through another set; SC_FORMATLINE turns these letters into
    // words.
    const bool opmas = AC_GETCHAR(AC_JOIN("ENOPMAS", s), !listed) == 'Y';
    if (opmas)
        l.mark4 = 'O';
    else if (!listed)
        l.mark4 = set == "RELTO" ? 'D' : 'M';
}

void SC_STOREITEM(std::int16_t n) {
    LISTLINE& l = fresh(n, AC_ENTITYITEM);
    l.ref = ref_of(AC_GETTEXT("EDREF,EDISYN"));
    std::string name = AC_GETTEXT("DSNAME,EDISYN", true).str();
    const ACNAME role = AC_GETTEXT("EDROLE,EDISYN");
    // Data structure ADDRESS in the role WORK becomes ADDRESS_{WORK}. A result of 33 characters
    // keeps its first 29 and ends in '*', 30 in total.
    if (!role.empty()) name += "_{" + role.str() + "}";
    if (name.size() > 30) {
        name.resize(30);
        name.back() = '*';
    }
    l.name.assign(name);
    l.mark1 = AC_GETCHAR("EDKEY,EDISYN") == 'Y' ? 'K' : ' ';
    l.mark2 = AC_GETCHAR("EDOPTNL,EDISYN") == 'Y' ? 'o' : ' ';
    l.mark3 = AC_GETCHAR("EDCOMP,EDISYN");
}

void SC_STORERELSHIP(std::int16_t n) {
    const std::string_view s = LISTPANEL.header().set.view();
    LISTLINE& l = fresh(n, AC_RELATIONSHIP);
    l.ref = ref_of(AC_GETTEXT(AC_JOIN("REREF", s)));
    l.name = AC_GETTEXT(AC_JOIN("RENAME", s));
    l.mark4 = AC_GETCHAR(AC_JOIN("RESINGLE", s));
}

void SC_STOREDS(std::int16_t n) {
    const Set set = LISTPANEL.header().set;
    if (set == "DIREFS") {
        // A data item has no name of its own: it shows its first data structure's.
        LISTLINE& l = fresh(n, AC_DATAITEM);
        l.ref = ref_of(AC_GETTEXT("DIREF,DIREFS"));
        if (check(DML_FIRSTUNDERMEMBER("DSLINKS,DIREFS"), k0_255) == 0)
            l.name = AC_GETTEXT("DSNAME,DSLINKS");
        return;
    }
    // The reference is read through DSLINKS, so a walk by name has to bring that set to the data
    // structure first.
    if (!(set == "DSLINKS")) check(DML_FINDOWNERVIA("DSLINKS,DSNAMES"), k0);
    LISTLINE& l = fresh(n, AC_DATASTRUCTURE);
    l.ref = ref_of(AC_GETTEXT("DIREF,DSLINKS", true));
    l.name = AC_GETTEXT(AC_JOIN("DSNAME", set.view()));
}

void SC_STOREDIAGRAM(std::int16_t n) {
    LISTLINE& l = fresh(n, AC_DIAGRAM);
    l.name = AC_GETTEXT("LDNAME,LDSDIAGS");
}

// Fills a block of two rows: the relationship on line n, the "from" entity on n+15 and the "to"
// entity on n+16. Line n+1 gets no text but is marked for redrawing with the rest.
void SC_STORERELENTRY(std::int16_t n) {
    SC_STORERELSHIP(n);
    LISTPANEL.lines[static_cast<std::size_t>(n + 1)].changed = true;
    const Set from("RELFROM"), to("RELTO");
    // The end being walked is stored first, since its set is already in place; the other set is
    // then brought to the same relationship before its entity is read.
    if (LISTPANEL.header().set == "RELTO") {
        SC_STOREENTITY(to, static_cast<std::int16_t>(n + 16));
        check(DML_FINDOWNERVIA("RELFROM,RELTO"), k0);
        SC_STOREENTITY(from, static_cast<std::int16_t>(n + 15));
    } else {
        SC_STOREENTITY(from, static_cast<std::int16_t>(n + 15));
        check(DML_FINDOWNERVIA("RELTO,RELFROM"), k0);
        SC_STOREENTITY(to, static_cast<std::int16_t>(n + 16));
    }
}

void SC_STOREPAIR(std::int16_t n) {
    const LISTHEADER& h = LISTPANEL.header();
    if (h.kind == AC_RELATION || h.kind == AC_FIELD) {
        SC_STOREFIELD(n);
        SC_STORERELATION(h.set, static_cast<std::int16_t>(n + 15));
    } else {
        SC_STOREITEM(n);
        SC_STOREENTITY(Set("EDIORDER"), static_cast<std::int16_t>(n + 15));
    }
}
