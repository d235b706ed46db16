// AC000: the record kinds' sets, the twin-set currency carry, finds by name or
// reference, prefix scans in name order and the walks in reference order. The
// module keeps no state: every position is the database's currency.
#include "picklist/AC000.h"

#include <array>
#include <span>

#include "base/CO000.h"
#include "picklist/RFE01.h"

namespace {

using Set = plat::rtl::PStr<8>;

// Turns a record kind and an order into a database set and positions that set by name, prefix or
// reference. A find or scan takes its set from AC_SETNAME, builds a sort key, searches, and ends
// in AC_CARRYCURRENCY so that the paired set follows to the same record. AC_SCAN and AC_FINDNAMED
// set a position from scratch, while AC_STEP moves on from the one they left. Fields have no set
// here and go through the RFE calls, which keep their own position. AC_EXISTS runs the same search
// as AC_FINDNAMED but puts the position back.
const STATUSSET k0{0};
const STATUSSET k0_255{0, 255};
const STATUSSET k0_22{0, 22};
const STATUSSET k0_21_255{0, 21, 255};

// The set ok lists the statuses the caller deals with itself, so widening it at a call means
// handling the added code there too.
DMLSTATUS check(DMLSTATUS st, const STATUSSET& ok) {
    return CO_CHECKSTATUS(st, ok);
}

std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

DMLSTATUS step(std::string_view set, bool next) {
    return next ? DML_FINDNEXTMEMBER(set) : DML_FINDPRIORMEMBER(set);
}
DMLSTATUS end(std::string_view set, bool last) {
    return last ? DML_FINDLASTMEMBER(set) : DML_FINDFIRSTMEMBER(set);
}

// The twin of a set, kept on the same record; empty for none.
std::string_view twin_of(std::string_view set) {
    // The pairs are looked up in both directions, so each is listed once. DIREFS and LDSDIAGS have
    // no twin and give an empty result.
    static constexpr std::array<std::array<std::string_view, 2>, 5> twins{{
        {"RLNREFS", "RLNTYPE"},
        {"ENTREFS", "ENTITIES"},
        {"RELREFS", "RELNAMES"},
        {"EDIORDER", "EDINUM"},
        {"DSLINKS", "DSNAMES"},
    }};
    for (const auto& t : twins) {
        if (set == t[0]) return t[1];
        if (set == t[1]) return t[0];
    }
    return {};
}

// The relation key when a qualifier is given, else the text as it is.
std::string scan_key(char qualifier, const ACNAME& text) {
    // A blank qualifier means that relations of any qualifier will do, so the key is then the text
    // alone.
    if (qualifier != ' ') return AC_RELATIONKEY(qualifier, text.view());
    const auto b = text.bytes();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

} // namespace

std::string AC_JOIN(std::string_view a, std::string_view b) {
    std::string r(a);
    r.push_back(',');
    r.append(b);
    return r;
}

ACNAME AC_GETTEXT(std::string_view itemset, bool owner) {
    // One byte more than the 31 characters an ACNAME holds; zeroed first, so bytes the read leaves
    // alone are defined.
    std::array<std::uint8_t, 32> area{};
    check(owner ? DML_GETOWNERITEM(itemset, area) : DML_GETMEMBERITEM(itemset, area), k0);
    ACNAME t;
    t.load(area);
    return t;
}

char AC_GETCHAR(std::string_view itemset, bool owner) {
    std::array<std::uint8_t, 1> area{};
    check(owner ? DML_GETOWNERITEM(itemset, area) : DML_GETMEMBERITEM(itemset, area), k0);
    return static_cast<char>(area[0]);
}

std::string AC_RELATIONKEY(char qualifier, std::string_view name) {
    ACNAME n(name);
    // The braces make a two-character string, the qualifier and a zero filler. With parentheses
    // the qualifier would be taken as a repeat count.
    std::string k{qualifier, '\0'};
    const auto b = n.bytes();
    k.append(reinterpret_cast<const char*>(b.data()), b.size());
    return k;
}

// Gives 27 and an empty set name when the kind has no set in the order asked for: fields in both
// orders, entity data items and data items by name, data structures and diagrams by reference.
// Callers use the 27 to branch to their special cases, so adding a set here changes the path those
// kinds take.
DMLSTATUS AC_SETNAME(std::uint8_t kind, bool byref, Set& set) {
    std::string_view s;
    if (byref) {
        switch (kind) {
        case AC_RELATION: s = "RLNREFS"; break;
        case AC_ENTITY: s = "ENTREFS"; break;
        case AC_ENTITYITEM: s = "EDINUM"; break;
        case AC_RELATIONSHIP: s = "RELREFS"; break;
        case AC_DATAITEM: s = "DIREFS"; break;
        default: break;
        }
    } else {
        switch (kind) {
        case AC_RELATION: s = "RLNTYPE"; break;
        case AC_ENTITY: s = "ENTITIES"; break;
        case AC_RELATIONSHIP: s = "RELNAMES"; break;
        case AC_DATASTRUCTURE: s = "DSNAMES"; break;
        case AC_DIAGRAM: s = "LDSDIAGS"; break;
        default: break;
        }
    }
    set.assign(s);
    return s.empty() ? 27 : 0;
}

// Tests the set's current member, so the set must be positioned first. Returns 0 for a match and
// 255 for none; an empty prefix fits every name and a blank qualifier every relation.
DMLSTATUS AC_MATCH(const Set& set, char qualifier, const ACNAME& prefix) {
    const ACNAME name = AC_GETTEXT(AC_JOIN(CO_NAMEITEM(set).view(), set.view()));
    // Positions after the stored name count as blanks.
    std::string stored = name.str();
    // Without the padding a prefix ending in blanks would miss a shorter name: stored "AB" becomes
    // "AB " and so matches the prefix "AB ".
    if (stored.size() < prefix.size()) stored.resize(prefix.size(), ' ');
    if (stored.compare(0, prefix.size(), prefix.view()) != 0) return 255;
    if (qualifier != ' ' && AC_GETCHAR(AC_JOIN("RLNSET", set.view())) != qualifier) return 255;
    return 0;
}

// Call this after each move of a set: it reads where the set now stands and brings its twin there,
// or clears the twin when the set has no current member. The set passed in is the one that leads,
// so it must already be right.
void AC_CARRYCURRENCY(const Set& set) {
    const bool has = check(DML_HASMEMBER(set.view()), k0_255) == 0;
    const std::string_view twin = twin_of(set.view());
    if (twin.empty()) return;
    // Entity data items sit in a third set, EDISYN, which has to follow as well.
    const bool items = set == "EDIORDER" || set == "EDINUM";
    if (!has) {
        check(DML_CLEARMEMBER(twin), k0);
        if (items) check(DML_CLEARMEMBER("EDISYN"), k0);
        return;
    }
    check(DML_FINDOWNERVIA(AC_JOIN(twin, set.view())), k0_255);
    // DIREFS is reached through DSLINKS, which the twin step above has just positioned.
    if (set == "DSNAMES") check(DML_OWNERTOMEMBER("DIREFS,DSLINKS"), k0);
    // Goes by way of EDIORDER, so it must come after the twin step: when the set is EDINUM,
    // EDIORDER is on the right record only from then on.
    if (items) check(DML_FINDOWNERVIA("EDISYN,EDIORDER"), k0);
}

// Scans in name order. First and last search from the prefix, next and prior from the anchor, and
// the member reached must still match the prefix and qualifier. On 255 the set is left without a
// current member, so that the caller's AC_CARRYCURRENCY clears the twin too.
DMLSTATUS AC_SCANSET(std::uint8_t direction, char qualifier, const Set& set, const ACNAME& prefix,
                     const ACNAME& anchor) {
    const std::string_view s = set.view();
    DMLSTATUS result = 255;
    if ((direction == AC_FIRST || direction == AC_LAST) && prefix.empty() && qualifier == ' ') {
        result = check(end(s, direction == AC_LAST), k0_255);
    } else {
        const bool bounds = direction == AC_FIRST || direction == AC_LAST;
        const std::string key = scan_key(qualifier, bounds ? prefix : anchor);
        DMLSTATUS st = check(DML_FINDBYSORTKEY(s, bytes(key)), k0_255);
        // With no exact hit the nearest search stops on the first member after the key, which is
        // where names starting with the prefix begin. A 255 here means that nothing sorts after
        // the key.
        if (st == 255) st = check(DML_FINDNEAREST(s, bytes(key)), k0_255);
        const bool positioned = st == 0;
        switch (direction) {
        case AC_FIRST:
            if (positioned) result = AC_MATCH(set, qualifier, prefix);
            break;
        case AC_LAST:
            if (positioned && AC_MATCH(set, qualifier, prefix) == 0) {
                // Matching names lie together, so walk until one fails and go back one. With
                // prefix "CU" and the names CUST, CUSTNO, DEPT the walk starts on CUST, stops on
                // DEPT and returns to CUSTNO.
                for (;;) {
                    if (check(DML_FINDNEXTMEMBER(s), k0_255) == 255) {
                        // The walk ran off the end, so the last match is the last member of the
                        // set.
                        check(DML_FINDLASTMEMBER(s), k0);
                        break;
                    }
                    if (AC_MATCH(set, qualifier, prefix) != 0) {
                        check(DML_FINDPRIORMEMBER(s), k0);
                        break;
                    }
                }
                result = 0;
            }
            break;
        case AC_NEXT:
            if (positioned) {
                bool at = true;
                // Step only when the anchor itself was found. If it is gone, the search already
                // stands on its successor: with anchor CUST and the names BANK, DEPT it is on
                // DEPT, and another step would skip that.
                if (AC_GETTEXT(AC_JOIN(CO_NAMEITEM(set).view(), s)) == anchor)
                    at = check(DML_FINDNEXTMEMBER(s), k0_255) == 0;
                if (at) result = AC_MATCH(set, qualifier, prefix);
            }
            break;
        case AC_PRIOR: {
            // Whether the set is on the anchor or on the first name after it, the member before is
            // the one wanted. If nothing follows the anchor, the last member is the prior one.
            const DMLSTATUS st2 = positioned ? check(DML_FINDPRIORMEMBER(s), k0_255)
                                             : check(DML_FINDLASTMEMBER(s), k0_255);
            if (st2 == 0) result = AC_MATCH(set, qualifier, prefix);
            break;
        }
        default: break;
        }
    }
    if (result == 255) check(DML_CLEARMEMBER(s), k0);
    return result;
}

// Positions on the first or last record of a kind, or on the neighbour of an anchor given by name
// or reference. The anchor is searched for again each time, so the current position does not
// matter. The prefix and qualifier count only in name order.
DMLSTATUS AC_SCAN(std::uint8_t kind, char qualifier, std::uint8_t order, const ACNAME& anchor,
                  const ACNAME& prefix, std::uint8_t direction) {
    Set set;
    const DMLSTATUS named = AC_SETNAME(kind, order != 0, set);
    plat::rtl::PStr<5> ref;
    bool isref = false;
    if (order != 0) CO_FORMATREF(anchor.view(), ref, isref);
    const bool bound = direction == AC_FIRST || direction == AC_LAST;
    const bool next = direction == AC_NEXT;

    if (kind == AC_FIELD) {
        RFEFIELD f;
        // The direction is handed on unchanged, here and below, so the AC_ direction values must
        // agree with those RFE_GETFIELD takes.
        if (bound) return check(RFE_GETFIELD(direction, f), k0_255);
        DMLSTATUS st;
        if (isref) {
            st = check(RFE_FINDREF(ref), k0_255);
        } else {
            // The anchor itself: a base name's search also stops on its composites.
            st = check(RFE_GETFIELD(RFE_FIRST, f), k0_255);
            while (st == 0 && !(f.name == anchor)) {
                st = check(RFE_FINDNAME(RFE_NEXT, anchor), k0_255);
                if (st == 0) check(RFE_UNPACK(f), k0);
            }
        }
        // 22 tells the caller that the anchor is missing, as distinct from 255, no field in that
        // direction.
        if (st == 255) return 22;
        return check(RFE_GETFIELD(direction, f), k0_255);
    }

    DMLSTATUS result;
    // AC_SETNAME has no reference set for data structures, so this test must stand before the one
    // on named, which would return 27.
    if (kind == AC_DATASTRUCTURE && order != 0) {
        set.assign("DSLINKS");
        result = check(end("DSLINKS", direction == AC_LAST), k0_21_255);
        if (result == 0 && !bound) {
            // DSLINKS is not searched by key here; the anchor is looked for by name from the first
            // member, for next and prior alike, and the step is taken from there.
            while (!(AC_GETTEXT("DSNAME,DSLINKS") == anchor))
                if (check(DML_FINDNEXTMEMBER("DSLINKS"), k0_255) == 255) {
                    result = 22;
                    break;
                }
            if (result == 0) result = check(step("DSLINKS", next), k0_255);
        }
        // Without an owner there is no position to carry over, so leave before the twin is
        // touched.
        if (result == 21) return 21;
    } else if (named != 0) {
        return named;
    } else if (order == 0) {
        result = AC_SCANSET(direction, qualifier, set, prefix, anchor);
    } else if (kind == AC_ENTITYITEM) {
        // The item is found by reference in EDINUM but the neighbour is taken in EDIORDER, the
        // order within the entity. The two sets therefore change places twice.
        if (bound) {
            result = check(end("EDIORDER", direction == AC_LAST), k0_255);
        } else if (check(DML_FINDBYSORTKEY("EDINUM", ref.bytes()), k0_255) == 255) {
            result = 22;
        } else {
            check(DML_FINDOWNERVIA("EDIORDER,EDINUM"), k0);
            result = check(step("EDIORDER", next), k0_255);
        }
        if (result == 0) {
            // AC_CARRYCURRENCY below is led by EDINUM, so EDINUM must first be brought to the new
            // item; left on the old one, it would pull EDIORDER back.
            check(DML_FINDOWNERVIA("EDINUM,EDIORDER"), k0);
        } else {
            check(DML_CLEARMEMBER("EDINUM"), k0_255);
            if (result != 22) result = 255;
        }
    } else {
        const std::string_view s = set.view();
        if (bound) {
            result = check(end(s, direction == AC_LAST), k0_255);
        } else {
            const auto key = isref ? ref.bytes() : anchor.bytes();
            if (check(DML_FINDBYSORTKEY(s, key), k0_255) == 0) {
                result = check(step(s, next), k0_255);
            } else {
                // The failed search left the set on the first member after the key.
                const bool after = check(DML_HASMEMBER(s), k0_255) == 0;
                // The set already stands past the missing key, so next needs no step. With
                // references 3 and 7 and anchor 5, next is 7 as it stands and prior steps back to
                // 3.
                if (next)
                    result = after ? 0 : 255;
                else
                    result = check(after ? DML_FINDPRIORMEMBER(s) : DML_FINDLASTMEMBER(s), k0_255);
            }
        }
    }
    AC_CARRYCURRENCY(set);
    return result;
}

// Moves one record on from the current position without looking up an anchor. In name order a
// member outside the prefix or qualifier ends the walk with 255; in reference order neither is
// tested.
DMLSTATUS AC_STEP(std::uint8_t kind, char qualifier, std::uint8_t order, const ACNAME& prefix,
                  std::uint8_t direction) {
    const bool next = direction == AC_NEXT;
    if (kind == AC_FIELD) {
        RFEFIELD f;
        return check(RFE_GETFIELD(next ? RFE_NEXT : RFE_PRIOR, f), k0_255);
    }
    Set set;
    DMLSTATUS named = AC_SETNAME(kind, order != 0, set);
    if (kind == AC_DATASTRUCTURE && order != 0) {
        set.assign("DSLINKS");
        // DSLINKS stands in for the set AC_SETNAME lacks, so its 27 is dropped.
        named = 0;
    }
    // Entity data items walk their entity's order; they have no name item to
    // test a prefix against.
    const bool by_name = order == 0 && named == 0 && kind != AC_ENTITYITEM;
    if (kind == AC_ENTITYITEM)
        set.assign("EDIORDER");
    else if (named != 0)
        return named;
    DMLSTATUS st = check(step(set.view(), next), k0_255);
    if (st == 0 && by_name && AC_MATCH(set, qualifier, prefix) != 0) {
        // Clear before the carry below, so that the twin is cleared as well and does not stay on a
        // record outside the prefix.
        check(DML_CLEARMEMBER(set.view()), k0);
        st = 255;
    }
    AC_CARRYCURRENCY(set);
    return st;
}

// CO_FORMATREF decides whether the text counts as a reference, and with it which set is searched.
// Returns 0 when found, 255 when not, 21 when the set has no owner and 27 when the kind cannot be
// found that way.
DMLSTATUS AC_FINDNAMED(std::uint8_t kind, char qualifier, const ACNAME& name) {
    plat::rtl::PStr<5> ref;
    bool isref = false;
    CO_FORMATREF(name.view(), ref, isref);
    Set set;
    if (AC_SETNAME(kind, isref, set) != 0) {
        if (kind == AC_FIELD && isref) return check(RFE_FINDREF(ref), k0_255);
        if (kind == AC_FIELD) {
            RFEFIELD f;
            DMLSTATUS st = check(RFE_GETFIELD(RFE_FIRST, f), k0_255);
            // The search may stop on a composite of the name, so each hit is unpacked and compared
            // in full before it counts.
            while (st != 255 && !(f.name == name)) {
                st = check(RFE_FINDNAME(RFE_NEXT, name), k0_255);
                if (st == 0) check(RFE_UNPACK(f), k0);
            }
            return st == 0 && f.name == name ? 0 : 255;
        }
        if (kind == AC_ENTITYITEM) {
            // An item's name is unique only within its entity, so ENTITIES must have a current
            // member before the call.
            check(DML_HASMEMBER("ENTITIES"), k0);
            plat::rtl::PStr<31> base, role;
            CO_SPLITNAME(name, base, role);
            // Each step needs the position set by the one before, and the chain stops at the first
            // failure. It gathers the entity's items and the uses of the base data structure, and
            // their intersection in $SYSSET leaves this entity's items on that base; the role then
            // picks one.
            bool found = check(DML_FIRSTUNDERMEMBER("EDIORDER,ENTITIES"), k0_255) == 0 &&
                         check(DML_FINDBYSORTKEY("DSNAMES", base.bytes()), k0_255) == 0 &&
                         check(DML_FIRSTUNDERMEMBER("EDISYN,DSNAMES"), k0_255) == 0 &&
                         check(DML_INTERSECT("EDIORDER,EDISYN,$SYSSET"), k0_255) == 0 &&
                         check(DML_FINDFIRSTMEMBER("$SYSSET"), k0_255) == 0;
            while (found && !(AC_GETTEXT("EDROLE,$SYSSET") == role))
                found = check(DML_FINDNEXTMEMBER("$SYSSET"), k0_255) == 0;
            if (found) {
                check(DML_FINDOWNERVIA("EDIORDER,$SYSSET"), k0);
                check(DML_FINDOWNERVIA("EDINUM,$SYSSET"), k0);
                return 0;
            }
            // The chain may have moved EDIORDER before failing, so both item sets are cleared
            // rather than left on a wrong item.
            check(DML_CLEARMEMBER("EDIORDER"), k0_255);
            check(DML_CLEARMEMBER("EDINUM"), k0_255);
            return 255;
        }
        // Reached by data items given by name and by data structures and diagrams given by
        // reference.
        return 27;
    }
    if ((kind == AC_ENTITY && !isref) || (kind == AC_RELATIONSHIP && !isref) ||
        (kind == AC_ENTITYITEM && isref)) {
        if (check(DML_HASOWNER(set.view()), k0_255) == 255) return 21;
    }
    std::string key;
    if (kind == AC_RELATION && !isref) {
        // Unlike scan_key, this puts the qualifier in the key even when it is blank, as an exact
        // find needs the whole key.
        key = AC_RELATIONKEY(qualifier, name.view());
    } else {
        const auto b = isref ? ref.bytes() : name.bytes();
        key.assign(reinterpret_cast<const char*>(b.data()), b.size());
    }
    const DMLSTATUS st = check(DML_FINDBYSORTKEY(set.view(), bytes(key)), k0_255);
    AC_CARRYCURRENCY(set);
    return st;
}

// The result is that of AC_FINDNAMED, and the caller's place in a list survives the test.
DMLSTATUS AC_EXISTS(std::uint8_t kind, char qualifier, const ACNAME& name) {
    plat::rtl::PStr<5> ref;
    bool isref = false;
    CO_FORMATREF(name.view(), ref, isref);
    Set set;
    if (kind == AC_FIELD) {
        check(RFE_SAVEPOS(1), k0);
        DMLSTATUS st;
        if (isref) {
            st = AC_FINDNAMED(kind, qualifier, name);
        } else {
            RFEFIELD f;
            st = check(RFE_GETFIELD(RFE_FIRST, f), k0_255);
            while (st == 0 && !(f.name == name)) {
                st = check(RFE_FINDNAME(RFE_NEXT, name), k0_255);
                if (st == 0) check(RFE_UNPACK(f), k0);
            }
        }
        // 255 is accepted because there may have been no position to save.
        check(RFE_RESTOREPOS(1), k0_255);
        return st;
    }
    // The members to put back: the kind's set, or those a composite search moves.
    std::array<Set, 2> sets;
    std::size_t count = 0;
    if (AC_SETNAME(kind, isref, set) == 0) {
        sets[count++] = set;
    } else {
        // Only these two need saving for an item searched by name: the carry after the restore
        // brings EDINUM and EDISYN back from EDIORDER, and DSLINKS and DIREFS from DSNAMES.
        sets[count++].assign("EDIORDER");
        sets[count++].assign("DSNAMES");
    }
    std::array<DBKEY, 2> keys{};
    std::array<bool, 2> had{};
    for (std::size_t i = 0; i < count; ++i)
        had[i] = check(DML_GETMEMBERDBKEY(sets[i].view(), keys[i]), k0_22) == 0;
    const DMLSTATUS st = AC_FINDNAMED(kind, qualifier, name);
    for (std::size_t i = 0; i < count; ++i) {
        if (had[i])
            check(DML_FINDMEMBERBYDBKEY(sets[i].view(), keys[i]), k0);
        else
            check(DML_CLEARMEMBER(sets[i].view()), k0);
        AC_CARRYCURRENCY(sets[i]);
    }
    return st;
}
