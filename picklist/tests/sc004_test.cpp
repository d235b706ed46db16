// SC004: the LISTTYPE filters as a table, the fatal code for an unknown one, and
// what the store steps put into a line (states, composite names, marks).
#include <gtest/gtest.h>
#include <string>

#include "picklist/AC000.h"
#include "picklist/SC004.h"
#include "picklist/SC005.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::DictText;
using picktest::field;
using picktest::PickTest;
using picktest::ref;
using Set8 = plat::rtl::PStr<8>;

// Checks which records a list type lets through and what the store steps write into a panel line.
// SetUp loads one small dictionary for all tests. Each test then makes a record current through
// the AC_ and DML_ finders, and sets the list type where a filter is under test. The filter and
// store calls take no record argument: they work on whatever is current, so the finders must run
// before them.
class ListContents : public PickTest {
  protected:
    void SetUp() override {
        PickTest::SetUp();
        DictText d;
        // Relations 1-4 own members in RLNTO and RLNFROM: 1/1, 2/0, 2/2, 0/0.
        d.relation("N1", ref(1), "ONE_ONE", 'R', "RW", 7);
        d.relation("N2", ref(2), "TWO_NONE", 'R', "UN", 3);
        d.relation("N3", ref(3), "TWO_TWO", 'O', "UN", 7);
        d.relation("N4", ref(4), "NONE", 'T', "1N", 0);
        // The member counts come from these two relations: M1 stands in RLNTO of N1, N2 and N3 and
        // in RLNFROM of N1 and N3, while M2 adds N2 and N3 to the first set and N3 to the second.
        // N2 thus ends with 2/0 and N3 with 2/2.
        d.relation("M1", ref(11), "M1", 'T', "", 0, {"N1", "N2", "N3"}, {"N1", "N3"});
        d.relation("M2", ref(12), "M2", 'T', "", 0, {"N2", "N3"}, {"N3"});
        d.rfe("N3", {field(ref(1), "F")});
        d.rfe("N4", {field(ref(1), "G")});
        d.diagram("L1", "SALES");
        d.entity("E1", ref(1), "CUSTOMER", true, "L1");
        d.entity("E2", ref(2), "ORDER", false, "L1");
        d.relship("S1", ref(1), "PLACES", 'N', "L1", "E1", "E2");
        // Both ends are ORDER, which gives the list type 6 test a relationship to itself beside
        // the ordinary PLACES.
        d.relship("S2", ref(2), "REFERS_TO", 'Y', "L1", "E2", "E2");
        d.dataitem("I1", ref(1));
        d.datastr("DS1", "ORDERLINE", "I1");
        d.item("ED1", ref(1), "SHIPPING_ADDRESS", 'Y', 'C', 'Y', "E2", "DS1");
        d.item("ED2", ref(2), "A_VERY_LONG_ROLE_OF_THE_ITEM", ' ', ' ', ' ', "E2", "DS1");
        dictionary(d.str());
    }
    // Goes through SC_INITLIST because SC_CHECKLISTTYPE takes the list type from the panel, not as
    // an argument. Has to run before the check, in either order with relation().
    static void type(std::int16_t listtype, const char* set = "RLNREFS") {
        SC_INITLIST(SC_ONELINE, AC_RELATION, listtype, Set8(set), 1, ACNAME(), ' ', 0);
    }
    static void relation(int n) { ASSERT_EQ(AC_FINDNAMED(AC_RELATION, ' ', ACNAME(ref(n))), 0); }
    static LISTLINE& line(int n) { return LISTPANEL.lines[static_cast<std::size_t>(n)]; }
};

TEST_F(ListContents, FilterTable) {
    // pass[relation][listtype 0..5]
    const bool pass[4][6] = {
        {true, true, false, false, true, false}, // 1/1, level 7
        {true, true, false, true, false, false}, // 2/0, level 3
        {true, true, false, false, true, true},  // 2/2, level 7
        {true, false, true, true, false, false}, // 0/0, level 0
    };
    for (int r = 1; r <= 4; ++r)
        for (int t = 0; t <= 5; ++t) {
            relation(r);
            type(static_cast<std::int16_t>(t));
            // The filter answers 0 for a record to be listed and 255 for one to be skipped.
            EXPECT_EQ(SC_CHECKLISTTYPE(0), pass[r - 1][t] ? 0 : 255)
                << "relation " << r << " type " << t;
        }
}

TEST_F(ListContents, RelationshipsToThemselvesAndRelationFieldsOfSetO) {
    ASSERT_EQ(DML_FINDBYSORTKEY("LDSDIAGS", ACNAME("SALES").bytes()), 0);
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("ENTITIES,LDSDIAGS"), 0);
    ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("ORDER")), 0);
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("RELTO,ENTITIES"), 0); // PLACES
    // Steps from the relationship to the entity at its other end; the filter is called with that
    // entity reached.
    ASSERT_EQ(DML_FINDOWNERVIA("RELFROM,RELTO"), 0);
    type(6, "RELTO");
    EXPECT_EQ(SC_CHECKLISTTYPE(0), 0);
    ASSERT_EQ(DML_FINDNEXTMEMBER("RELTO"), 0); // REFERS_TO, ORDER to ORDER
    ASSERT_EQ(DML_FINDOWNERVIA("RELFROM,RELTO"), 0);
    // At the RELTO end a relationship from ORDER to ORDER is skipped, since the RELFROM list below
    // shows it.
    EXPECT_EQ(SC_CHECKLISTTYPE(0), 255);
    type(6, "RELFROM");
    EXPECT_EQ(SC_CHECKLISTTYPE(0), 0); // listed once, at the "from" end

    type(7);
    relation(3);
    // Both relations have one field, so the different results come from their kinds: N3 is 'O' and
    // passes, N4 is 'T' and does not.
    ASSERT_EQ(RFE_STARTFIELDS(), 0);
    ASSERT_EQ(DML_FINDFIRSTMEMBER("RFEORDER"), 0);
    EXPECT_EQ(SC_CHECKLISTTYPE(0), 0);
    relation(4);
    ASSERT_EQ(RFE_STARTFIELDS(), 0);
    ASSERT_EQ(DML_FINDFIRSTMEMBER("RFEORDER"), 0);
    EXPECT_EQ(SC_CHECKLISTTYPE(0), 255);
}

TEST_F(ListContents, AnUnknownListTypeIsFatal) {
    relation(1);
    type(8);
    keys("<Enter>");
    std::string report;
    // The fatal code ends the run with exit code 1, so the call is made inside run, which hands
    // back that code and the report. Status 8 is the refused list type itself.
    EXPECT_EQ(run([] { SC_CHECKLISTTYPE(0); }, &report), 1);
    EXPECT_NE(report.find("4000"), std::string::npos) << report;
    EXPECT_NE(report.find("Status 8"), std::string::npos) << report;
}

TEST_F(ListContents, RelationStates) {
    struct Case {
        int relation;
        char qualifier;
        std::string shown;
    };
    const Case cases[] = {
        {1, 'T', "  "}, {2, 'T', "  "}, {2, 'R', "UN"}, {3, 'T', "UN"}, {4, 'T', "1N"}};
    for (const Case& c : cases) {
        relation(c.relation);
        SC_INITLIST(SC_ONELINE, AC_RELATION, 0, Set8("RLNREFS"), 1, ACNAME(), c.qualifier, 0);
        SC_STORERELATION(Set8("RLNREFS"), 5);
        EXPECT_EQ(line(5).ref2.str(), c.shown) << c.relation << c.qualifier;
        EXPECT_EQ(line(5).kind, AC_RELATION);
        EXPECT_TRUE(line(5).changed);
    }
}

TEST_F(ListContents, ItemsAndEntities) {
    ASSERT_EQ(DML_FINDBYSORTKEY("DSNAMES", ACNAME("ORDERLINE").bytes()), 0);
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("EDISYN,DSNAMES"), 0);
    // The item has no fourth mark, so storing must blank this old one; the expected "KoC " ends in
    // a space for that reason.
    line(3).mark4 = 'M'; // left by an earlier list
    SC_STOREITEM(3);
    EXPECT_EQ(line(3).name.str(), "ORDERLINE_{SHIPPING_ADDRESS}");
    // 9 for ORDERLINE, 2 for the underscore and brace, 16 for the role and 1 for the closing
    // brace.
    EXPECT_EQ(line(3).name.size(), 28u);
    EXPECT_EQ((std::string{line(3).mark1, line(3).mark2, line(3).mark3, line(3).mark4}), "KoC ");
    ASSERT_EQ(DML_FINDNEXTMEMBER("EDISYN"), 0);
    SC_STOREITEM(4);
    // The full name would take 9 + 2 + 28 + 1 = 40 characters. It is cut after 29 and closed with
    // an asterisk in place of the brace, 30 in all.
    EXPECT_EQ(line(4).name.str(), "ORDERLINE_{A_VERY_LONG_ROLE_O*");
    EXPECT_EQ(line(4).ref.str(), ref(2));

    // Starts from the item that the FINDNEXTMEMBER above left current; its owner in EDIORDER is
    // ORDER.
    ASSERT_EQ(DML_FINDOWNERVIA("EDIORDER,EDISYN"), 0);
    SC_STOREENTITY(Set8("EDIORDER"), 20);
    EXPECT_EQ(line(20).name.str(), "ORDER");
    EXPECT_EQ(line(20).mark4, 'M');
    // A number serves as a name here: "1" finds the entity with that reference, CUSTOMER.
    ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("1")), 0);
    SC_STOREENTITY(Set8("ENTREFS"), 21);
    EXPECT_EQ(line(21).name.str(), "CUSTOMER");
    EXPECT_EQ(line(21).mark4, 'O');
}

} // namespace
