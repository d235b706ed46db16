// gen00 in-process on the real dictionary engine: numbering, the levelling with its
// cycle breaks and the fall-back to the sound rules, self-reference repair, the
// widest-level search and the level split.
#include <gtest/gtest.h>

#include "diagramgen/gen00.h"
#include "diagramgen/gen01a.h"
#include "diagramgen/gen01b.h"
#include "diagramgen/tests/gen_fixture.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dml.h"

namespace {

using gentest::Graph;
using Levels = std::map<std::string, int>;

class Levelling : public gentest::GenDb {
  protected:
    // Loads one schema, numbers it and makes it current.
    void start(const Graph& g) {
        load({g});
        select(g.schema);
        std::int16_t records = 0, total = 0;
        GEN_NUMBER(records, total);
        GEN_RUN.recordcount = records;
        GEN_RUN.totalcount = total;
    }
    int level_all() {
        std::int16_t n = 0;
        GEN_LEVELS(n);
        return n;
    }
};

Graph graph(std::vector<std::string> records, std::vector<std::pair<int, int>> sets) {
    Graph g;
    g.records = std::move(records);
    g.sets = std::move(sets);
    return g;
}

// Records A, B, C, D, R (the PDRECS order) and their indexes.
enum { A, B, C, D, R };
const std::vector<std::string> kABCDR{"A", "B", "C", "D", "R"};

TEST_F(Levelling, NumbersRecordsThenSetsAndClearsCutMarks) {
    Graph g = graph({"B", "A", "C"}, {{0, 1}, {1, 2}});
    start(g);
    // PDRECS is sorted by name: A, B, C are 1, 2, 3; the sets follow as 4 and 5.
    std::vector<int> hstry;
    DMLSTATUS st = DML_FINDFIRSTMEMBER("PDRECS");
    while (st == 0) {
        hstry.push_back(GEN_GETMEMBER16("PDRHSTRY,PDRECS"));
        st = DML_FINDNEXTMEMBER("PDRECS");
    }
    EXPECT_EQ(hstry, (std::vector<int>{1, 2, 3}));
    std::vector<int> sets;
    st = DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES");
    while (st == 0) {
        sets.push_back(GEN_GETMEMBER16("PDSHSTRY,PDSETS"));
        st = DML_FINDNEXTMEMBER("PDSETS");
    }
    EXPECT_EQ(sets, (std::vector<int>{4, 5}));
    EXPECT_EQ(GEN_RUN.recordcount, 3);
    EXPECT_EQ(GEN_RUN.totalcount, 5);
}

TEST_F(Levelling, ChainWithShortcutTakesTheLongerPush) {
    // R -> A -> B and R -> B: B ends on 3; compaction leaves R at 1.
    start(graph({"A", "B", "R"}, {{2, 0}, {0, 1}, {2, 1}}));
    EXPECT_EQ(level_all(), 3);
    EXPECT_EQ(levels(), (Levels{{"A", 2}, {"B", 3}, {"R", 1}}));
}

TEST_F(Levelling, CycleEnteredFromARootCutsTheSetBack) {
    // R -> A -> B -> A: the first break cuts B -> A; R 1, A 2, B 3.
    start(graph({"A", "B", "R"}, {{2, 0}, {0, 1}, {1, 0}}));
    std::int16_t n = 0;
    ASSERT_TRUE(GEN_LEVELSBY(n, GENRULES::AsWritten));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(levels(), (Levels{{"A", 2}, {"B", 3}, {"R", 1}}));
    EXPECT_EQ(cuts(), (std::vector<int>{0, 0, 1}));
    EXPECT_NE(row(12).find("Cycle detected - eliminating... "), std::string::npos);
    EXPECT_EQ(row(12).substr(25, 32), "Cycle detected - eliminating... ");
}

TEST_F(Levelling, ClosedCycleFreesTheFirstOfTheFewestMembered) {
    // A -> B -> A alone: no root; A (first of two members of one set) is freed.
    start(graph({"A", "B"}, {{0, 1}, {1, 0}}));
    EXPECT_EQ(level_all(), 2);
    EXPECT_EQ(levels(), (Levels{{"A", 1}, {"B", 2}}));
    EXPECT_EQ(cuts(), (std::vector<int>{0, 1}));
}

TEST_F(Levelling, SelfSetIsFreedCompactedAndRestored) {
    // X's only set is to itself: freed, a root, then pulled to N - 1; the repair
    // clears the cut mark afterwards.
    start(graph({"A", "B", "R", "X"}, {{2, 0}, {0, 1}, {3, 3}}));
    EXPECT_EQ(level_all(), 3);
    EXPECT_EQ(levels(), (Levels{{"A", 2}, {"B", 3}, {"R", 1}, {"X", 2}}));
    EXPECT_EQ(cuts(), (std::vector<int>{0, 0, 1}));
    GEN_RESTORESELFSETS();
    EXPECT_EQ(cuts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Levelling, SelfSetWithTwoLevelsStaysOnTop) {
    start(graph({"A", "R", "X"}, {{1, 0}, {2, 2}}));
    EXPECT_EQ(level_all(), 2);
    EXPECT_EQ(levels(), (Levels{{"A", 2}, {"R", 1}, {"X", 1}}));
}

TEST_F(Levelling, RestoreLeavesOtherCutSetsCut) {
    start(graph({"A", "B", "R"}, {{2, 0}, {0, 1}, {1, 0}, {1, 1}}));
    level_all();
    GEN_RESTORESELFSETS();
    EXPECT_EQ(cuts(), (std::vector<int>{0, 0, 1, 0}));
}

// Sets R->A, A->D, B->A, D->R, C->B, B->D, A->B. As written, the third break cuts
// R->A while R still holds its old level, so A keeps level 5 with N = 4.
TEST_F(Levelling, StaleLevelFallsBackToTheSoundRules) {
    const Graph g = graph(kABCDR, {{R, A}, {A, D}, {B, A}, {D, R}, {C, B}, {B, D}, {A, B}});
    start(g);
    std::int16_t n = 0;
    EXPECT_FALSE(GEN_LEVELSBY(n, GENRULES::AsWritten));

    // Worked by the sound rules from the start: B -> A... first entry B cuts A -> B,
    // then entry A cuts R -> A; C 1, B 2, A 3, D 4, R 5.
    plat::dbm::close_run_unit();
    start(g);
    EXPECT_EQ(level_all(), 5);
    EXPECT_EQ(levels(), (Levels{{"A", 3}, {"B", 2}, {"C", 1}, {"D", 4}, {"R", 5}}));
    EXPECT_EQ(cuts(), (std::vector<int>{1, 0, 0, 0, 0, 0, 1}));
}

// Sets A->D, D->A, D->C, B->B, C->D, R->C, B->A. As written, the second break finds
// A as the entry (its owner B, unreached, counts as below the gap) and its walk
// passes every set: the run would end with status 255.
TEST_F(Levelling, BreakWalkPastItsEndFallsBack) {
    const Graph g = graph(kABCDR, {{A, D}, {D, A}, {D, C}, {B, B}, {C, D}, {R, C}, {B, A}});
    start(g);
    std::int16_t n = 0;
    EXPECT_FALSE(GEN_LEVELSBY(n, GENRULES::AsWritten));

    // Sound: entries C (cuts D->C) and D (cuts A->D) give R 1, C 2, D 3, A 4 with B
    // unreached; B is freed (B->B cut), becomes a root and is pulled down to 3.
    plat::dbm::close_run_unit();
    start(g);
    EXPECT_EQ(level_all(), 4);
    EXPECT_EQ(levels(), (Levels{{"A", 4}, {"B", 3}, {"C", 2}, {"D", 3}, {"R", 1}}));
    EXPECT_EQ(cuts(), (std::vector<int>{1, 0, 1, 1, 0, 0, 0}));
    GEN_RESTORESELFSETS();
    EXPECT_EQ(cuts(), (std::vector<int>{1, 0, 1, 0, 0, 0, 0}));
}

// The break rules on hand-set levels (n = 6, A 4, B 5, C 6, U unreached; the gap is
// 3). As written, A passes the entry test through U and its walk passes every set.
// By the sound rules no record qualifies, and the first uncut set from above the
// gap into a record above it, A -> B, is cut.
TEST_F(Levelling, BreakWithoutAnEntryCutsFromAboveTheGap) {
    const Graph g = graph({"A", "B", "C", "U"}, {{3, 0}, {0, 1}, {1, 0}, {1, 2}, {2, 1}});
    for (GENRULES rules : {GENRULES::AsWritten, GENRULES::Sound}) {
        start(g);
        DMLSTATUS st = DML_FINDFIRSTMEMBER("PDRECS");
        for (int l : {4, 5, 6, 0}) {
            GEN_PUTMEMBER16("PDRWORK,PDRECS", static_cast<std::int16_t>(l));
            st = DML_FINDNEXTMEMBER("PDRECS");
        }
        EXPECT_EQ(st, 255);
        // B -> A is cut already.
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES"), 0);
        ASSERT_EQ(DML_FINDNEXTMEMBER("PDSETS"), 0);
        ASSERT_EQ(DML_FINDNEXTMEMBER("PDSETS"), 0);
        GEN_PUTMEMBER16("PDSWORK,PDSETS", 1);
        if (rules == GENRULES::AsWritten) {
            EXPECT_EQ(GEN_BREAKCYCLE(6, rules), GENBREAK::PastEnd);
            EXPECT_EQ(cuts(), (std::vector<int>{0, 0, 1, 0, 0}));
        } else {
            EXPECT_EQ(GEN_BREAKCYCLE(6, rules), GENBREAK::Cut);
            EXPECT_EQ(cuts(), (std::vector<int>{0, 1, 1, 0, 0}));
        }
        plat::dbm::close_run_unit();
    }
}

// A -> B -> A on levels 4 and 5 with nothing below: as written nothing qualifies and
// nothing is cut (the pushes would go on for ever); by the sound rules B -> A is cut.
TEST_F(Levelling, BreakOfACycleWithNothingBelow) {
    const Graph g = graph({"A", "B"}, {{0, 1}, {1, 0}});
    for (GENRULES rules : {GENRULES::AsWritten, GENRULES::Sound}) {
        start(g);
        DMLSTATUS st = DML_FINDFIRSTMEMBER("PDRECS");
        for (int l : {4, 5}) {
            GEN_PUTMEMBER16("PDRWORK,PDRECS", static_cast<std::int16_t>(l));
            st = DML_FINDNEXTMEMBER("PDRECS");
        }
        EXPECT_EQ(st, 255);
        const bool sound = rules == GENRULES::Sound;
        EXPECT_EQ(GEN_BREAKCYCLE(5, rules), sound ? GENBREAK::Cut : GENBREAK::NoEntry);
        EXPECT_EQ(cuts(), (std::vector<int>{0, sound ? 1 : 0}));
        plat::dbm::close_run_unit();
    }
}

TEST_F(Levelling, SoundResultsAreSettledOnRandomCycles) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const Graph g = gentest::random_graph(12, 20, seed, true, "R" + std::to_string(seed));
        start(g);
        const int n = level_all();
        Levels got = levels();
        std::map<int, int> width;
        for (const auto& [name, l] : got) {
            EXPECT_GE(l, 1) << "seed " << seed << " " << name;
            EXPECT_LE(l, n) << "seed " << seed << " " << name;
            ++width[l];
        }
        EXPECT_EQ(static_cast<int>(width.size()), n) << "seed " << seed;
        plat::dbm::close_run_unit();
    }
}

TEST_F(Levelling, WidestLevelTiesGoToTheMiddle) {
    // Widths per level 1..9, the record names giving their levels.
    struct Case {
        std::vector<int> widths;
        int level;
    };
    for (const Case& c :
         {Case{{1, 1, 3, 1, 1, 3, 1, 1, 1}, 3}, Case{{1, 1, 3, 1, 3, 1, 1, 1, 1}, 3},
          Case{{1, 1, 2, 1, 1, 1, 3, 1, 1}, 7}, Case{{2, 1, 1, 1, 2, 1, 1, 1, 1}, 5}}) {
        Graph g;
        g.schema = "TIES";
        for (std::size_t l = 0; l < c.widths.size(); ++l)
            for (int k = 0; k < c.widths[l]; ++k)
                g.records.push_back("L" + std::to_string(l + 1) + "_" + std::to_string(k));
        start(g);
        // Levels straight into PDRWORK: the name says which.
        DMLSTATUS st = DML_FINDFIRSTMEMBER("PDRECS");
        while (st == 0) {
            std::array<std::uint8_t, 34> name{};
            DML_GETMEMBERITEM("PDRNAME,PDRECS", name);
            GEN_PUTMEMBER16("PDRWORK,PDRECS", static_cast<std::int16_t>(name[2] - '0'));
            st = DML_FINDNEXTMEMBER("PDRECS");
        }
        std::int16_t level = 0, width = 0;
        GEN_WIDESTLEVEL(9, level, width);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(width, *std::max_element(c.widths.begin(), c.widths.end()));
        plat::dbm::close_run_unit();
    }
}

TEST_F(Levelling, SplitMovesMastersThenTheHighestBalance) {
    // Level 2 holds A..G; G is an operational master. Balances (owned - membered):
    // A 0, B 2, C -1, D 1, E 2, F 0. Seven records move three: G, then B and E.
    Graph g = graph({"A", "B", "C", "D", "E", "F", "G", "X", "Y"},
                    {{1, 8}, {1, 8}, {4, 8}, {4, 8}, {7, 2}, {3, 8}});
    g.opmas = {6};
    start(g);
    // Put A..G on level 2, X on 1 and Y on 3 by hand.
    DMLSTATUS st = DML_FINDFIRSTMEMBER("PDRECS");
    for (int l : {2, 2, 2, 2, 2, 2, 2, 1, 3}) {
        ASSERT_EQ(st, 0);
        GEN_PUTMEMBER16("PDRWORK,PDRECS", static_cast<std::int16_t>(l));
        st = DML_FINDNEXTMEMBER("PDRECS");
    }
    GEN_SHIFTLEVELS(3);
    GEN_SPLITLEVEL(2, 7);
    EXPECT_EQ(levels(), (Levels{{"A", 2},
                                {"B", 3},
                                {"C", 2},
                                {"D", 2},
                                {"E", 3},
                                {"F", 2},
                                {"G", 3},
                                {"X", 1},
                                {"Y", 4}}));
}

TEST(GridWidth, ThreeTimesTheRecordsDoesNotOverflow) {
    EXPECT_EQ(GEN_GRIDWIDTH(1), 2);
    EXPECT_EQ(GEN_TARGETWIDTH(2), 1);
    EXPECT_EQ(GEN_GRIDWIDTH(12), 6);
    EXPECT_EQ(GEN_TARGETWIDTH(6), 4);
    EXPECT_EQ(GEN_GRIDWIDTH(350), 32);
    EXPECT_EQ(GEN_TARGETWIDTH(32), 24);
    EXPECT_EQ(GEN_GRIDWIDTH(11000), 182); // 3 x 11000 passes 32767
    EXPECT_EQ(GEN_GRIDWIDTH(32767), 314);
}

} // namespace

namespace {

class Loading : public gentest::GenDb {};

// The first split phase keeps every level at 100 records or fewer, so only a direct
// load can reach the 101st record of a level.
TEST_F(Loading, HundredAndFirstRecordIsFatal3100) {
    Graph g;
    g.schema = "WIDE";
    for (int i = 0; i < 101; ++i)
        g.records.push_back("R" + std::to_string(1000 + i));
    load({g});
    keys("<Enter>");
    std::string report;
    int loaded = 0;
    const int code = run(
        [&] {
            select("WIDE");
            GEN_RECS = std::make_unique<RECTABLE>();
            GEN_CLEARTABLES();
            DMLSTATUS st = DML_FINDFIRSTMEMBER("PDRECS");
            while (st == 0) {
                GEN_LOADRECORD();
                ++loaded;
                st = DML_FINDNEXTMEMBER("PDRECS");
            }
        },
        &report);
    GEN_RECS.reset();
    EXPECT_EQ(loaded, 100);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(report, "? Error: KORVELDIN Error    Error Code3100, Status 0");
}

} // namespace
