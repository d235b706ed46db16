// RFE01: the walk over packed relation fields: across records, past the ends,
// records holding no entries or a count beyond 30, finds by reference and by
// (base) name, and the saved positions.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "picklist/AC000.h"
#include "picklist/RFE01.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::DictText;
using picktest::field;
using picktest::PickTest;
using picktest::ref;

// Checks the cursor that walks a relation's packed field entries, on six small relations loaded
// into a fresh dictionary before each test. A test normally makes one relation current through
// start(), which also resets the walk, then moves by step, reference or name and unpacks the entry
// it stands on. The position is state kept by the library between calls, so the status a call
// gives depends on the calls before it. Two refusals are told apart: 255 when the search or step
// finds nothing, 22 when there is no current entry or relation to work from.
class RFE01 : public PickTest {
  protected:
    void SetUp() override {
        PickTest::SetUp();
        DictText d;
        d.relation("N1", ref(1), "NOFIELDS", 'R');
        d.relation("N2", ref(2), "WIDE", 'R');
        std::vector<RFEFIELD> first, second;
        for (int i = 1; i <= 30; ++i)
            first.push_back(field(ref(i), "F" + std::to_string(i)));
        // Four different marks, one of them lower case, so that a swapped or case-folded mark
        // shows up in the walk test.
        second.push_back(field(ref(31), "F31", 'K', 'Y', 'n', 'M'));
        d.rfe("N2", first);
        d.rfe("N2", second);
        d.relation("N3", ref(3), "HOLES", 'R');
        d.rfe("N3", {field(ref(1), "A")});
        d.rfe_raw("N3", {}, 0); // a record without entries
        // Reference 1 is now in both the first and the last record of N3, which lets the find by
        // reference show which of the two it takes.
        d.rfe("N3", {field(ref(2), "B"), field(ref(1), "A_AGAIN")});
        d.relation("N4", ref(4), "OVERFULL", 'R');
        std::vector<RFEFIELD> all;
        for (int i = 1; i <= 30; ++i)
            all.push_back(field(ref(i), "G" + std::to_string(i)));
        d.rfe_raw("N4", all, 40); // a count beyond the 30 entries
        d.relation("N5", ref(5), "NAMES", 'R');
        d.rfe("N5",
              {field(ref(1), "ORDER"), field(ref(2), "ORDERLINE"), field(ref(3), "ORDER_{SHIP}"),
               field(ref(4), "ORDER{BILL}"), field(ref(5), "ORDERX")});
        // The composite X_{Q} stands before the plain X, and each has different neighbours, so the
        // entry a scan lands on tells which of the two it started from.
        d.relation("N6", ref(6), "BASES", 'R');
        d.rfe("N6", {field(ref(1), "A"), field(ref(2), "X_{Q}"), field(ref(3), "B"),
                     field(ref(4), "X"), field(ref(5), "C")});
        dictionary(d.str());
    }
    // Looks the relation up by its reference number, not by a name such as WIDE. The status of
    // RFE_STARTFIELDS is handed back unchecked because 255 is the right answer for a relation
    // without fields.
    DMLSTATUS start(int relation) {
        EXPECT_EQ(AC_FINDNAMED(AC_RELATION, ' ', ACNAME(std::to_string(relation))), 0);
        return RFE_STARTFIELDS();
    }
    // Every entry's name in the direction from the first or last one.
    std::vector<std::string> walk(bool forward) {
        // The loop ends on any status but 0, so a walk cut short by an error shows only as missing
        // names. It leaves no current entry behind.
        std::vector<std::string> v;
        RFEFIELD f;
        for (DMLSTATUS st = RFE_GETFIELD(forward ? RFE_FIRST : RFE_LAST, f); st == 0;
             st = RFE_GETFIELD(forward ? RFE_NEXT : RFE_PRIOR, f))
            v.push_back(f.name.str());
        return v;
    }
};

// FIRST and LAST find nothing and give 255, while NEXT and RFE_UNPACK need an entry to stand on
// and give 22.
TEST_F(RFE01, NoFieldsGives255Everywhere) {
    EXPECT_EQ(start(1), 255);
    RFEFIELD f;
    EXPECT_EQ(RFE_GETFIELD(RFE_FIRST, f), 255);
    EXPECT_EQ(RFE_GETFIELD(RFE_LAST, f), 255);
    EXPECT_EQ(RFE_GETFIELD(RFE_NEXT, f), 22);
    EXPECT_EQ(RFE_FINDREF(plat::rtl::PStr<5>(ref(1))), 255);
    EXPECT_EQ(RFE_FINDNAME(RFE_NEXT, ACNAME("A")), 255);
    EXPECT_EQ(RFE_UNPACK(f), 22);
}

TEST_F(RFE01, NoCurrentRelationGives22) {
    EXPECT_EQ(RFE_STARTFIELDS(), 22);
    RFEFIELD f;
    EXPECT_EQ(RFE_GETFIELD(RFE_FIRST, f), 255);
}

// Stepping off the end gives 255 once and drops the position, so a second NEXT gives 22 instead of
// starting over. F30 is the last entry of the first record, so the step to F31 has to fetch the
// second record.
TEST_F(RFE01, WalksAcrossRecordsAndStopsPastTheEnds) {
    ASSERT_EQ(start(2), 0);
    std::vector<std::string> names;
    for (int i = 1; i <= 31; ++i)
        names.push_back("F" + std::to_string(i));
    EXPECT_EQ(walk(true), names);
    RFEFIELD f;
    EXPECT_EQ(RFE_GETFIELD(RFE_NEXT, f), 22); // the walk stopped
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(walk(false), names);

    ASSERT_EQ(RFE_FINDREF(plat::rtl::PStr<5>(ref(30))), 0);
    ASSERT_EQ(RFE_GETFIELD(RFE_NEXT, f), 0);
    EXPECT_EQ(f.name.str(), "F31");
    EXPECT_EQ(f.ref.str(), ref(31));
    EXPECT_EQ((std::string{f.mark1, f.mark2, f.mark3, f.mark4}), "KYnM");
    EXPECT_EQ(RFE_GETFIELD(RFE_NEXT, f), 255);
    EXPECT_EQ(RFE_GETFIELD(RFE_NEXT, f), 22);
}

// The empty middle record of N3 must not end the walk in either direction. In N4 the stored count
// of 40 is cut to 30, both when walking forward and when LAST picks its entry, which is G30.
TEST_F(RFE01, RecordsWithoutEntriesArePassedAndCountsKeptToThirty) {
    ASSERT_EQ(start(3), 0);
    EXPECT_EQ(walk(true), (std::vector<std::string>{"A", "B", "A_AGAIN"}));
    EXPECT_EQ(walk(false), (std::vector<std::string>{"A_AGAIN", "B", "A"}));
    ASSERT_EQ(start(4), 0);
    const auto all = walk(true);
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all.back(), "G30");
    RFEFIELD f;
    ASSERT_EQ(RFE_GETFIELD(RFE_LAST, f), 0);
    EXPECT_EQ(f.name.str(), "G30");
}

// The search starts from the first record whatever the current position: from A_AGAIN it still
// gives A. A failed search leaves no current entry, hence the 22 from RFE_UNPACK.
TEST_F(RFE01, FindRefTakesTheFirstEntryWithTheReference) {
    ASSERT_EQ(start(3), 0);
    RFEFIELD f;
    ASSERT_EQ(RFE_GETFIELD(RFE_LAST, f), 0); // on the second "    1"
    ASSERT_EQ(RFE_FINDREF(plat::rtl::PStr<5>(ref(1))), 0);
    ASSERT_EQ(RFE_UNPACK(f), 0);
    EXPECT_EQ(f.name.str(), "A");
    EXPECT_EQ(RFE_FINDREF(plat::rtl::PStr<5>(ref(9))), 255);
    EXPECT_EQ(RFE_UNPACK(f), 22);
}

TEST_F(RFE01, FindNameMatchesTheCompositesOfABaseName) {
    ASSERT_EQ(start(5), 0);
    std::vector<std::string> found;
    RFEFIELD f;
    // Without a current entry RFE_FINDNAME starts at the end its direction implies, unlike
    // RFE_GETFIELD with NEXT. The failed find that ends this loop drops the position, so the PRIOR
    // loop below begins at the last entry.
    while (RFE_FINDNAME(RFE_NEXT, ACNAME("ORDER")) == 0) {
        RFE_UNPACK(f);
        found.push_back(f.name.str());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"ORDER", "ORDER_{SHIP}", "ORDER{BILL}"}));
    found.clear();
    while (RFE_FINDNAME(RFE_PRIOR, ACNAME("ORDER")) == 0) {
        RFE_UNPACK(f);
        found.push_back(f.name.str());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"ORDER{BILL}", "ORDER_{SHIP}", "ORDER"}));
    EXPECT_EQ(RFE_FINDNAME(RFE_NEXT, ACNAME("ORDERLINE")), 0);
    EXPECT_EQ(RFE_FINDNAME(RFE_NEXT, ACNAME("ORDERLINE")), 255);
}

// A scan from an anchor named by its name starts from that very field, not from
// a composite of it that comes first.
TEST_F(RFE01, ScanFromANamedAnchorStandsOnThatField) {
    // With the fields A, X_{Q}, B, X, C, the scan forward from X gives C and the scan back gives
    // B. Standing on X_{Q} by mistake would give B and A.
    ASSERT_EQ(start(6), 0);
    RFEFIELD f;
    ASSERT_EQ(AC_SCAN(AC_FIELD, ' ', 0, ACNAME("X"), ACNAME(), AC_NEXT), 0);
    ASSERT_EQ(RFE_UNPACK(f), 0);
    EXPECT_EQ(f.name.str(), "C");
    ASSERT_EQ(AC_SCAN(AC_FIELD, ' ', 0, ACNAME("X"), ACNAME(), AC_PRIOR), 0);
    ASSERT_EQ(RFE_UNPACK(f), 0);
    EXPECT_EQ(f.name.str(), "B");
    ASSERT_EQ(AC_SCAN(AC_FIELD, ' ', 0, ACNAME("X_{Q}"), ACNAME(), AC_NEXT), 0);
    ASSERT_EQ(RFE_UNPACK(f), 0);
    EXPECT_EQ(f.name.str(), "B");
    // An anchor that is not among the fields gives 22, not the 255 of a scan that runs out.
    EXPECT_EQ(AC_SCAN(AC_FIELD, ' ', 0, ACNAME("Y"), ACNAME(), AC_NEXT), 22);
}

// Slots run from 1 to 10, and a number outside them gives 25. A slot never filled gives 24, while
// one saved before the walk had an entry restores to 255.
TEST_F(RFE01, SavedPositions) {
    ASSERT_EQ(start(2), 0);
    EXPECT_EQ(RFE_RESTOREPOS(1), 24); // never saved
    EXPECT_EQ(RFE_SAVEPOS(2), 0);     // saved before the walk started
    EXPECT_EQ(RFE_RESTOREPOS(2), 255);
    EXPECT_EQ(RFE_SAVEPOS(0), 25);
    EXPECT_EQ(RFE_SAVEPOS(11), 25);
    EXPECT_EQ(RFE_RESTOREPOS(11), 25);
    ASSERT_EQ(RFE_FINDREF(plat::rtl::PStr<5>(ref(31))), 0);
    EXPECT_EQ(RFE_SAVEPOS(10), 0);
    RFEFIELD f;
    RFE_GETFIELD(RFE_FIRST, f);
    ASSERT_EQ(RFE_RESTOREPOS(10), 0);
    ASSERT_EQ(RFE_UNPACK(f), 0);
    EXPECT_EQ(f.name.str(), "F31");
    ASSERT_EQ(start(1), 255); // a new start forgets the positions
    EXPECT_EQ(RFE_RESTOREPOS(10), 24);
}

} // namespace
