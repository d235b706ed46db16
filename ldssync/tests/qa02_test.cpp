// Tests of the label rules of qa02 in-process: splitting names into name lines,
// entity name lines, relationship types, marks and name labels, and the name
// that name lines stand for.
#include "ldssync/qa00.h"
#include "ldssync/qa01.h"
#include "ldssync/qa02.h"
#include "ldssync/qa03.h"

#include <gtest/gtest.h>

namespace {

// Checks how qa02 turns dictionary names and exclusion codes into diagram labels, and how name
// lines are read back into a name. The plain split is tested on strings alone; the other cases use
// a fixture that sets the global configuration, bounds and names grid, so that new labels land on
// known cells. Label calls work on an LDSITEM whose lines, marks and name are optional: a call
// creates, rewrites or drops them. Several cases therefore call twice on one item to see what the
// second call keeps.
TEST(Qa02Split, NamesIntoTwoLines) {
    struct {
        const char* name;
        const char* first;
        const char* second;
    } const table[] = {
        {"ABCDEFGH_JKLMN_PQRSTUV", "ABCDEFGH JKLMN", "PQRSTUV"}, // 22, underscores at 9, 15
        {"ORDER_LINE", "ORDER LINE", ""},                        // 10, underscore at 6
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO", "PQRST"},    // 20, none
        {"ABCDEFGHIJKLMNO_", "ABCDEFGHIJKLMNO", ""},             // 16, last is "_"
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", ""},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO", "P"},
        {"CUSTOMER_ORDER_LINE_ITEM", "CUSTOMER ORDER", "LINE ITEM"},
        {"ABCDEFGHIJKLMNO_QRSTUVWXYZ12345", "ABCDEFGHIJKLMNO", "QRSTUVWXYZ12345"},
        // 31 characters, no blank at 16: a second line of 16 (a name line keeps 15).
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", "ABCDEFGHIJKLMNO", "PQRSTUVWXYZ12345"},
        {"", "", ""},
    };
    // A name of up to 15 characters stays on one line. A longer one breaks at the last underscore
    // among its first 16 characters, which is dropped: CUSTOMER_ORDER_LINE_ITEM has underscores at
    // 9, 15 and 20 and breaks at 15. With none there, it is cut after 15.
    for (const auto& t : table) {
        std::string first, second;
        QA_SPLITNAME(t.name, first, second);
        EXPECT_EQ(first, t.first) << t.name;
        EXPECT_EQ(second, t.second) << t.name;
    }
}

class Qa02 : public ::testing::Test {
  protected:
    // The bounds must be set before QA_NAMEGRID, which works from them: (3046 - 1000) / 682 gives
    // 3 columns, and the first row lies at 2000 + 67.
    void SetUp() override {
        qa_setconfig('A', "VER LDA 3.0");
        qa_cleardiagram();
        DIAGBOUNDS = {1000, 1000, 3046, 2000, 1};
        QA_NAMEGRID(); // cells (1000, 2067), (1682, 2067), (2364, 2067), (1000, 2134) ...
    }
    // The diagram is global, so it is emptied for the next test.
    void TearDown() override { qa_cleardiagram(); }
};

TEST_F(Qa02, EntityNameLinesAreCreatedAtTheOffsets) {
    LDSITEM e;
    e.pos1 = 500;
    e.pos2 = 700;
    QA_ENTITYLABELS(e, "CUSTOMER_ORDER_LINE_ITEM");
    ASSERT_TRUE(e.line1 && e.line2);
    // The lines sit at fixed offsets from the box corner: x 500 + 9, y 700 + 85 for the first and
    // 700 + 18 for the second.
    EXPECT_EQ(e.line1->x, 509);
    EXPECT_EQ(e.line1->y, 785);
    EXPECT_EQ(e.line1->style, 5);
    EXPECT_EQ(e.line1->text, "CUSTOMER ORDER");
    EXPECT_EQ(e.line2->x, 509);
    EXPECT_EQ(e.line2->y, 718);
    EXPECT_EQ(e.line2->style, 6);
    EXPECT_EQ(e.line2->text, "LINE ITEM");

    LDSITEM m;
    m.type = QA_OPMASTER;
    QA_ENTITYLABELS(m, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345");
    EXPECT_EQ(m.line1->style, 18);
    EXPECT_EQ(m.line2->style, 19);
    EXPECT_EQ(m.line2->text, "PQRSTUVWXYZ1234"); // cut to the 15 a name line holds
}

TEST_F(Qa02, ExistingNameLinesKeepPlaceAndStyle) {
    LDSITEM e;
    e.type = QA_OPMASTER; // changed from an entity: the lines keep their style
    e.line1 = NAMELINE{100, 200, 5, {"OLD"}};
    e.line2 = NAMELINE{100, 150, 6, {"NAME"}};
    QA_ENTITYLABELS(e, "CLIENT");
    ASSERT_TRUE(e.line1);
    EXPECT_EQ(e.line1->x, 100);
    EXPECT_EQ(e.line1->y, 200);
    EXPECT_EQ(e.line1->style, 5);
    EXPECT_EQ(e.line1->text, "CLIENT");
    EXPECT_FALSE(e.line2); // the short name needs no second line
}

TEST_F(Qa02, MarkCharacters) {
    // Code 0 is N, 1 is Y, and from 2 on the character is '0' + code - 2, which runs past '9' to
    // '=' at 15.
    const char want[16] = {'N', 'Y', '0', '1', '2', '3', '4', '5',
                           '6', '7', '8', '9', ':', ';', '<', '='};
    for (unsigned g = 0; g < 16; ++g)
        EXPECT_EQ(qa_groupchar(g), want[g]) << g;
    for (char c : std::string("Y123456789"))
        EXPECT_TRUE(qa_exclusive(c)) << c;
    for (char c : std::string("N0:;<="))
        EXPECT_FALSE(qa_exclusive(c)) << c;
}

// One row: the inputs rexclg and reoption, then the expected results. The low four bits of rexclg
// are the code of the M end, the high four that of the D end. A style beside a mark of 0 is not
// compared.
struct Rel {
    std::uint8_t rexclg;
    char reoption;
    int type;
    char mmark; // 0: none
    int mstyle;
    char dmark;
    int dstyle;
    int namestyle;
};

class RelLabels : public Qa02, public ::testing::WithParamInterface<Rel> {};

TEST_P(RelLabels, TypeMarksAndNameLabel) {
    const Rel& t = GetParam();
    LDSITEM r;
    r.type = 2;
    qa_setrellabels(r, "PLACES", t.rexclg, t.reoption);
    EXPECT_EQ(r.type, t.type);
    // Stops the test if a mark is missing or unexpected, so the block below compares real values.
    ASSERT_EQ(r.mmark.has_value(), t.mmark != 0);
    if (r.mmark) {
        EXPECT_EQ(r.mmark->mark, t.mmark);
        EXPECT_EQ(r.mmark->style, t.mstyle);
        EXPECT_EQ(r.mmark->link, -1);
    }
    ASSERT_EQ(r.dmark.has_value(), t.dmark != 0);
    if (r.dmark) {
        EXPECT_EQ(r.dmark->mark, t.dmark);
        EXPECT_EQ(r.dmark->style, t.dstyle);
    }
    ASSERT_TRUE(r.name);
    EXPECT_EQ(r.name->text, "PLACES");
    EXPECT_EQ(r.name->style, t.namestyle);
    EXPECT_EQ(r.name->link, -1);
}

// The type is 2, plus 2 if the M end is exclusive, plus 4 if the D end is, plus 1 if reoption is
// Y. For 0x45 with Y, the ends give '3' and '2', both exclusive: 2 + 2 + 4 + 1 = 9. Code 1 (Y) is
// exclusive but shows no mark, so 0x11 gives type 8 without marks.
INSTANTIATE_TEST_SUITE_P(
    Types, RelLabels,
    ::testing::Values(
        Rel{0x00, 'N', 2, 0, 0, 0, 0, 29}, Rel{0x00, 'Y', 3, 0, 0, 0, 0, 48},
        Rel{0x20, 'N', 2, 0, 0, 0, 0, 29}, Rel{0x02, 'Y', 3, 0, 0, 0, 0, 48},
        Rel{0x03, 'N', 4, '1', 63, 0, 0, 62}, Rel{0x03, 'Y', 5, '1', 87, 0, 0, 86},
        Rel{0x01, 'N', 4, 0, 0, 0, 0, 62}, Rel{0x30, 'N', 6, 0, 0, '1', 104, 103},
        Rel{0xB0, 'Y', 7, 0, 0, '9', 130, 129}, Rel{0x13, 'N', 8, '1', 152, 0, 0, 150},
        Rel{0x13, 'Y', 9, '1', 183, 0, 0, 181}, Rel{0x45, 'N', 8, '3', 152, '2', 151, 150},
        Rel{0x45, 'Y', 9, '3', 183, '2', 182, 181}, Rel{0x11, 'N', 8, 0, 0, 0, 0, 150}));

TEST_F(Qa02, NewLabelsTakeCellsMarkFirstThenNameLabel) {
    LDSITEM r;
    qa_setrellabels(r, "ORDERED_BY", 0x45, 'N');
    EXPECT_EQ(r.mmark->x, 1000);
    EXPECT_EQ(r.mmark->y, 2067);
    EXPECT_EQ(r.dmark->x, 1682);
    EXPECT_EQ(r.name->x, 2364);
    EXPECT_EQ(r.name->text, "ORDERED_BY");
    // Rebuilt: existing labels keep their cells; nothing new is taken.
    qa_setrellabels(r, "ORDERED_BY", 0x45, 'Y');
    EXPECT_EQ(r.mmark->x, 1000);
    // The mark's style follows the type, now 9 instead of 8.
    EXPECT_EQ(r.mmark->style, 183);
    EXPECT_EQ(r.name->x, 2364);
    EXPECT_EQ(r.name->style, 150); // a name label keeps its style
    std::int16_t x = 0, y = 0;
    // The three labels filled the first row, so the next free cell starts the second, 67 higher. A
    // cell taken by the rebuild would show here.
    ASSERT_TRUE(qa_nameslot(x, y));
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 2134);
}

TEST_F(Qa02, MarksAndNameLabelAreRemovedWhenTheyNoLongerApply) {
    LDSITEM r;
    qa_setrellabels(r, "PLACES", 0x45, 'N');
    qa_setrellabels(r, "PLACES", 0x15, 'N'); // the D end now "Y": exclusive, no mark
    EXPECT_EQ(r.type, 8);
    EXPECT_TRUE(r.mmark);
    EXPECT_FALSE(r.dmark);
    qa_setrellabels(r, "PLACES", 0x00, 'N');
    EXPECT_EQ(r.type, 2);
    EXPECT_FALSE(r.mmark);
    // This name gets no label, and the one made for PLACES is dropped.
    qa_setrellabels(r, "R_PLACES", 0x00, 'N');
    EXPECT_FALSE(r.name);
    qa_setrellabels(r, "", 0x00, 'N');
    EXPECT_FALSE(r.name);
    // A relationship name of 31 characters is cut to the 30 a name label holds.
    qa_setrellabels(r, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", 0x00, 'N');
    EXPECT_EQ(r.name->text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
}

TEST_F(Qa02, NameFromNameLines) {
    struct {
        const char* first;
        const char* second; // nullptr: no second line
        const char* name;
        std::size_t split;
    } const table[] = {
        {"ORDER", "LINE", "ORDER LINE", 6},
        {"CUSTOMER", nullptr, "CUSTOMER", 0},
        {"ABCDEFGHIJKLMNO", "PQRSTUVWXYZ1234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 0},
        {"CUSTOMER ORDER", "LINE", "CUSTOMER ORDER LINE", 15},
    };
    for (const auto& t : table) {
        LDSITEM e;
        e.line1 = NAMELINE{0, 0, 5, {t.first}};
        if (t.second) e.line2 = NAMELINE{0, 0, 6, {t.second}};
        // A start value no row expects, so a split of 0 must come from the call.
        std::size_t split = 99;
        // A first line shorter than 15 is joined with a blank, and split is its length plus 1:
        // ORDER gives 6. A full line of 15 was cut inside a word, so the second follows directly
        // and split is 0.
        EXPECT_EQ(qa_linesname(e, split), t.name);
        EXPECT_EQ(split, t.split) << t.name;
    }
}

} // namespace
