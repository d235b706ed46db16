// The placement units without a dictionary: ranges and wishes, record insertion
// into the column table (gen04), column opening in ENTFILE.DM, the reduction steps
// and the group split (gen03), and the spill files (gen02) byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "diagramgen/gen01a.h"
#include "diagramgen/gen01b.h"
#include "diagramgen/gen02.h"
#include "diagramgen/gen03.h"
#include "diagramgen/gen04.h"
#include "diagramgen/tests/gen_fixture.h"

namespace {

using gentest::w16;

// The length byte and five characters that gentest::key builds. Keep ref to five digits, since the
// copy has no bound of its own.
GENKEY k(int ref) {
    GENKEY key;
    std::string s = gentest::key(ref);
    std::copy(s.begin(), s.end(), key.b.begin());
    return key;
}

// A file that can't be opened gives an empty string, which is why the callers assert the size
// before cutting pieces out.
std::string bytes_of(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Loads no dictionary. A test fills the global tables and ENTFILE.DM by hand, calls one unit, and
// reads the result back from the same globals, so the helpers below mirror what the units expect
// to find.
class Place : public gentest::GenDb {
  protected:
    void SetUp() override {
        GenDb::SetUp();
        GEN_RECS = std::make_unique<RECTABLE>();
        GEN_CONNS = CONNTABLE{};
        GEN_COLS = COLTABLE{};
        GEN_LISTS = LEVELPREC{};
        // Has to follow GenDb::SetUp, which clears GEN_RUN. Twenty columns leave room in most
        // tests; those about the grid's edge set their own width.
        GEN_RUN.gridwidth = 20;
        GEN_RUN.widthexceeded = false;
    }
    // The files are closed before GenDb::TearDown leaves the work folder. The is_open tests are
    // needed because some tests never open them and others close them themselves.
    void TearDown() override {
        if (GEN_ENTFILE.is_open()) GEN_ENTFILE.close();
        if (GEN_LEVELPFILE.is_open()) GEN_LEVELPFILE.close();
        GEN_RECS.reset();
        GenDb::TearDown();
    }
    // ENTFILE.DM with records 1..n, record r keyed by reference r.
    void entfile(int n) {
        // Must come before ent, which reads a record back before changing it, and n must cover
        // each record that ent is given.
        GEN_ENTFILE.rewrite();
        GEN_RUN.recordcount = static_cast<std::int16_t>(n);
        for (int r = 1; r <= n; ++r) {
            ENTREC e;
            e.key = k(r);
            e.level = e.level1 = 1;
            GEN_WRITEENT(static_cast<std::int16_t>(r), e);
        }
    }
    // Key and level1 stay as entfile wrote them. Column 0 stands for not yet placed, and a range
    // with high 0 holds just its low value, or nothing when low is 0 too.
    void ent(int r, int level, int column, int olow = 0, int ohigh = 0, int mlow = 0,
             int mhigh = 0) {
        ENTREC e = GEN_READENT(static_cast<std::int16_t>(r));
        e.level = static_cast<std::int16_t>(level);
        e.column = static_cast<std::int16_t>(column);
        e.olow = static_cast<std::int16_t>(olow);
        e.ohigh = static_cast<std::int16_t>(ohigh);
        e.mlow = static_cast<std::int16_t>(mlow);
        e.mhigh = static_cast<std::int16_t>(mhigh);
        GEN_WRITEENT(static_cast<std::int16_t>(r), e);
    }
    // A record-table entry for record r with its owners and members.
    void rec(int r, std::vector<int> owners, std::vector<int> members) {
        // Appends to the table. Owners go first in conn and e.owners marks where members begin:
        // owners {9, 9} and member {5} give conns 3 and owners 2, with the member at conn[2].
        RECENTRY& e = GEN_RECS->entry[GEN_RECS->count++];
        e.key = k(r);
        e.number = static_cast<std::int16_t>(r);
        e.conns = 0;
        for (int o : owners)
            e.conn[e.conns++] = k(o);
        e.owners = e.conns;
        for (int m : members)
            e.conn[e.conns++] = k(m);
    }
    // Positions count from 1, so count + 1 appends. Call it from left to right, since nothing here
    // sorts the columns.
    void col(int r, int column) {
        GEN_INSERTAT(GEN_COLS.count + 1, k(r), static_cast<std::int16_t>(column));
    }
    std::vector<int> columns() const {
        std::vector<int> out;
        for (int i = 0; i < GEN_COLS.count; ++i)
            out.push_back(GEN_COLS.entry[i].column);
        return out;
    }
    // Record references from left to right. The length byte is skipped, and stoi passes over the
    // blanks before the digits.
    std::vector<int> order() const {
        std::vector<int> out;
        for (int i = 0; i < GEN_COLS.count; ++i) {
            const GENKEY& key = GEN_COLS.entry[i].key;
            out.push_back(std::stoi(std::string(key.b.begin() + 1, key.b.end())));
        }
        return out;
    }
};

TEST(Range, GrowsAndHasAMidpoint) {
    std::int16_t low = 0, high = 0;
    GEN_EXTENDRANGE(low, high, 5);
    EXPECT_EQ(low, 5);
    // One value seen so far: high stays 0, and the midpoint is that value instead of 5 / 2.
    EXPECT_EQ(high, 0);
    EXPECT_EQ(GEN_MIDPOINT(low, high), 5);
    GEN_EXTENDRANGE(low, high, 5);
    EXPECT_EQ(high, 0);
    // A smaller value becomes low and the old low moves up to high, turning (5, 0) into (3, 5).
    GEN_EXTENDRANGE(low, high, 3);
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 5);
    GEN_EXTENDRANGE(low, high, 8);
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 8);
    // (3 + 8) / 2 is 5.5, rounded down.
    EXPECT_EQ(GEN_MIDPOINT(low, high), 5);
}

TEST(Range, WishTakesTheDirectionsRangeFirst) {
    ENTREC e;
    e.olow = 4;
    e.mlow = 10;
    e.mhigh = 13;
    EXPECT_EQ(GEN_WISH(e, GENDIRECTION::FromOwners), 4);
    // (10 + 13) / 2 rounds down to 11; the owners' 4 is ignored while the members' range holds
    // something.
    EXPECT_EQ(GEN_WISH(e, GENDIRECTION::FromMembers), 11);
    e.mlow = e.mhigh = 0;
    // The members' range is empty now, so the owners' range steps in.
    EXPECT_EQ(GEN_WISH(e, GENDIRECTION::FromMembers), 4);
    e.olow = 0;
    // Both ranges are empty: 0 means no wish.
    EXPECT_EQ(GEN_WISH(e, GENDIRECTION::FromMembers), 0);
}

TEST_F(Place, FirstRecordTakesItsWishOrIsDeferred) {
    entfile(4);
    ent(1, 1, 0, 7); // owners' range (7, 0): wish 7
    rec(1, {3}, {});
    GEN_PLACERECORDS(GENDIRECTION::FromOwners);
    EXPECT_EQ(columns(), (std::vector<int>{7}));

    // No wish, connections on one side only: deferred.
    GEN_RECS->count = 0;
    // Resetting the counts is enough to empty the tables; old entries stay behind them. Record 2
    // is thus again the first on its level.
    GEN_COLS.count = 0;
    rec(2, {3, 4}, {});
    GEN_PLACERECORDS(GENDIRECTION::FromOwners);
    EXPECT_EQ(GEN_COLS.count, 0);
    EXPECT_EQ(GEN_LISTS.deferred, 1);
    // The list holds record numbers, not keys.
    EXPECT_EQ(GEN_LISTS.deferredno[0], 2);

    // No wish, connections on both sides: column 1.
    GEN_RECS->count = 0;
    // Drops the deferral of the previous case. The column table needs no reset, because that case
    // placed nothing.
    GEN_LISTS.cleardeferred();
    rec(2, {3}, {4});
    GEN_PLACERECORDS(GENDIRECTION::FromOwners);
    EXPECT_EQ(columns(), (std::vector<int>{1}));
}

TEST_F(Place, InsertBeforeColumnOneOpensItForTheWholeDiagram) {
    entfile(4);
    ent(2, 1, 1); // the table's first entry
    ent(3, 2, 1, 0, 0, 5, 0);
    ent(4, 3, 2, 1, 2);
    col(2, 1);
    // Position 1 lies before the first entry, which already stands in column 1. There is no column
    // 0 to use, so everything shifts right by one and the new record gets column 1.
    EXPECT_EQ(GEN_CHOOSECOLUMN(1, 0), 1);
    EXPECT_EQ(columns(), (std::vector<int>{2}));
    EXPECT_EQ(GEN_READENT(2).column, 2);
    EXPECT_EQ(GEN_READENT(3).column, 2);
    // Ranges hold column numbers and must move with the columns, or later wishes would point one
    // too far left.
    EXPECT_EQ(GEN_READENT(3).mlow, 6);
    EXPECT_EQ(GEN_READENT(4).column, 3);
    EXPECT_EQ(GEN_READENT(4).olow, 2);
    EXPECT_EQ(GEN_READENT(4).ohigh, 3);
    // Record 1 has no column yet, and the shift must leave that 0 alone.
    EXPECT_EQ(GEN_READENT(1).column, 0);
}

TEST_F(Place, BetweenAdjacentColumnsOpensOneWhateverTheWish) {
    // No wish, one left of the gap, one at it, and one beyond the grid of 20: the answer has to be
    // the same for all four.
    for (int wish : {0, 1, 5, 30}) {
        SCOPED_TRACE(wish);
        entfile(5);
        ent(1, 1, 4);
        ent(2, 1, 5);
        ent(3, 2, 5);
        ent(4, 2, 9);
        ent(5, 3, 3);
        GEN_COLS.count = 0;
        col(1, 4);
        col(2, 5);
        // Columns 4 and 5 leave nothing between them, so a new column 5 is opened and whatever
        // stood at 5 or beyond moves right, on other levels too: record 3 goes from 5 to 6, record
        // 4 from 9 to 10, while record 5 stays at 3.
        EXPECT_EQ(GEN_CHOOSECOLUMN(2, static_cast<std::int16_t>(wish)), 5);
        EXPECT_EQ(columns(), (std::vector<int>{4, 6}));
        EXPECT_EQ(GEN_READENT(1).column, 4);
        EXPECT_EQ(GEN_READENT(2).column, 6);
        EXPECT_EQ(GEN_READENT(3).column, 6);
        EXPECT_EQ(GEN_READENT(4).column, 10);
        EXPECT_EQ(GEN_READENT(5).column, 3);
        GEN_ENTFILE.close();
    }
}

TEST_F(Place, InsertColumnShiftsEveryLevelAndRange) {
    entfile(3);
    ent(1, 1, 3, 2, 4);
    ent(2, 2, 2, 0, 0, 3, 0);
    ent(3, 3, 7);
    // Values of 3 and more rise by one, range ends included: record 1's owners' range (2, 4)
    // becomes (2, 5). An empty high end stays 0.
    GEN_INSERTCOLUMN(3);
    EXPECT_EQ(GEN_READENT(1).column, 4);
    EXPECT_EQ(GEN_READENT(1).olow, 2);
    EXPECT_EQ(GEN_READENT(1).ohigh, 5);
    EXPECT_EQ(GEN_READENT(2).column, 2);
    EXPECT_EQ(GEN_READENT(2).mlow, 4);
    EXPECT_EQ(GEN_READENT(2).mhigh, 0);
    EXPECT_EQ(GEN_READENT(3).column, 8);
    EXPECT_FALSE(GEN_RUN.widthexceeded);
    // Record 3 stands in column 8 by now. Opening column 8 pushes it to 9, past a grid of 8, and
    // the flag goes up.
    GEN_RUN.gridwidth = 8;
    GEN_INSERTCOLUMN(8);
    EXPECT_TRUE(GEN_RUN.widthexceeded);
}

TEST_F(Place, WithoutAWishATieGoesToTheLastPosition) {
    entfile(4);
    ent(1, 1, 2);
    ent(2, 1, 5);
    ent(3, 1, 8);
    rec(1, {}, {});
    rec(2, {}, {});
    rec(3, {}, {});
    col(1, 2);
    col(2, 5);
    col(3, 8);
    // Shares nothing with anyone, has owners and members elsewhere, no wish.
    rec(4, {40}, {41});
    // With nothing shared and no wish, the four positions tie. The last one wins, and the record
    // takes the column after 8.
    GEN_PLACERECORDS(GENDIRECTION::FromOwners);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(columns(), (std::vector<int>{2, 5, 8, 9}));
}

TEST_F(Place, WithAWishATieGoesToTheNearestThenTheLater) {
    // Columns 2, 6, 10 and wish 8: distances 7, 3, 0, 3 for positions 1 to 4.
    entfile(4);
    rec(1, {}, {});
    rec(2, {}, {});
    rec(3, {}, {});
    col(1, 2);
    col(2, 6);
    col(3, 10);
    // The distance runs to the nearest column a position can offer. Before 2 that is 1, 7 away
    // from 8; between 2 and 6 it is 5, 3 away; between 6 and 10 column 8 itself is free; after 10
    // it is 11, 3 away.
    EXPECT_EQ(GEN_DISTANCE(1, 8), 7);
    EXPECT_EQ(GEN_DISTANCE(2, 8), 3);
    EXPECT_EQ(GEN_DISTANCE(3, 8), 0);
    EXPECT_EQ(GEN_DISTANCE(4, 8), 3);
    ent(4, 1, 0, 8);
    rec(4, {40}, {41});
    GEN_PLACERECORDS(GENDIRECTION::FromOwners);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(columns(), (std::vector<int>{2, 6, 8, 10}));

    // Columns 5, 9 and wish 5: positions 1 and 2 are both 1 away; the later wins and
    // the record goes right of 5.
    GEN_RECS->count = 0;
    GEN_COLS.count = 0;
    rec(1, {}, {});
    rec(2, {}, {});
    col(1, 5);
    col(2, 9);
    // Position 1 could give column 4 and position 2 column 6, each 1 away from the wish of 5.
    EXPECT_EQ(GEN_DISTANCE(1, 5), 1);
    EXPECT_EQ(GEN_DISTANCE(2, 5), 1);
    ent(4, 1, 0, 5);
    rec(4, {40}, {41});
    GEN_PLACERECORDS(GENDIRECTION::FromOwners);
    EXPECT_EQ(order(), (std::vector<int>{1, 4, 2}));
    EXPECT_EQ(columns(), (std::vector<int>{5, 6, 9}));
}

TEST_F(Place, SharedOwnersOutweighTheWish) {
    // Record 4 shares owner 40 with record 1 and wishes for the right end: it goes
    // next to record 1 (the positions around it share one owner each).
    entfile(4);
    rec(1, {40}, {});
    rec(2, {}, {});
    rec(3, {}, {});
    col(1, 2);
    col(2, 6);
    col(3, 10);
    // The wish of 12 lies right of the last column, so by distance alone the record would go to
    // the end.
    ent(4, 1, 0, 12);
    rec(4, {40}, {41});
    GEN_PLACERECORDS(GENDIRECTION::FromOwners);
    // Before and after record 1 cost the same (1); the distance to 12 decides (11
    // before, 7 after), and between 2 and 6 the record takes 6 - 1.
    EXPECT_EQ(order(), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(columns(), (std::vector<int>{2, 5, 6, 10}));
    // ownersnext counts the owners an entry shares with its right neighbour: records 1 and 4 share
    // 40, records 4 and 2 share nothing.
    EXPECT_EQ(GEN_COLS.entry[0].ownersnext, 1);
    EXPECT_EQ(GEN_COLS.entry[1].ownersnext, 0);
}

TEST_F(Place, SecondPassGoesNearestItsWish) {
    entfile(4);
    ent(1, 1, 3);
    ent(2, 1, 6);
    ent(3, 1, 12);
    ent(4, 1, 0, 9);
    // The column table is left empty here. The second pass rebuilds it from the placed list and
    // the columns in ENTFILE.DM, while GEN_RECS holds the record still to be placed.
    GEN_LISTS.placed = 3;
    GEN_LISTS.placedno[0] = 1;
    GEN_LISTS.placedno[1] = 2;
    GEN_LISTS.placedno[2] = 3;
    rec(4, {40}, {});
    GEN_PLACEDEFERRED(GENDIRECTION::FromOwners);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 4, 3}));
    // The wish of 9 falls in the gap between 6 and 12, so no column has to be opened.
    EXPECT_EQ(columns(), (std::vector<int>{3, 6, 9, 12}));
}

TEST_F(Place, BlockedAndDistanceReadOnlyColumnsThatExist) {
    entfile(1);
    GEN_RUN.widthexceeded = true;
    // Stale entries past the count: column 1 first, then 7.
    GEN_COLS.entry[0].column = 1;
    GEN_COLS.entry[2].column = 7;
    // The table is empty, so the leftover column 1 in the first entry must not count as a
    // neighbour.
    EXPECT_FALSE(GEN_BLOCKED(1));
    EXPECT_EQ(GEN_DISTANCE(1, 5), 0);
    GEN_COLS.count = 0;
    col(1, 3);
    col(2, 6);
    // Appending after 6: the stale 7 behind the table does not block it.
    EXPECT_FALSE(GEN_BLOCKED(3));
    // Columns 1 and 2 are free before 3, and 4 and 5 are free between 3 and 6.
    EXPECT_FALSE(GEN_BLOCKED(1));
    EXPECT_FALSE(GEN_BLOCKED(2));
    GEN_COLS.entry[1].column = 4;
    // Neighbours 3 and 4 leave no column between them. The next two cases are the edges: nothing
    // before column 1, and nothing after the last column of the grid.
    EXPECT_TRUE(GEN_BLOCKED(2));
    GEN_COLS.entry[0].column = 1;
    EXPECT_TRUE(GEN_BLOCKED(1));
    GEN_COLS.entry[1].column = GEN_RUN.gridwidth;
    EXPECT_TRUE(GEN_BLOCKED(3));
}

TEST_F(Place, ReductionCountsPrunesAndWeighs) {
    // Records 1 and 2 list owner 9 twice each, record 1 also lists 8 (only it does),
    // record 3 lists 7 once.
    rec(1, {9, 9, 8}, {});
    rec(2, {9, 9}, {});
    rec(3, {7}, {});
    for (int r : {9, 8, 7}) {
        CONNENTRY& c = GEN_CONNS.entry[GEN_CONNS.count++];
        c.key = k(r);
        c.number = static_cast<std::int16_t>(r);
    }
    // Counts listings, not records: owner 9 is named twice by each of two records, which makes 4.
    GEN_COUNTREFS();
    EXPECT_EQ(GEN_CONNS.entry[0].refs, 4);
    EXPECT_EQ(GEN_CONNS.entry[1].refs, 1);
    GEN_WEIGHTS();
    EXPECT_EQ(GEN_RECS->entry[0].weight, 0); // nothing accumulated at depth 1
    // Keys 8 and 7 are each named by one record alone and tie it to nobody, so their connections
    // are emptied. The result true says that something changed.
    EXPECT_TRUE(GEN_PRUNECONNS());
    EXPECT_FALSE(GEN_RECS->entry[0].conn[0].empty());
    EXPECT_TRUE(GEN_RECS->entry[0].conn[2].empty());
    EXPECT_TRUE(GEN_RECS->entry[2].conn[0].empty());
    // Record 3 has lost its last connection, so its key is emptied too. Entries are emptied in
    // place, so the others keep their index.
    EXPECT_TRUE(GEN_PRUNERECORDS());
    EXPECT_FALSE(GEN_RECS->entry[0].key.empty());
    EXPECT_TRUE(GEN_RECS->entry[2].key.empty());
    GEN_COUNTREFS();
    EXPECT_EQ(GEN_CONNS.entry[0].accrefs, 4);
    GEN_WEIGHTS();
    // Record 1 still lists owner 9 twice, at 4 accumulated references each: 2 * 4 = 8. The emptied
    // connection adds nothing.
    EXPECT_EQ(GEN_RECS->entry[0].weight, 8);
    // Nothing is left to remove, and both steps say so by returning false.
    EXPECT_FALSE(GEN_PRUNECONNS());
    EXPECT_FALSE(GEN_PRUNERECORDS());
}

TEST_F(Place, AKeyListedTwiceByOneRecordIsPruned) {
    rec(1, {9, 9}, {5});
    rec(2, {5}, {});
    for (int r : {9, 5}) {
        CONNENTRY& c = GEN_CONNS.entry[GEN_CONNS.count++];
        c.key = k(r);
    }
    GEN_COUNTREFS();
    // Key 9 has two references, but both come from record 1, so it links no two records. Key 5
    // also has two, as a member of record 1 and an owner of record 2, and survives.
    EXPECT_TRUE(GEN_PRUNECONNS());
    EXPECT_TRUE(GEN_RECS->entry[0].conn[0].empty());
    EXPECT_TRUE(GEN_RECS->entry[0].conn[1].empty());
    EXPECT_FALSE(GEN_RECS->entry[0].conn[2].empty());
}

TEST_F(Place, GroupSplitSpreadsEachLevel) {
    // A group of two final levels (4 and 5), grid 2 x 4 = 8. Columns on the wide grid
    // 6 and 7 (level 4) both become 3: the second goes to 4. Level 5's 2, 3, 8, 8
    // become 1, 1, 4, 4 and then 1, 2, 4, 5: past the grid of 4, so it is spread
    // again to 1, 2, 3, 4. Record 7 was deferred on level 5.
    entfile(7);
    GEN_LEVELPFILE.rewrite();
    for (int r : {1, 2})
        ent(r, 4, 0);
    for (int r : {3, 4, 5, 6, 7})
        ent(r, 5, 0);
    for (int r = 1; r <= 6; ++r)
        rec(r, {}, {});
    // Entries of both levels share one table, ordered by their columns on the wide grid.
    col(3, 2);
    col(4, 3);
    col(1, 6);
    col(2, 7);
    col(5, 8);
    col(6, 9); // 9 div 2 = 4
    GEN_LISTS.deferred = 1;
    GEN_LISTS.deferredno[0] = 7;
    GEN_RUN.gridwidth = 8;
    GEN_SETGROUP(4, 5);
    GEN_SPLITGROUP();
    // In table order, for records 3, 4, 1, 2, 5 and 6. The columns fall back from 4 to 3 because
    // records 1 and 2 belong to level 4 and the others to level 5.
    EXPECT_EQ(columns(), (std::vector<int>{1, 2, 3, 4, 3, 4}));
    // The buffer is as it was; LEVELP.DM records 4 and 5 hold the lists.
    EXPECT_EQ(GEN_LISTS.deferred, 1);
    EXPECT_EQ(GEN_LISTS.placed, 0);
    // Reading a record overwrites GEN_LISTS, so the checks on the buffer have to come before this.
    GEN_READLEVELP(4);
    EXPECT_EQ(GEN_LISTS.placed, 2);
    EXPECT_EQ(GEN_LISTS.placedno[0], 1);
    EXPECT_EQ(GEN_LISTS.placedno[1], 2);
    EXPECT_EQ(GEN_LISTS.deferred, 0);
    GEN_READLEVELP(5);
    EXPECT_EQ(GEN_LISTS.placed, 4);
    EXPECT_EQ(GEN_LISTS.placedno[3], 6);
    EXPECT_EQ(GEN_LISTS.deferred, 1);
    EXPECT_EQ(GEN_LISTS.deferredno[0], 7);
    // Records 1 to 3 of LEVELP.DM were never written: zeros.
    GEN_LEVELPFILE.close();
    const std::string file = bytes_of("LEVELP.DM");
    // A record is 404 bytes: a count and 100 numbers for the placed list, then the same for the
    // deferred list, each a 16-bit word. Record n starts at (n - 1) * 404.
    ASSERT_EQ(file.size(), 5u * 404);
    EXPECT_EQ(file.substr(0, 3 * 404), std::string(3 * 404, '\0'));
    std::string rec5 = w16(4) + w16(3) + w16(4) + w16(5) + w16(6) + std::string(192, '\0') +
                       w16(1) + w16(7) + std::string(198, '\0');
    EXPECT_EQ(file.substr(4 * 404), rec5);
}

TEST_F(Place, SpillRecordsByteForByte) {
    // Entries with 0, 21 and 20 connections take 1, 2 and 1 records; an emptied key
    // and an emptied connection are six zero bytes.
    rec(1, {}, {});
    std::vector<int> owners, members;
    // 15 owners and 6 members make 21, one more than a spill record holds, so the last member
    // spills into a second record.
    for (int i = 0; i < 15; ++i)
        owners.push_back(100 + i);
    for (int i = 0; i < 6; ++i)
        members.push_back(200 + i);
    rec(2, owners, members);
    rec(3, std::vector<int>(20, 300), {});
    GEN_RECS->entry[0].key.clear();
    GEN_RECS->entry[1].conn[3].clear();
    GEN_SPILL(1);
    EXPECT_EQ(GEN_SPILLNAME(1), "LEVEL.001");
    EXPECT_EQ(GEN_SPILLNAME(401), "LEVEL.401");
    const std::string file = bytes_of("LEVEL.001");
    // One head record, then 1 + 2 + 1 for the entries. Each takes 134 bytes: 14 for key, filler
    // and three words, and 20 connections of 6.
    ASSERT_EQ(file.size(), 5u * 134);
    auto head = [](const std::string& key, int number, int c, int o) {
        return key + std::string(2, '\0') + w16(number) + w16(c) + w16(o);
    };
    // The head record carries the entry count, 3, after eight zero bytes.
    EXPECT_EQ(file.substr(0, 134), std::string(8, '\0') + w16(3) + std::string(124, '\0'));
    EXPECT_EQ(file.substr(134, 134), head(std::string(6, '\0'), 1, 0, 0) + std::string(120, '\0'));
    std::string conns;
    for (int i = 0; i < 20; ++i)
        conns += i == 3 ? std::string(6, '\0') : gentest::key(i < 15 ? 100 + i : 185 + i);
    EXPECT_EQ(file.substr(268, 134), head(gentest::key(2), 2, 21, 15) + conns);
    // The second record repeats the whole head, with the full 21 and not the one connection it
    // carries.
    EXPECT_EQ(file.substr(402, 134),
              head(gentest::key(2), 2, 21, 15) + gentest::key(205) + std::string(114, '\0'));
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += gentest::key(300);
    EXPECT_EQ(file.substr(536, 134), head(gentest::key(3), 3, 20, 20) + twenty);

    // Read back: the same table; the file is gone.
    RECTABLE before = *GEN_RECS;
    *GEN_RECS = RECTABLE{};
    // The table was cleared just before, so whatever matches below must have come from the file.
    GEN_RELOAD(1);
    ASSERT_EQ(GEN_RECS->count, 3);
    for (int i = 0; i < 3; ++i) {
        const RECENTRY &a = before.entry[i], &b = GEN_RECS->entry[i];
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.conns, b.conns);
        EXPECT_EQ(a.owners, b.owners);
        // Compares only the connections in use; those beyond conns carry no meaning.
        for (int j = 0; j < a.conns; ++j)
            EXPECT_EQ(a.conn[j], b.conn[j]) << i << " " << j;
    }
    EXPECT_FALSE(std::filesystem::exists("LEVEL.001"));
}

TEST_F(Place, KeepWorkKeepsTheSpillFile) {
    rec(1, {2}, {});
    setenv("KORVELDIN_KEEPWORK", "1", 1);
    GEN_SPILL(2);
    GEN_RELOAD(2);
    // The variable belongs to the whole process, so it is removed before the check, or later tests
    // would keep their spill files too.
    unsetenv("KORVELDIN_KEEPWORK");
    EXPECT_TRUE(std::filesystem::exists("LEVEL.002"));
}

} // namespace
