// gen03: placement passes and graph reduction of vorel2. LEVELP.DM carries each
// level's placed and deferred lists from the first pass to the second.
#include "diagramgen/gen03.h"

#include <vector>

#include "diagramgen/gen01b.h"
#include "diagramgen/gen02.h"
#include "diagramgen/gen04.h"

// Holds one record per level, at index level - 1. GEN03_INIT must name it before GEN_PLACECOLUMNS
// empties it and starts the first pass.
plat::rtl::TypedFile GEN_LEVELPFILE(GEN_LEVELPSIZE);

namespace {

// The group of the first phase's widest level: its final levels and their number.
struct GROUP {
    // With these defaults lowest equals highest, so GEN_SPLITGROUP returns at once until
    // GEN_SETGROUP has been called.
    std::int16_t lowest = 0, highest = 0, n = 1;
} group;

// Empties every occurrence of key among the connections of all entries.
bool empty_everywhere(const GENKEY& key) {
    // Slots are blanked in place rather than removed, so conns and the owners/members boundary of
    // each entry stay valid.
    bool any = false;
    for (int i = 0; i < GEN_RECS->count; ++i) {
        RECENTRY& e = GEN_RECS->entry[i];
        for (int j = 0; j < e.conns; ++j)
            if (e.conn[j] == key) {
                e.conn[j].clear();
                any = true;
            }
    }
    return any;
}

int occurrences(const RECENTRY& e, const GENKEY& key) {
    int n = 0;
    for (int j = 0; j < e.conns; ++j)
        if (e.conn[j] == key) ++n;
    return n;
}

// The group split's re-spread of an overflowed level: order kept, strictly rising
// columns within 1..limit, the rightmost at limit, the others moved left only as far
// as they collide.
void respread(const std::vector<int>& at, std::int16_t limit) {
    // Works from the right. With limit 5, columns 3, 5, 6, 7 become 2, 3, 4, 5. The list must be
    // in left-to-right order.
    std::int16_t next = static_cast<std::int16_t>(limit + 1);
    for (int k = static_cast<int>(at.size()) - 1; k >= 0; --k) {
        std::int16_t& c = GEN_COLS.entry[at[k]].column;
        if (c >= next) c = static_cast<std::int16_t>(next - 1);
        next = c;
    }
    if (next >= 1) return;
    // More records than columns: they stay apart from column 1 on.
    std::int16_t prev = 0;
    // With limit 2, columns 1, 2, 3 were pushed to 0, 1, 2 above; this loop turns them into 1, 2,
    // 3, past the limit but distinct.
    for (int i : at) {
        std::int16_t& c = GEN_COLS.entry[i].column;
        if (c <= prev) c = static_cast<std::int16_t>(prev + 1);
        prev = c;
    }
}

} // namespace

void GEN03_INIT() {
    GEN_LEVELPFILE.assign("LEVELP.DM");
}

void GEN_READLEVELP(std::int16_t level) {
    std::array<std::uint8_t, GEN_LEVELPSIZE> rec{};
    GEN_LEVELPFILE.seek(static_cast<std::uint32_t>(level - 1));
    GEN_LEVELPFILE.read(rec);
    GEN_LISTS.load(rec);
}

void GEN_WRITELEVELP(std::int16_t level) {
    std::array<std::uint8_t, GEN_LEVELPSIZE> rec{};
    // Levels are written out of order: records not written yet are zeros.
    for (std::uint32_t size = GEN_LEVELPFILE.size(); size + 1 < static_cast<std::uint32_t>(level);
         ++size) {
        GEN_LEVELPFILE.seek(size);
        GEN_LEVELPFILE.write(rec);
    }
    GEN_LISTS.store(rec);
    GEN_LEVELPFILE.seek(static_cast<std::uint32_t>(level - 1));
    GEN_LEVELPFILE.write(rec);
}

// --- reduction ------------------------------------------------------------------------

void GEN_COUNTREFS() {
    // The old count is added to accrefs before the recount, so accrefs lags one call behind: a key
    // counted 3 at one depth and 2 at the next has gained 3 after the second call, and 5 only
    // after a third.
    for (int c = 0; c < GEN_CONNS.count; ++c) {
        CONNENTRY& e = GEN_CONNS.entry[c];
        e.accrefs += e.refs;
        e.refs = 0;
    }
    for (int i = 0; i < GEN_RECS->count; ++i) {
        const RECENTRY& e = GEN_RECS->entry[i];
        // A pruned record keeps its connection slots but no longer counts, which is how pruning at
        // one depth can lower the counts at the next.
        if (e.key.empty()) continue;
        for (int j = 0; j < e.conns; ++j) {
            if (e.conn[j].empty()) continue;
            int c = GEN_FINDCONN(e.conn[j]);
            if (c >= 0) ++GEN_CONNS.entry[c].refs;
        }
    }
}

// Relies on the counts of the last GEN_COUNTREFS and does not update them while emptying. A key
// used once links nothing, so it goes at once.
bool GEN_PRUNECONNS() {
    bool changed = false;
    for (int c = 0; c < GEN_CONNS.count; ++c)
        if (GEN_CONNS.entry[c].refs == 1 && empty_everywhere(GEN_CONNS.entry[c].key))
            changed = true;
    for (int c = 0; c < GEN_CONNS.count; ++c) {
        const CONNENTRY& e = GEN_CONNS.entry[c];
        // Two uses normally join two records and are kept. They are dropped only when a single
        // entry holds the key exactly twice, as such a key ties that record to itself.
        if (e.refs != 2) continue;
        bool twice = false;
        for (int i = 0; i < GEN_RECS->count && !twice; ++i)
            twice = occurrences(GEN_RECS->entry[i], e.key) == 2;
        if (twice && empty_everywhere(e.key)) changed = true;
    }
    return changed;
}

bool GEN_PRUNERECORDS() {
    bool changed = false;
    for (int i = 0; i < GEN_RECS->count; ++i) {
        RECENTRY& e = GEN_RECS->entry[i];
        if (e.key.empty()) continue;
        int live = 0;
        for (int j = 0; j < e.conns; ++j)
            if (!e.conn[j].empty()) ++live;
        // Counts the slots GEN_PRUNECONNS has just blanked as gone, so it must run second. Only
        // the key is cleared; the counting, weighing and choosing loops skip an entry with an
        // empty key.
        if (live <= 1) {
            e.key.clear();
            changed = true;
        }
    }
    return changed;
}

// A record's weight is the sum of accrefs over its non-empty connections, a key held twice
// counting twice. It depends on the current pruning, so it is recomputed whenever the table
// changes before a placement.
void GEN_WEIGHTS() {
    for (int i = 0; i < GEN_RECS->count; ++i)
        GEN_RECS->entry[i].weight = 0;
    for (int i = 0; i < GEN_RECS->count; ++i) {
        RECENTRY& e = GEN_RECS->entry[i];
        if (e.key.empty()) continue;
        for (int j = 0; j < e.conns; ++j) {
            if (e.conn[j].empty()) continue;
            int c = GEN_FINDCONN(e.conn[j]);
            if (c >= 0) e.weight += GEN_CONNS.entry[c].accrefs;
        }
    }
}

// --- one level ---------------------------------------------------------------------------

void GEN_PLACELEVEL(std::int16_t depth, GENDIRECTION direction, bool isgroup) {
    GEN_COUNTREFS();
    GEN_WEIGHTS();
    // The table is saved before pruning, so each depth can restore exactly what it started with.
    GEN_SPILL(depth);
    // Two separate calls, not one || expression, so that the record prune runs even when the
    // connection prune has already reported a change.
    const bool pruned = GEN_PRUNECONNS();
    const bool removed = GEN_PRUNERECORDS();
    if (pruned || removed) {
        // Recursion goes deeper only after something was emptied, so it ends. If depth 1 prunes
        // and depth 2 finds nothing to prune, depth 2 places the core; depth 1 then reloads
        // LEVEL.001 and places the remaining records around it, since GEN_NEXTRECORD passes over
        // those already in the column table.
        GEN_PLACELEVEL(static_cast<std::int16_t>(depth + 1), direction, isgroup);
        GEN_RELOAD(depth);
        GEN_WEIGHTS();
        GEN_PLACERECORDS(direction);
    } else {
        GEN_WEIGHTS();
        GEN_PLACERECORDS(direction);
        // Nothing was pruned, so the table is unchanged apart from the weights; the reload still
        // matters because it removes this depth's spill file.
        GEN_RELOAD(depth);
    }
    if (depth == 1) {
        // The full table of depth 1 is back by now, so the split can look up the number of each
        // placed record. It changes columns and therefore precedes the storing.
        if (isgroup) GEN_SPLITGROUP();
        GEN_STORECOLUMNS(true);
    }
}

void GEN_SETGROUP(std::int16_t lowest, std::int16_t highest) {
    group.lowest = lowest;
    group.highest = highest;
    group.n = static_cast<std::int16_t>(highest - lowest + 1);
}

void GEN_SPLITGROUP() {
    if (group.lowest >= group.highest) return;
    // GEN_LISTS doubles as the buffer of GEN_WRITELEVELP, so the group's own lists are set aside
    // here and put back at the end.
    const LEVELPREC kept = GEN_LISTS;
    const std::int16_t n = group.n;
    // The caller has multiplied the grid width by n, so dividing gives the width of one level: 24
    // for three levels gives 8.
    const std::int16_t limit = static_cast<std::int16_t>(GEN_RUN.gridwidth / n);

    std::vector<std::int16_t> number(GEN_COLS.count), level(GEN_COLS.count);
    for (int i = 0; i < GEN_COLS.count; ++i) {
        COLENTRY& c = GEN_COLS.entry[i];
        // Scales the wide column down and keeps the order, but neighbours may now coincide: with n
        // = 3, columns 4 and 5 both become 1, and column 2 becomes 0 and is raised to 1.
        c.column = static_cast<std::int16_t>(c.column / n);
        if (c.column == 0) c.column = 1;
        int r = GEN_FINDREC(c.key);
        number[i] = r >= 0 ? GEN_RECS->entry[r].number : 0;
        level[i] = number[i] ? GEN_READENT(number[i]).level : 0;
    }

    for (std::int16_t l = group.lowest; l <= group.highest; ++l) {
        GEN_LISTS.clearplaced();
        GEN_LISTS.cleardeferred();
        std::vector<int> at;
        for (int i = 0; i < GEN_COLS.count; ++i)
            if (level[i] == l) at.push_back(i);
        if (!at.empty()) {
            bool overflow = false;
            std::size_t cur = 0;
            std::int16_t c = GEN_COLS.entry[at[0]].column;
            GEN_LISTS.placedno[GEN_LISTS.placed++] = number[at[0]];
            while (cur + 1 < at.size()) {
                if (GEN_COLS.entry[at[cur + 1]].column == c) {
                    // The whole run sharing column c moves right together, and later turns spread
                    // it further. Columns 2, 2, 2, 3 become 2, 3, 3, 3, then 2, 3, 4, 4, then 2,
                    // 3, 4, 5. With limit 4 the last move sets overflow, and respread makes them
                    // 1, 2, 3, 4.
                    for (std::size_t k = cur + 1;
                         k < at.size() && GEN_COLS.entry[at[k]].column == c; ++k)
                        GEN_COLS.entry[at[k]].column = static_cast<std::int16_t>(c + 1);
                    if (limit < c + 1) overflow = true;
                }
                ++cur;
                c = GEN_COLS.entry[at[cur]].column;
                GEN_LISTS.placedno[GEN_LISTS.placed++] = number[at[cur]];
            }
            if (overflow) respread(at, limit);
        }
        for (int k = 0; k < kept.deferred; ++k)
            if (GEN_READENT(kept.deferredno[k]).level == l)
                GEN_LISTS.deferredno[GEN_LISTS.deferred++] = kept.deferredno[k];
        GEN_WRITELEVELP(l);
    }
    GEN_LISTS = kept;
}

void GEN_SECONDPASS(GENDIRECTION direction) {
    GEN_PLACEDEFERRED(direction);
    GEN_STORECOLUMNS(false);
}

// --- the whole placement -----------------------------------------------------------------

void GEN_PLACECOLUMNS() {
    GEN_LEVELPFILE.rewrite();
    std::int16_t lowest = 0, highest = 0;
    GEN_LOADGROUP(GEN_RUN.widest1, lowest, highest);
    GEN_SETGROUP(lowest, highest);
    const std::int16_t n = group.n;
    // The group's levels are first placed side by side as one level n grids wide; the width is set
    // back once they have been split.
    GEN_RUN.gridwidth = static_cast<std::int16_t>(n * GEN_RUN.gridwidth);
    const bool upward = GEN_RUN.levels1 / 2 <= GEN_RUN.widest1;

    GEN_PLACELEVEL(1, upward ? GENDIRECTION::FromOwners : GENDIRECTION::FromMembers, true);
    // GEN_SPLITGROUP writes the records of a group of several levels, but returns early for a
    // single one, which is written here.
    if (n == 1) GEN_WRITELEVELP(lowest);
    GEN_RUN.gridwidth = static_cast<std::int16_t>(GEN_RUN.gridwidth / n);

    auto upper = [&](int k) { return lowest - k > 0; };
    auto lower = [&](int k) { return highest + k <= GEN_RUN.levels2; };
    auto first = [](std::int16_t level, GENDIRECTION direction) {
        GEN_LOADLEVEL(level);
        GEN_PLACELEVEL(1, direction, false);
        GEN_WRITELEVELP(level);
    };
    auto second = [](std::int16_t level, GENDIRECTION direction) {
        GEN_READLEVELP(level);
        GEN_LOADDEFERRED();
        GEN_SECONDPASS(direction);
    };
    // The halves of one step, in the order of the first direction.
    auto step = [&](int k, auto&& place) {
        const auto up = static_cast<std::int16_t>(lowest - k);
        const auto down = static_cast<std::int16_t>(highest + k);
        if (upward) {
            if (upper(k)) place(up, GENDIRECTION::FromMembers);
            if (lower(k)) place(down, GENDIRECTION::FromOwners);
        } else {
            if (lower(k)) place(down, GENDIRECTION::FromOwners);
            if (upper(k)) place(up, GENDIRECTION::FromMembers);
        }
    };

    int last = 0;
    // Runs until both sides are used up, step skipping the side that ended first. With group 2 to
    // 3 and six levels, k = 1 takes levels 1 and 4, k = 2 takes 5 and k = 3 takes 6; the second
    // pass then goes from k = 3 back to 1 and finishes with the group.
    for (int k = 1; upper(k) || lower(k); ++k) {
        step(k, first);
        last = k;
    }
    for (int k = last; k >= 1; --k)
        step(k, second);
    for (std::int16_t l = lowest; l <= highest; ++l)
        second(l, GENDIRECTION::FromOwners);
}
