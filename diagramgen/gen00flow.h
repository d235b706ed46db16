// gen00flow: the order of vorel2's levelling steps and the choice of the widest
// level, written once over either way to reach the schema's graph: step by step on
// the dictionary's work items (gen00) or on the in-memory copy (gen00mem, gen01bmem).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "diagramgen/gen00.h"

namespace genflow {

// G gives the steps: count() (records of the schema), mark_roots(), propagate(level),
// break_cycle(n, rules), settled(n), compact(n), unreached() (some record on level
// 0), free_unreached() and uncut_all(), with the meanings of gen00.h.

// One levelling pass; false when the rules as written failed.
template <class G> bool assign_levels(G& g, std::int16_t& levels, GENRULES rules) {
    const int records = g.count();
    if (!g.mark_roots()) return true;
    int level = 1;
    for (;;) {
        if (g.propagate(static_cast<std::int16_t>(level))) {
            ++level;
            if (level > records) {
                GENBREAK cut = g.break_cycle(static_cast<std::int16_t>(level), rules);
                if (cut != GENBREAK::Cut && rules == GENRULES::AsWritten) return false;
                level = 1;
                if (rules == GENRULES::Sound) g.mark_roots();
            }
        } else {
            levels = static_cast<std::int16_t>(level);
            if (rules == GENRULES::AsWritten && !g.settled(levels)) return false;
            g.compact(levels);
            return true;
        }
    }
}

// Complete levelling by one rule set: passes until no record is left unreached.
template <class G> bool levels_by(G& g, std::int16_t& levels, GENRULES rules) {
    if (!assign_levels(g, levels, rules)) return false;
    while (g.unreached()) {
        g.free_unreached();
        if (!assign_levels(g, levels, rules)) return false;
    }
    return true;
}

// The rules as written; when they fail, the cut marks cleared and the sound rules.
template <class G> void levels(G& g, std::int16_t& levels) {
    const std::int16_t before = levels;
    if (levels_by(g, levels, GENRULES::AsWritten)) return;
    g.uncut_all();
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

} // namespace genflow
