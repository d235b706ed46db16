// gen00flow: the order of vorel2's levelling steps, the choice of the widest level
// and the splitting of a level, written once over either way to reach the schema's graph: the
// dictionary's work items (gen00) or the in-memory copy (gen00mem, gen01bmem).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "diagramgen/gen00.h"
#include "diagramgen/gen00steps.h"

namespace genflow {

// G is the graph of gen00steps.h with count(), the member count of PDRECS.

// One levelling pass; false when the rules as written failed.
template <class G> bool assign_levels(G& g, std::int16_t& levels, GENRULES rules) {
    const int records = g.count();
    if (!mark_roots(g)) return true;
    int level = 1;
    for (;;) {
        if (propagate(g, static_cast<std::int16_t>(level))) {
            ++level;
            if (level > records) {
                GENBREAK cut = break_cycle(g, static_cast<std::int16_t>(level), rules);
                if (cut != GENBREAK::Cut && rules == GENRULES::AsWritten) return false;
                level = 1;
                if (rules == GENRULES::Sound) mark_roots(g);
            }
        } else {
            levels = static_cast<std::int16_t>(level);
            if (rules == GENRULES::AsWritten && !settled(g, levels)) return false;
            compact(g, levels);
            return true;
        }
    }
}

// Complete levelling by one rule set: passes until no record is left unreached.
template <class G> bool levels_by(G& g, std::int16_t& levels, GENRULES rules) {
    if (!assign_levels(g, levels, rules)) return false;
    while (unreached(g)) {
        free_unreached(g);
        if (!assign_levels(g, levels, rules)) return false;
    }
    return true;
}

// The rules as written; when they fail, the cut marks cleared and the sound rules.
template <class G> void levels(G& g, std::int16_t& levels) {
    const std::int16_t before = levels;
    if (levels_by(g, levels, GENRULES::AsWritten)) return;
    uncut_all(g);
    levels = before;
    levels_by(g, levels, GENRULES::Sound);
}

// The widest of levels 1 to levels, count(l) records each (asked in that order); of
// equally wide levels the one nearest the middle, the first of those.
template <class Count>
void widest_level(std::int16_t levels, Count count, std::int16_t& level, std::int16_t& width) {
    std::int16_t most = 0;
    level = 0;
    const int middle = levels / 2;
    for (std::int16_t l = 1; l <= levels; ++l) {
        const std::int16_t c = count(l);
        if (c > most) {
            level = l;
            most = c;
        } else if (c == most && std::abs(middle - level) > std::abs(middle - l)) {
            level = l;
        }
    }
    width = most;
}

// Splits level (width records) by moving half of them to level + 1: operational
// masters first, then those that own the most sets more than they are members of.
// C walks the records on a level in PDRECS order: first_held(level) (the level must
// hold one), first_on(level), next_on(level), and on the record reached opmas(),
// balance() (owned minus membered sets) and put_level(to).
template <class C> void split_level(C& c, std::int16_t level, std::int16_t width) {
    const std::int16_t half = static_cast<std::int16_t>(width / 2);
    const std::int16_t below = static_cast<std::int16_t>(level + 1);
    std::int16_t moved = 0;
    int largest = -32767, smallest = 32767;

    // Operational masters go first; the others' balances give the range to walk.
    for (bool at = c.first_held(level); at && moved < half; at = c.next_on(level)) {
        if (c.opmas()) {
            c.put_level(below);
            ++moved;
        } else {
            const int d = c.balance();
            if (d > largest) largest = d;
            if (d < smallest) smallest = d;
        }
    }

    // Then the records that own the most sets more than they are members of.
    while (moved < half && largest >= smallest) {
        const std::int16_t before = moved;
        for (int d = largest; d >= smallest && moved < half; --d) {
            for (bool at = c.first_on(level); at && moved < half; at = c.next_on(level)) {
                if (c.balance() == d) {
                    c.put_level(below);
                    ++moved;
                }
            }
        }
        if (moved == before) break;
    }
}

} // namespace genflow
