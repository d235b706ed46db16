// gen00steps: vorel2's levelling steps (mark the roots, push the levels, break a
// cycle, compact, check the levels settled, free the unreached, clear the cut marks),
// written once over a graph G that either the dictionary's work items or the
// in-memory copy give.
#pragma once

#include <cstdint>

#include "base/DS000.h"
#include "base/DS004.h"
#include "diagramgen/gen00.h"

namespace genflow {

// G holds one current record and walks, all in the dictionary's orders:
//   first(), next()               every record of the schema (PDRECS)
//   first_on(l), next_on(l)       the records on level l, on from the current one
//   level(), put_level(l)         the current record's level (PDRWORK)
//   self(), mark(), go(mark)      a token that tells the current record apart (for
//                                 owner_is and member_is); remember it and return
//   to_first(), to_next()         the sets it is the member of (PDRTO), to_again()
//                                 from the first once more, to_count() their number
//   to_cut(), put_to_cut(v)       the current one's cut mark (PDSWORK)
//   owner_level(), owner_is(s)    finds its owner: the owner's level; that owner is s
//   from_first(), from_next()     the sets it owns (PDRFROM), from_cut() the mark
//   find_member()                 finds the current owned set's member: then
//   member_level(), put_member_level(l), member_is(s)
//   sets_any()                    the schema has sets (PDSETS); then
//   cut_first(), cut_next()       those with the cut mark, uncut() clears it
//   find_set_member()             finds the current set's member (as find_member),
//                                 member_open() it is the member of an uncut set.

// Roots to level 1, every other record 0; true when some record became a root.
template <class G> bool mark_roots(G& g) {
    bool any = false;
    for (bool at = g.first(); at; at = g.next()) {
        const bool root = !g.to_first();
        g.put_level(root ? 1 : 0);
        any = any || root;
    }
    // Members whose every incoming set is cut are roots too.
    if (g.sets_any()) {
        for (bool at = g.cut_first(); at; at = g.cut_next()) {
            g.find_set_member();
            if (!g.member_open()) {
                g.put_member_level(1);
                any = true;
            }
        }
    }
    return any;
}

// Pushes level + 1 from every record on level; true when a member got a level.
template <class G> bool propagate(G& g, std::int16_t level) {
    const std::int16_t next = static_cast<std::int16_t>(level + 1);
    bool pushed = false;
    for (bool at = g.first_on(level); at; at = g.next_on(level)) {
        const auto self = g.self();
        for (bool s = g.from_first(); s; s = g.from_next()) {
            if (g.from_cut() != 1) {
                g.find_member();
                if (!g.member_is(self)) {
                    g.put_member_level(next);
                    pushed = true;
                }
            }
        }
    }
    return pushed;
}

// Some record is on level 0.
template <class G> bool unreached(G& g) {
    return g.first_on(0);
}

// Clears the cut mark of every set of the schema.
template <class G> void uncut_all(G& g) {
    if (!g.sets_any()) return;
    for (bool at = g.cut_first(); at; at = g.cut_next())
        g.uncut();
}

// Cuts the first uncut set into a record above the gap whose owner lies above the
// gap and is another record. Such a set exists whenever the pushes ran past the
// record count: the record pushed to the last level got it over one.
template <class G> bool cut_from_above(G& g, std::int16_t gap) {
    for (bool at = g.first(); at; at = g.next()) {
        if (g.level() <= gap) continue;
        const auto self = g.self();
        for (bool s = g.to_first(); s; s = g.to_next()) {
            if (g.to_cut() != 1) {
                const std::int16_t level = g.owner_level();
                if (level > gap && !g.owner_is(self)) {
                    g.put_to_cut(1);
                    return true;
                }
            }
        }
    }
    return false;
}

template <class G> GENBREAK break_cycle(G& g, std::int16_t n, GENRULES rules) {
    const bool sound = rules == GENRULES::Sound;
    DS_WRITEAT(12, 25, DS_ATTR[11], "Cycle detected - eliminating... ");

    // The gap: the largest level below n that holds no record. Level 1 holds the
    // roots, so the count of records keeps it above 0.
    std::int16_t gap = static_cast<std::int16_t>(n - 1);
    while (gap > 0 && g.first_on(gap))
        --gap;

    // The entry record: above the gap, the member of two sets or more, owner of one
    // or more, with owners both below and above the gap.
    bool entry = false;
    for (bool at = g.first(); at && !entry;) {
        if (g.level() > gap) {
            g.to_first();
            if (g.to_count() >= 2 && g.from_first()) {
                bool below = false, above = false;
                for (bool s = g.to_again(); s; s = g.to_next()) {
                    const bool cut = g.to_cut() == 1;
                    const std::int16_t level = g.owner_level();
                    if (level < gap && (!sound || level >= 1)) below = true;
                    if (level > gap && (!sound || !cut)) above = true;
                }
                entry = below && above;
            }
        }
        if (!entry) at = g.next();
    }

    if (entry) {
        // Cuts its first incoming set that is neither cut nor from below the gap.
        for (bool s = g.to_first(); s; s = g.to_next()) {
            const bool cut = g.to_cut() == 1;
            if (!cut && g.owner_level() >= gap) {
                g.put_to_cut(1);
                return GENBREAK::Cut;
            }
        }
        if (!sound) return GENBREAK::PastEnd;
    } else if (!sound) {
        return GENBREAK::NoEntry;
    }
    return cut_from_above(g, gap) ? GENBREAK::Cut : GENBREAK::NoEntry;
}

// Moves every record on levels n - 2 down to 1 that would gain by it to just above
// the nearest record it is linked with (members, and owners over cut sets).
template <class G> void compact(G& g, std::int16_t n) {
    for (std::int16_t level = static_cast<std::int16_t>(n - 2); level >= 1; --level) {
        for (bool at = g.first_on(level); at; at = g.next_on(level)) {
            std::int16_t nearest = n;
            bool linked = false;
            for (bool s = g.from_first(); s; s = g.from_next()) {
                linked = true;
                g.find_member();
                const std::int16_t l = g.member_level();
                if (l < nearest && l != level) nearest = l;
            }
            for (bool s = g.to_first(); s; s = g.to_next()) {
                if (g.to_cut() == 1) {
                    linked = true;
                    const std::int16_t l = g.owner_level();
                    if (l < nearest && l != level) nearest = l;
                }
            }
            if (linked && level + 1 < nearest) g.put_level(static_cast<std::int16_t>(nearest - 1));
        }
    }
}

// True when every record holds the level that the pushes give it from the roots
// over the uncut sets (0 when unreached) and no level is above n.
template <class G> bool settled(G& g, std::int16_t n) {
    for (bool at = g.first(); at; at = g.next()) {
        const std::int16_t level = g.level();
        const auto self = g.self();
        bool uncut = false;
        std::int16_t highest = 0;
        for (bool s = g.to_first(); s; s = g.to_next()) {
            if (g.to_cut() != 1) {
                uncut = true;
                const std::int16_t l = g.owner_level();
                if (l > highest && !g.owner_is(self)) highest = l;
            }
        }
        const std::int16_t want = !uncut        ? 1
                                  : highest > 0 ? static_cast<std::int16_t>(highest + 1)
                                                : 0;
        if (level != want || level > n) return false;
    }
    return true;
}

// Cuts every incoming set of the unreached record that is the member of the fewest
// sets (the first of those). Some record must be on level 0.
template <class G> void free_unreached(G& g) {
    std::int16_t fewest = 32767;
    typename G::Mark chosen{};
    for (bool at = g.first_on(0); at; at = g.next_on(0)) {
        g.to_first();
        const std::int16_t c = g.to_count();
        if (c < fewest) {
            fewest = c;
            chosen = g.mark();
        }
    }
    g.go(chosen);
    for (bool s = g.to_first(); s; s = g.to_next())
        g.put_to_cut(1);
}

} // namespace genflow
