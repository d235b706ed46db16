// AC000: finds by name and reference with the twin sets kept together, prefix
// and qualifier scans in name order, walks in reference order, the composite
// names of entity data items, and the statuses 21, 22 and 27.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "picklist/AC000.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::DictText;
using picktest::PickTest;
using picktest::ref;

// Checks finding, scanning and stepping through dictionary records against a small dictionary that
// is built afresh for each test. The tests look at the returned status and then at the record left
// current, because the routines hand back their result through the database currency. Relations
// are read through both RLNTYPE and RLNREFS, which must agree after a find. Entities and their
// items need their owner made current first, which current_diagram and the finds by entity name
// do.
class AC000 : public PickTest {
  protected:
    void SetUp() override {
        // The base fixture is set up before the dictionary is loaded through it.
        PickTest::SetUp();
        DictText d;
        const std::pair<char, const char*> relations[] = {
            {'R', "BETA"},  {'T', "ALPHA2"},   {'R', "ALPHA"},  {'R', "GAMMA"},
            {'T', "DELTA"}, {'R', "ALPHABET"}, {'R', "BETAMAX"}};
        int r = 0;
        for (auto [set, name] : relations) {
            ++r;
            // References follow the order of the table, 10 for BETA up to 70 for BETAMAX. This
            // differs from name order, so a walk in the wrong order gives a visibly different
            // result.
            d.relation("N" + std::to_string(r), ref(r * 10), name, set);
        }
        d.diagram("L1", "SALES");
        d.entity("E1", ref(1), "CUSTOMER", false, "L1");
        d.entity("E2", ref(2), "ORDER", false, "L1");
        d.dataitem("I1", ref(1));
        d.datastr("DS1", "ADDRESS", "I1");
        // A name made of digits, to show that such text is taken as a reference and not looked up
        // as a name.
        d.datastr("DS2", "12345");
        // The three items share one data structure and differ by role and entity. The empty role
        // of the third makes its composite name plain ADDRESS.
        d.item("ED1", ref(1), "HOME", 'Y', 'C', ' ', "E1", "DS1");
        d.item("ED2", ref(2), "WORK", ' ', ' ', 'Y', "E1", "DS1");
        d.item("ED3", ref(3), "", ' ', ' ', ' ', "E2", "DS1");
        dictionary(d.str());
    }
    static std::string relation_name() { return AC_GETTEXT("RLNAME,RLNTYPE").str(); }
    static std::string twin_name() { return AC_GETTEXT("RLNAME,RLNREFS").str(); }
    static bool has_member(const char* set) { return DML_HASMEMBER(set) == 0; }
    // Names from a scan first (or last) and its steps.
    static std::vector<std::string> scan(char q, const std::string& prefix, bool forward) {
        std::vector<std::string> v;
        DMLSTATUS st =
            AC_SCAN(AC_RELATION, q, 0, ACNAME(), ACNAME(prefix), forward ? AC_FIRST : AC_LAST);
        while (st == 0) {
            v.push_back(relation_name());
            // Compared on every step, so a scan that moved one set and left its twin behind fails
            // at the record where they part.
            EXPECT_EQ(twin_name(), v.back());
            st = AC_STEP(AC_RELATION, q, 0, ACNAME(prefix), forward ? AC_NEXT : AC_PRIOR);
        }
        return v;
    }
    // Entering RELNAMES is expected to give 255 because the diagram has no relationships, yet it
    // is needed to make the diagram the one searched for them. A failed ASSERT in this helper
    // leaves the helper, not the calling test.
    void current_diagram() {
        ASSERT_EQ(DML_FINDBYSORTKEY("LDSDIAGS", ACNAME("SALES").bytes()), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("ENTITIES,LDSDIAGS"), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("RELNAMES,LDSDIAGS"), 255);
    }
};

using Names = std::vector<std::string>;

TEST_F(AC000, FindByNameWithTheQualifierOrByReference) {
    EXPECT_EQ(AC_FINDNAMED(AC_RELATION, 'R', ACNAME("GAMMA")), 0);
    EXPECT_EQ(relation_name(), "GAMMA");
    EXPECT_EQ(twin_name(), "GAMMA");
    EXPECT_EQ(AC_FINDNAMED(AC_RELATION, 'T', ACNAME("GAMMA")), 255);
    EXPECT_EQ(AC_FINDNAMED(AC_RELATION, 'T', ACNAME("DELTA")), 0);
    // Reference 60 belongs to the sixth relation, ALPHABET. The padded form of 70 below must be
    // understood as well.
    EXPECT_EQ(AC_FINDNAMED(AC_RELATION, ' ', ACNAME("60")), 0); // a reference
    EXPECT_EQ(twin_name(), "ALPHABET");
    EXPECT_EQ(relation_name(), "ALPHABET");
    EXPECT_EQ(AC_FINDNAMED(AC_RELATION, ' ', ACNAME("   70")), 0);
    EXPECT_EQ(relation_name(), "BETAMAX");
    EXPECT_EQ(AC_FINDNAMED(AC_RELATION, ' ', ACNAME("99")), 255);
}

// Status 27 marks a combination of kind and order, or of kind and form of name, that has no set to
// search. It differs from 255, where a set was searched without a match.
TEST_F(AC000, KindsWithoutASetGive27) {
    EXPECT_EQ(AC_FINDNAMED(AC_DATAITEM, ' ', ACNAME("ADDRESS")), 27);
    EXPECT_EQ(AC_FINDNAMED(AC_DATASTRUCTURE, ' ', ACNAME("12345")), 27); // digits: a reference
    EXPECT_EQ(AC_FINDNAMED(AC_DATASTRUCTURE, ' ', ACNAME("ADDRESS")), 0);
    EXPECT_EQ(AC_FINDNAMED(AC_DIAGRAM, ' ', ACNAME("7")), 27);
    EXPECT_EQ(AC_SCAN(AC_DIAGRAM, ' ', 1, ACNAME(), ACNAME(), AC_FIRST), 27);
    EXPECT_EQ(AC_SCAN(AC_DATAITEM, ' ', 0, ACNAME(), ACNAME(), AC_FIRST), 27);
}

TEST_F(AC000, PrefixScansInNameOrder) {
    EXPECT_EQ(scan('R', "", true), (Names{"ALPHA", "ALPHABET", "BETA", "BETAMAX", "GAMMA"}));
    EXPECT_EQ(scan('R', "", false), (Names{"GAMMA", "BETAMAX", "BETA", "ALPHABET", "ALPHA"}));
    // The prefix bounds the scan at both ends: going forward it stops before GAMMA, and going
    // backward it starts at BETAMAX and stops before ALPHABET.
    EXPECT_EQ(scan('R', "BETA", true), (Names{"BETA", "BETAMAX"}));
    EXPECT_EQ(scan('R', "BETA", false), (Names{"BETAMAX", "BETA"}));
    EXPECT_EQ(scan('R', "ALPHA", false), (Names{"ALPHABET", "ALPHA"}));
    EXPECT_EQ(scan('T', "ALPHA", true), (Names{"ALPHA2"}));
    EXPECT_EQ(scan('R', "C", true), Names{});
    EXPECT_EQ(scan('R', "GAMMAS", true), Names{}); // longer than the stored name
    // The whole set: both qualifiers in the set's order (RLNSET first).
    EXPECT_EQ(scan(' ', "", true),
              (Names{"ALPHA", "ALPHABET", "BETA", "BETAMAX", "GAMMA", "ALPHA2", "DELTA"}));
}

// The find of BETA first gives both sets a current member, so the checks after the miss show that
// it was taken away and not merely never set.
TEST_F(AC000, AMissLeavesNeitherTwinWithACurrentMember) {
    ASSERT_EQ(AC_FINDNAMED(AC_RELATION, 'R', ACNAME("BETA")), 0);
    EXPECT_EQ(AC_SCAN(AC_RELATION, 'R', 0, ACNAME(), ACNAME("C"), AC_FIRST), 255);
    EXPECT_FALSE(has_member("RLNTYPE"));
    EXPECT_FALSE(has_member("RLNREFS"));
}

TEST_F(AC000, NextAndPriorFromAnAnchor) {
    // Gives the name reached, or the status as text when nothing was, so that one comparison
    // covers both outcomes.
    auto at = [](char q, const char* anchor, const char* prefix, std::uint8_t dir) {
        const DMLSTATUS st = AC_SCAN(AC_RELATION, q, 0, ACNAME(anchor), ACNAME(prefix), dir);
        return st == 0 ? relation_name() : std::to_string(st);
    };
    EXPECT_EQ(at('R', "BETA", "", AC_NEXT), "BETAMAX");
    EXPECT_EQ(at('R', "BETA", "", AC_PRIOR), "ALPHABET");
    EXPECT_EQ(at('R', "BETB", "", AC_NEXT), "GAMMA"); // the anchor is gone: the one after it
    EXPECT_EQ(at('R', "BETB", "", AC_PRIOR), "BETAMAX");
    EXPECT_EQ(at('R', "ZULU", "", AC_PRIOR), "GAMMA"); // beyond the end: the last one
    EXPECT_EQ(at('R', "GAMMA", "", AC_NEXT), "255");
    EXPECT_EQ(at('R', "BETAMAX", "BETA", AC_NEXT), "255"); // GAMMA lacks the prefix
}

TEST_F(AC000, ReferenceOrder) {
    auto at = [](const char* anchor, std::uint8_t dir) {
        const DMLSTATUS st = AC_SCAN(AC_RELATION, ' ', 1, ACNAME(anchor), ACNAME(), dir);
        return st == 0 ? AC_GETTEXT("RLREF,RLNREFS").str() + "=" + relation_name()
                       : std::to_string(st);
    };
    EXPECT_EQ(at("", AC_FIRST), ref(10) + "=BETA");
    EXPECT_EQ(at("", AC_LAST), ref(70) + "=BETAMAX");
    EXPECT_EQ(at("30", AC_NEXT), ref(40) + "=GAMMA");
    EXPECT_EQ(at("30", AC_PRIOR), ref(20) + "=ALPHA2");
    // Reference 35 does not exist and lies between 30 and 40: next gives the one above, prior the
    // one below. Past the end, 99 still has a prior but no next.
    EXPECT_EQ(at("35", AC_NEXT), ref(40) + "=GAMMA");
    EXPECT_EQ(at("35", AC_PRIOR), ref(30) + "=ALPHA");
    EXPECT_EQ(at("99", AC_PRIOR), ref(70) + "=BETAMAX");
    EXPECT_EQ(at("99", AC_NEXT), "255");
    EXPECT_EQ(at("70", AC_NEXT), "255");
}

TEST_F(AC000, EntitiesNeedTheirDiagram) {
    // Status 21 is the answer while no diagram is current, since entity names are looked up within
    // one. The same call succeeds after current_diagram.
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("ORDER")), 21);
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("2")), 0); // by reference: no owner needed
    current_diagram();
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("ORDER")), 0);
    EXPECT_EQ(AC_GETTEXT("ENREF,ENTREFS").str(), ref(2));
    // With the diagram's relationship set entered, an unknown name is an ordinary miss, 255 and
    // not 21.
    EXPECT_EQ(AC_FINDNAMED(AC_RELATIONSHIP, ' ', ACNAME("PLACES")), 255);
}

TEST_F(AC000, EntityDataItemsByCompositeName) {
    current_diagram();
    ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("CUSTOMER")), 0);
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITYITEM, ' ', ACNAME("ADDRESS_{WORK}")), 0);
    EXPECT_EQ(AC_GETTEXT("EDREF,EDIORDER").str(), ref(2));
    EXPECT_EQ(AC_GETTEXT("EDREF,EDINUM").str(), ref(2));
    // The customer's two items both have roles, so the bare name matches neither. The same name is
    // found under ORDER, whose item has none.
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITYITEM, ' ', ACNAME("ADDRESS")), 255); // no item without a role
    EXPECT_FALSE(has_member("EDIORDER"));
    ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("ORDER")), 0);
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITYITEM, ' ', ACNAME("ADDRESS")), 0);
    EXPECT_EQ(AC_GETTEXT("EDREF,EDIORDER").str(), ref(3));
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITYITEM, ' ', ACNAME("ADDRESS_{HOME}")), 255);
    // By reference within the entity, and the walk in its order.
    ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("CUSTOMER")), 0);
    // Both item sets are entered from the customer, so reference 1 is sought among its items in
    // each of them.
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("EDINUM,ENTITIES"), 0);
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("EDIORDER,ENTITIES"), 0);
    EXPECT_EQ(AC_FINDNAMED(AC_ENTITYITEM, ' ', ACNAME("1")), 0);
    EXPECT_EQ(AC_GETTEXT("EDROLE,EDIORDER").str(), "HOME");
    // The step by reference from item 1 must also move EDISYN, which is why the role is read
    // through that set.
    EXPECT_EQ(AC_SCAN(AC_ENTITYITEM, ' ', 1, ACNAME("1"), ACNAME(), AC_NEXT), 0);
    EXPECT_EQ(AC_GETTEXT("EDREF,EDINUM").str(), ref(2));
    EXPECT_EQ(AC_GETTEXT("EDROLE,EDISYN").str(), "WORK");
    EXPECT_EQ(AC_STEP(AC_ENTITYITEM, ' ', 1, ACNAME(), AC_NEXT), 255);
    // A missing anchor gives 22 here, unlike in the relation scans, which go on from the place
    // where the anchor would have been.
    EXPECT_EQ(AC_SCAN(AC_ENTITYITEM, ' ', 1, ACNAME("9"), ACNAME(), AC_NEXT), 22);
}

TEST_F(AC000, DataStructuresInReferenceOrderWalkTheirDataItem) {
    // Walking by reference stays within one data item, so without a current one the scan answers
    // 21.
    EXPECT_EQ(AC_SCAN(AC_DATASTRUCTURE, ' ', 1, ACNAME(), ACNAME(), AC_FIRST), 21);
    ASSERT_EQ(DML_FINDBYSORTKEY("DIREFS", plat::rtl::PStr<5>(ref(1)).bytes()), 0);
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("DSLINKS,DIREFS"), 0);
    EXPECT_EQ(AC_SCAN(AC_DATASTRUCTURE, ' ', 1, ACNAME(), ACNAME(), AC_FIRST), 0);
    EXPECT_EQ(AC_GETTEXT("DSNAME,DSNAMES").str(), "ADDRESS");
    // ADDRESS is the single data structure linked to the data item, so there is no next one. DS2
    // is not linked to it and must not turn up.
    EXPECT_EQ(AC_SCAN(AC_DATASTRUCTURE, ' ', 1, ACNAME("ADDRESS"), ACNAME(), AC_NEXT), 255);
    EXPECT_EQ(AC_SCAN(AC_DATASTRUCTURE, ' ', 1, ACNAME("NONE"), ACNAME(), AC_NEXT), 22);
}

// The currency is checked after a hit and after a miss, since the search must put both sets back
// on BETA in either case.
TEST_F(AC000, ExistsKeepsTheCurrency) {
    ASSERT_EQ(AC_FINDNAMED(AC_RELATION, 'R', ACNAME("BETA")), 0);
    EXPECT_EQ(AC_EXISTS(AC_RELATION, 'R', ACNAME("GAMMA")), 0);
    EXPECT_EQ(relation_name(), "BETA");
    EXPECT_EQ(twin_name(), "BETA");
    EXPECT_EQ(AC_EXISTS(AC_RELATION, 'R', ACNAME("NONE")), 255);
    EXPECT_EQ(relation_name(), "BETA");
}

} // namespace
