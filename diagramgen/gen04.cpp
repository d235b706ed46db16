// gen04: insertion of one level's records into the column table (first and second
// pass). The distance and blocked tests read only columns of entries that exist.
#include "diagramgen/gen04.h"

#include "diagramgen/gen01b.h"

namespace {

// Column of entry p (from 1).
std::int16_t column(int p) {
    // No bounds check: callers must rule out an empty table and the positions before the first and
    // after the last entry.
    return GEN_COLS.entry[p - 1].column;
}

std::int32_t common(const GENKEY& a, const GENKEY& b, bool owners) {
    int i = GEN_FINDREC(a), j = GEN_FINDREC(b);
    if (i < 0 || j < 0) return 0;
    const RECENTRY& x = GEN_RECS->entry[i];
    const RECENTRY& y = GEN_RECS->entry[j];
    // Owner connections occupy slots 0 to owners - 1 and member connections the rest up to conns.
    // Pairs are counted, so a key held twice by both records adds 4.
    const int xfrom = owners ? 0 : x.owners, xto = owners ? x.owners : x.conns;
    const int yfrom = owners ? 0 : y.owners, yto = owners ? y.owners : y.conns;
    std::int32_t n = 0;
    for (int p = xfrom; p < xto; ++p) {
        // Without this test two blanked slots would match each other and count as a shared
        // connection.
        if (x.conn[p].empty()) continue;
        for (int q = yfrom; q < yto; ++q)
            if (y.conn[q] == x.conn[p]) ++n;
    }
    return n;
}

} // namespace

std::int32_t GEN_COMMONOWNERS(const GENKEY& a, const GENKEY& b) {
    return common(a, b, true);
}

std::int32_t GEN_COMMONMEMBERS(const GENKEY& a, const GENKEY& b) {
    return common(a, b, false);
}

// How far the nearest column available at p lies from the wish d, 0 if d itself fits. Between
// neighbours at 3 and 7, wish 5 gives 0, wish 3 gives 1 (column 4) and wish 9 gives 3 (column 6).
std::int32_t GEN_DISTANCE(int p, std::int16_t d) {
    const int n = GEN_COLS.count;
    if (n == 0) return 0;
    if (p == 1) return column(1) > d ? 0 : d - column(1) + 1;
    if (p == n + 1) return column(n) >= d ? column(n) - d + 1 : 0;
    if (column(p - 1) + 1 >= d) return column(p - 1) - d + 1;
    if (column(p) > d) return 0;
    return d - column(p) + 1;
}

bool GEN_BLOCKED(int p) {
    const int n = GEN_COLS.count;
    // Until the width is exceeded no position is blocked, because a missing gap can still be
    // opened by shifting columns. Afterwards a position needs a free column of its own.
    if (!GEN_RUN.widthexceeded || n == 0) return false;
    if (p == 1) return column(1) == 1;
    if (p == n + 1) return column(n) == GEN_RUN.gridwidth;
    return column(p - 1) + 1 == column(p);
}

// Scores the row as if the candidate stood at p: all neighbour pairs except the one it would
// separate, plus its ties to both new neighbours. With three entries and p = 2, pair 2-3 stays,
// pair 1-2 drops out, and entries 1 and 2 add their candidate scores. The next and cand fields
// must be current.
std::int32_t GEN_ADJACENCY(int p) {
    const int n = GEN_COLS.count;
    std::int32_t sum = 0;
    for (int i = 1; i <= p - 2; ++i)
        sum += GEN_COLS.entry[i - 1].ownersnext + GEN_COLS.entry[i - 1].membersnext;
    if (p > 1) sum += GEN_COLS.entry[p - 2].ownerscand + GEN_COLS.entry[p - 2].memberscand;
    if (p <= n) sum += GEN_COLS.entry[p - 1].ownerscand + GEN_COLS.entry[p - 1].memberscand;
    for (int i = p; i <= n - 1; ++i)
        sum += GEN_COLS.entry[i - 1].ownersnext + GEN_COLS.entry[i - 1].membersnext;
    return sum;
}

void GEN_SHIFTCOLUMNS(std::int16_t n) {
    for (int i = 0; i < GEN_COLS.count; ++i) {
        COLENTRY& c = GEN_COLS.entry[i];
        if (c.column >= n) {
            ++c.column;
            if (c.column >= GEN_RUN.gridwidth) GEN_RUN.widthexceeded = true;
        }
    }
}

std::int16_t GEN_CHOOSECOLUMN(int p, std::int16_t d) {
    const int n = GEN_COLS.count;
    auto open = [](std::int16_t c) {
        GEN_INSERTCOLUMN(c);
        GEN_SHIFTCOLUMNS(c);
    };
    if (p == 1) {
        // A wish of 0 means there is none, so the first record of an empty table then takes column
        // 1.
        if (n == 0) return d != 0 ? d : 1;
        if (d != 0 && column(1) > d) return d;
        if (column(1) != 1) return static_cast<std::int16_t>(column(1) - 1);
        open(column(1));
        return 1;
    }
    if (p == n + 1) {
        if (column(n) < d) return d;
        std::int16_t c = static_cast<std::int16_t>(column(n) + 1);
        if (c == GEN_RUN.gridwidth) GEN_RUN.widthexceeded = true;
        return c;
    }
    // Neighbours at 3 and 4 leave no room, so column 4 is opened and the right one moves to 5. The
    // tests below then see the gap, and any wish yields 4.
    if (column(p - 1) + 1 == column(p)) open(column(p));
    if (column(p - 1) >= d) return static_cast<std::int16_t>(column(p - 1) + 1);
    if (column(p) <= d) return static_cast<std::int16_t>(column(p) - 1);
    return d;
}

void GEN_INSERTAT(int p, const GENKEY& key, std::int16_t col) {
    // Copies from the end down so that no entry is overwritten before it has moved. p must lie
    // within 1 to count + 1.
    for (int i = GEN_COLS.count; i >= p; --i)
        GEN_COLS.entry[i] = GEN_COLS.entry[i - 1];
    COLENTRY& e = GEN_COLS.entry[p - 1];
    e = COLENTRY{};
    e.key = key;
    e.column = col;
    ++GEN_COLS.count;
}

int GEN_NEXTRECORD() {
    int best = -1;
    for (int i = 0; i < GEN_RECS->count; ++i) {
        const RECENTRY& e = GEN_RECS->entry[i];
        // Passing over placed and deferred records is what ends the loop in GEN_PLACERECORDS,
        // where each turn does one or the other.
        if (e.key.empty() || GEN_FINDCOL(e.key) >= 0 || GEN_LISTS.isdeferred(e.number)) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const RECENTRY& b = GEN_RECS->entry[best];
        // The heaviest record goes first, then the one with fewer connections; on a full tie the
        // earlier index stays.
        if (e.weight > b.weight || (e.weight == b.weight && e.conns < b.conns)) best = i;
    }
    return best;
}

int GEN_NEXTDEFERRED() {
    int best = -1;
    for (int i = 0; i < GEN_RECS->count; ++i) {
        const RECENTRY& e = GEN_RECS->entry[i];
        if (e.key.empty() || GEN_FINDCOL(e.key) >= 0) continue;
        if (best < 0 || e.conns < GEN_RECS->entry[best].conns) best = i;
    }
    return best;
}

void GEN_PLACERECORDS(GENDIRECTION direction) {
    // Entries placed at a deeper depth were scored while more connections were blanked, so the
    // neighbour scores are rebuilt from the present table.
    for (int i = 0; i + 1 < GEN_COLS.count; ++i) {
        COLENTRY& c = GEN_COLS.entry[i];
        const GENKEY& next = GEN_COLS.entry[i + 1].key;
        c.ownersnext = GEN_COMMONOWNERS(c.key, next);
        c.membersnext = GEN_COMMONMEMBERS(c.key, next);
    }
    for (;;) {
        const int r = GEN_NEXTRECORD();
        if (r < 0) return;
        const RECENTRY& cand = GEN_RECS->entry[r];
        const std::int16_t d = GEN_WISH(GEN_READENT(cand.number), direction);
        // Without a wished column, a record that has only owners or only members is left for the
        // second pass.
        if (d == 0 && (cand.owners == 0 || cand.owners == cand.conns)) {
            GEN_LISTS.deferredno[GEN_LISTS.deferred++] = cand.number;
            continue;
        }
        for (int i = 0; i < GEN_COLS.count; ++i) {
            COLENTRY& c = GEN_COLS.entry[i];
            c.ownerscand = GEN_COMMONOWNERS(c.key, cand.key);
            c.memberscand = GEN_COMMONMEMBERS(c.key, cand.key);
        }

        // Starting at 0 keeps blocked positions, which cost -1, from being chosen in the loop; if
        // all are blocked, position 1 remains.
        std::int32_t bestcost = 0, bestdistance = GEN_RUN.gridwidth;
        int p0 = 1;
        for (int p = 1; p <= GEN_COLS.count + 1; ++p) {
            const std::int32_t cost = GEN_BLOCKED(p) ? -1 : GEN_ADJACENCY(p);
            if (cost == bestcost) {
                if (d == 0) {
                    p0 = p;
                } else {
                    const std::int32_t distance = GEN_DISTANCE(p, d);
                    // The >= lets the later of two equally distant positions win, just as the last
                    // of equal cost wins when there is no wish.
                    if (bestdistance >= distance) {
                        p0 = p;
                        bestdistance = distance;
                    }
                }
            } else if (cost > bestcost) {
                bestcost = cost;
                p0 = p;
                // The distance must follow the new leader, or later ties would be measured against
                // a position already beaten.
                if (d != 0) bestdistance = GEN_DISTANCE(p, d);
            }
        }

        const int before = GEN_COLS.count;
        const std::int16_t col = GEN_CHOOSECOLUMN(p0, d);
        GEN_INSERTAT(p0, cand.key, col);
        COLENTRY& added = GEN_COLS.entry[p0 - 1];
        if (before > 0 && p0 <= before) { // it has a next entry
            // GEN_INSERTAT moved the following entry to index p0 along with its scores against the
            // candidate, so these serve as the new pair's scores without recounting.
            added.ownersnext = GEN_COLS.entry[p0].ownerscand;
            added.membersnext = GEN_COLS.entry[p0].memberscand;
        }
        if (p0 > 1) { // the previous entry's next is now the new one
            COLENTRY& prev = GEN_COLS.entry[p0 - 2];
            prev.ownersnext = prev.ownerscand;
            prev.membersnext = prev.memberscand;
        }
    }
}

void GEN_PLACEDEFERRED(GENDIRECTION direction) {
    // Appends in list order, so placedno must run from left to right for the position tests to
    // hold. The neighbour scores stay zero, as this pass never calls GEN_ADJACENCY.
    for (int i = 0; i < GEN_LISTS.placed; ++i) {
        ENTREC e = GEN_READENT(GEN_LISTS.placedno[i]);
        GEN_INSERTAT(GEN_COLS.count + 1, e.key, e.column);
    }
    for (;;) {
        const int r = GEN_NEXTDEFERRED();
        if (r < 0) return;
        const RECENTRY& cand = GEN_RECS->entry[r];
        const std::int16_t d = GEN_WISH(GEN_READENT(cand.number), direction);
        int p0 = 1;
        std::int32_t bestdistance = GEN_RUN.gridwidth;
        for (int p = 1; p <= GEN_COLS.count + 1; ++p) {
            if (GEN_BLOCKED(p)) continue;
            if (d == 0) {
                // With no wish the last unblocked position is taken.
                p0 = p;
            } else {
                const std::int32_t distance = GEN_DISTANCE(p, d);
                if (bestdistance >= distance) {
                    p0 = p;
                    bestdistance = distance;
                }
            }
        }
        const std::int16_t col = GEN_CHOOSECOLUMN(p0, d);
        GEN_INSERTAT(p0, cand.key, col);
    }
}
