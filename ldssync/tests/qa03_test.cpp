// Tests of qa03: the link geometry, the names grid and the placement of new
// entities as tables, with the out-of-room cases (the cores report them).
#include "ldssync/qa00.h"
#include "ldssync/qa01.h"
#include "ldssync/qa03.h"

#include <gtest/gtest.h>

namespace {

class Qa03 : public ::testing::Test {
  protected:
    void SetUp() override {
        qa_setconfig('A', "VER LDA 3.0");
        qa_cleardiagram();
    }
    void TearDown() override { qa_cleardiagram(); }

    static LDSITEM& entity(int index, int x, int y, std::uint8_t match = QA_MATCHED) {
        ITEMTABLE[index] = std::make_unique<LDSITEM>();
        LDSITEM& e = *ITEMTABLE[index];
        e.type = QA_ENTITY;
        e.pos1 = static_cast<std::int16_t>(x);
        e.pos2 = static_cast<std::int16_t>(y);
        e.match = match;
        return e;
    }
    static LDSITEM& relationship(int index, int from, int to, std::uint8_t match = QA_NEW) {
        ITEMTABLE[index] = std::make_unique<LDSITEM>();
        LDSITEM& r = *ITEMTABLE[index];
        r.type = 2;
        r.pos1 = static_cast<std::int16_t>(from);
        r.pos2 = static_cast<std::int16_t>(to);
        r.match = match;
        return r;
    }
};

TEST(Qa03Rounding, NearestAndFan) {
    EXPECT_EQ(qa_nearest(127.5), 127);
    EXPECT_EQ(qa_nearest(-2.5), -2);
    EXPECT_EQ(qa_nearest(2.6), 3);
    EXPECT_EQ(qa_nearest(-2.6), -3);
    EXPECT_EQ(qa_nearest(42.625), 43);
    EXPECT_EQ(qa_nearest(-0.4), 0);
    struct {
        int length, n, k, fan;
    } const table[] = {{341, 2, 1, 43}, {341, 2, 2, 299}, {170, 2, 1, 21},  {170, 2, 2, 148},
                       {189, 3, 1, 24}, {189, 3, 2, 95},  {189, 3, 3, 166}, {170, 3, 2, 85}};
    for (const auto& t : table)
        EXPECT_EQ(qa_fan(t.length, t.n, t.k), t.fan) << t.length << " " << t.n << " " << t.k;
}

struct Ends {
    const char* what;
    int x1, y1, x2, y2; // the two boxes' corners
    int n, k;
    int ex1, ey1, ex2, ey2; // expected end points
};

class LinkEnds : public Qa03, public ::testing::WithParamInterface<Ends> {};

TEST_P(LinkEnds, AsWorkedOut) {
    const Ends& t = GetParam();
    LDSITEM& a = entity(0, t.x1, t.y1);
    LDSITEM& b = entity(1, t.x2, t.y2);
    QaPoint p1, p2;
    QA_LINKENDS(a, b, t.n, t.k, p1, p2);
    EXPECT_EQ(p1.x, t.ex1) << t.what;
    EXPECT_EQ(p1.y, t.ey1) << t.what;
    EXPECT_EQ(p2.x, t.ex2) << t.what;
    EXPECT_EQ(p2.y, t.ey2) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, LinkEnds,
    ::testing::Values(
        // Centres on one y: the facing vertical edges at the centres' y.
        Ends{"side by side", 1000, 2000, 2000, 2000, 1, 1, 1341, 2085, 2000, 2085},
        Ends{"side by side, reversed", 2000, 2000, 1000, 2000, 1, 1, 2000, 2085, 1341, 2085},
        // Centres on one x: the facing horizontal edges near the centres' x.
        Ends{"one above the other", 1000, 1000, 1000, 2000, 1, 1, 1169, 1170, 1169, 2000},
        Ends{"one below the other", 1000, 2000, 1000, 1000, 1, 1, 1169, 2000, 1169, 1170},
        // A diagonal through both corners: the vertical hit replaces the horizontal.
        Ends{"diagonal", 0, 0, 2000, 1000, 1, 1, 341, 170, 2000, 1000},
        Ends{"steep", 0, 0, 100, 1000, 1, 1, 178, 170, 261, 1000},
        // A box to itself: from its edge at x + W to its edge at x.
        Ends{"self", 1000, 1000, 1000, 1000, 1, 1, 1341, 1085, 1000, 1085},
        Ends{"self, second of two", 1000, 1000, 1000, 1000, 2, 2, 1341, 1148, 1000, 1148},
        // Fans: spread over the middle three quarters of the facing edges.
        Ends{"side by side, 1 of 2", 1000, 2000, 2000, 2000, 2, 1, 1341, 2021, 2000, 2021},
        Ends{"side by side, 2 of 2", 1000, 2000, 2000, 2000, 2, 2, 1341, 2148, 2000, 2148},
        Ends{"stacked, 1 of 2", 1000, 1000, 1000, 2000, 2, 1, 1043, 1170, 1043, 2000},
        Ends{"stacked, 2 of 2", 1000, 1000, 1000, 2000, 2, 2, 1299, 1170, 1299, 2000},
        // Slope and intercept far past 16 and 32 bits: no overflow, exact ends.
        Ends{"extreme stack", 32596, -32767, 32596, 32000, 1, 1, 32765, -32597, 32765, 32000},
        Ends{"extreme flat", -32767, 0, 32000, 1, 1, 1, -32426, 84, 32000, 85},
        // An edge beyond 16 bits is kept at the largest coordinate.
        Ends{"past 32767", 32700, 0, 32700, 0, 1, 1, 32767, 85, 32700, 85}));

TEST_F(Qa03, AnEndNoEdgeTestHitsTakesTheFacingEdge) {
    // Boxes of 1 x 1 make the intercept's rounding miss both edges of each box:
    // the end goes to the facing horizontal edge, at the point nearest the crossing.
    EDITORCONFIG.entityw = EDITORCONFIG.entityh = 1;
    LDSITEM& a = entity(0, 240, 132);
    LDSITEM& b = entity(1, 282, 119);
    QaPoint p1, p2;
    QA_LINKENDS(a, b, 1, 1, p1, p2);
    EXPECT_EQ(p1.x, 240);
    EXPECT_EQ(p1.y, 132);
    EXPECT_EQ(p2.x, 282);
    EXPECT_EQ(p2.y, 120);
}

TEST_F(Qa03, NewRelationshipsBetweenOnePairFanOut) {
    entity(0, 1000, 1000);
    entity(1, 2000, 1000);
    relationship(2, 0, 1);
    relationship(3, 1, 0);
    relationship(4, 0, 1, QA_MATCHED); // not new: not counted, not linked
    relationship(5, 0, 1);
    QA_ADDLINKS();
    EXPECT_TRUE(ITEMTABLE[4]->links.empty());
    struct {
        int item, x1, y1, x2, y2;
    } const want[] = {
        {2, 1341, 1021, 2000, 1021}, {3, 2000, 1085, 1341, 1085}, {5, 1341, 1149, 2000, 1149}};
    for (const auto& w : want) {
        const auto& links = ITEMTABLE[w.item]->links;
        ASSERT_EQ(links.size(), 1u) << w.item;
        EXPECT_EQ(links[0].number, 0);
        EXPECT_EQ(links[0].kind, 3);
        EXPECT_EQ(links[0].x1, w.x1) << w.item;
        EXPECT_EQ(links[0].y1, w.y1) << w.item;
        EXPECT_EQ(links[0].x2, w.x2) << w.item;
        EXPECT_EQ(links[0].y2, w.y2) << w.item;
    }
}

TEST_F(Qa03, NamesGridFillsRowsBeyondMaxY) {
    DIAGBOUNDS = {1000, 500, 3046, 2000, 1};
    QA_NAMEGRID();
    EXPECT_EQ(NAMEGRID.columns, 3);
    const int want[][2] = {{1000, 2067}, {1682, 2067}, {2364, 2067}, {1000, 2134}, {1682, 2134}};
    for (const auto& w : want) {
        std::int16_t x = 0, y = 0;
        ASSERT_TRUE(qa_nameslot(x, y));
        EXPECT_EQ(x, w[0]);
        EXPECT_EQ(y, w[1]);
    }
}

TEST_F(Qa03, NarrowDiagramPutsEveryNamesCellInTheFirstRow) {
    DIAGBOUNDS = {29000, 0, 29500, 1000, 1};
    QA_NAMEGRID();
    EXPECT_EQ(NAMEGRID.columns, 0);
    std::int16_t x = 0, y = 0;
    ASSERT_TRUE(qa_nameslot(x, y));
    EXPECT_EQ(x, 29000);
    EXPECT_EQ(y, 1067);
    ASSERT_TRUE(qa_nameslot(x, y));
    EXPECT_EQ(x, 29682);
    EXPECT_EQ(y, 1067);
    ASSERT_TRUE(qa_nameslot(x, y)); // 30364 + 682 = 31046
    ASSERT_TRUE(qa_nameslot(x, y)); // 31046 + 682 = 31728
    EXPECT_EQ(x, 31046);
    EXPECT_FALSE(qa_nameslot(x, y)); // 31728 + 682 > 32000
}

TEST_F(Qa03, NamesCellBeyond32000IsOutOfRoom) {
    DIAGBOUNDS = {0, 0, 2000, 31866, 1};
    QA_NAMEGRID();
    std::int16_t x = 0, y = 0;
    EXPECT_TRUE(qa_nameslot(x, y)); // 31933 + 67 = 32000
    DIAGBOUNDS.maxY = 31867;
    QA_NAMEGRID();
    EXPECT_FALSE(qa_nameslot(x, y));
    // Bounds near the 16-bit limit are held in 32 bits.
    DIAGBOUNDS = {32000, 0, 32767 + 682, 32767 + 67, 1};
    QA_NAMEGRID();
    EXPECT_EQ(NAMEGRID.columns, 2);
    EXPECT_FALSE(qa_nameslot(x, y));
}

TEST_F(Qa03, NewEntitiesFillColumnsLeftOfMinX) {
    DIAGBOUNDS = {1364, 1000, 5000, 1680, 1};
    LDSITEM* placed[4];
    for (int i = 0; i < 4; ++i) {
        placed[i] = &entity(i, 0, 0, QA_NEW);
        placed[i]->line1 = NAMELINE{9, 85, 5, {}};
        placed[i]->line2 = NAMELINE{9, 18, 6, {}};
    }
    placed[2]->line2.reset();
    LDSITEM& old = entity(7, 3000, 1000);
    ASSERT_TRUE(qa_placeentities());
    const int want[][2] = {{682, 1340}, {682, 1000}, {0, 1340}, {0, 1000}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(placed[i]->pos1, want[i][0]) << i;
        EXPECT_EQ(placed[i]->pos2, want[i][1]) << i;
        EXPECT_EQ(placed[i]->line1->x, want[i][0] + 9);
        EXPECT_EQ(placed[i]->line1->y, want[i][1] + 85);
    }
    EXPECT_EQ(placed[1]->line2->x, 682 + 9);
    EXPECT_EQ(placed[1]->line2->y, 1000 + 18);
    EXPECT_EQ(old.pos1, 3000);
    // One more than the columns and rows hold is out of room.
    entity(8, 0, 0, QA_NEW);
    EXPECT_FALSE(qa_placeentities());
}

TEST_F(Qa03, PlacementOutOfRoom) {
    struct {
        const char* what;
        DiagBounds bounds;
        bool room;
    } const table[] = {
        {"minX below one cell", {600, 1000, 5000, 2000, 1}, false},
        {"cell below 0", {2000, 0, 5000, 300, 1}, false},
        {"cell above 32000", {2000, 32000, 5000, 32500, 1}, false},
        {"one cell exactly", {682, 0, 5000, 340, 1}, true},
    };
    for (const auto& t : table) {
        qa_cleardiagram();
        DIAGBOUNDS = t.bounds;
        entity(0, 0, 0, QA_NEW);
        EXPECT_EQ(qa_placeentities(), t.room) << t.what;
    }
    // The same narrow diagram without new entities has room.
    qa_cleardiagram();
    DIAGBOUNDS = {600, 1000, 5000, 2000, 1};
    entity(0, 600, 1000);
    EXPECT_TRUE(qa_placeentities());
}

TEST_F(Qa03, VariantCCellsAre378High) {
    qa_setconfig('C', "VER LDC");
    DIAGBOUNDS = {682, 0, 5000, 800, 1};
    entity(0, 0, 0, QA_NEW);
    entity(1, 0, 0, QA_NEW);
    ASSERT_TRUE(qa_placeentities());
    EXPECT_EQ(ITEMTABLE[0]->pos2, 800 - 378);
    EXPECT_EQ(ITEMTABLE[1]->pos2, 800 - 756);
}

} // namespace
