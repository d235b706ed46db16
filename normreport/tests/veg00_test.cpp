// VEG00: the inclusion test by LISTTYPE, with the message that says why a
// relation is refused, on a fixture of raw and derived relations; an unknown
// LISTTYPE is fatal 1000.
#include <gtest/gtest.h>

#include <string>

#include "normreport/VEG00.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::DictText;
using picktest::PickTest;
using picktest::ref;

class VEG00 : public PickTest {
  protected:
    void SetUp() override {
        PickTest::SetUp();
        DictText d;
        // 1 raw with 2 derived from it; 3 raw alone; 4 not raw; 5 (level 3) comes
        // from 6 and 7 and splits into 8 and 9; 10 comes from 6 alone, 11 splits
        // into 8 alone. "to": the relations this one is derived from (it stands in
        // their RLNTO); "from": those derived from it (it stands in their RLNFROM).
        d.relation("R1", ref(1), "RAW", 'R', "RW", 0);
        d.relation("U2", ref(2), "RAW", 'U', "UN", 1, {"R1"});
        d.relation("R3", ref(3), "LONELY", 'R', "RW", 0);
        d.relation("N4", ref(4), "NORMAL", 'N', "3N", 7);
        d.relation("N5", ref(5), "SPLIT", 'N', "2N", 3);
        d.relation("N6", ref(6), "FROM_A", 'N', "", 1, {}, {"N5", "N10", "N11"});
        d.relation("N7", ref(7), "FROM_B", 'N', "", 1, {}, {"N5", "N11"});
        d.relation("N8", ref(8), "INTO_A", 'N', "", 7, {"N5", "N10", "N11"});
        d.relation("N9", ref(9), "INTO_B", 'N', "", 7, {"N5", "N10"});
        d.relation("N10", ref(10), "FROM_ONE", 'N', "", 7);
        d.relation("N11", ref(11), "INTO_ONE", 'N', "", 2);
        dictionary(d.str());
    }
};

struct Case {
    std::int16_t listtype;
    int ref;
    bool allowed;
    std::int16_t message;
};

TEST_F(VEG00, EachListTypeAllowsOrRefusesWithItsMessage) {
    const Case cases[] = {
        {0, 4, true, 0},    {1, 1, true, 0},    {1, 3, false, 8},  {1, 4, false, 70},
        {2, 3, true, 0},    {2, 1, false, 6},   {2, 4, false, 70}, {3, 5, true, 0},
        {3, 4, false, 0},   {4, 4, true, 0},    {4, 5, false, 0},  {5, 5, true, 0},
        {5, 10, false, 54}, {5, 11, false, 54}, {5, 4, false, 54},
    };
    for (const Case& c : cases) {
        std::int16_t message = -1;
        const bool allowed = VEG_INCLUDE(c.listtype, plat::rtl::PStr<5>(ref(c.ref)), message);
        EXPECT_EQ(allowed, c.allowed) << "LISTTYPE " << c.listtype << ", relation " << c.ref;
        EXPECT_EQ(message, c.message) << "LISTTYPE " << c.listtype << ", relation " << c.ref;
    }
}

TEST_F(VEG00, AnUnknownListTypeIsFatal) {
    keys("<Enter>");
    std::string report;
    std::int16_t message = 0;
    EXPECT_EQ(run([&] { VEG_INCLUDE(6, plat::rtl::PStr<5>(ref(1)), message); }, &report), 1);
    EXPECT_NE(report.find("Error Code4000, Status 6"), std::string::npos) << report;
}

TEST_F(VEG00, AReferenceNotInTheDictionaryIsFatal) {
    keys("<Enter>");
    std::string report;
    std::int16_t message = 0;
    EXPECT_EQ(run([&] { VEG_INCLUDE(1, plat::rtl::PStr<5>(ref(99)), message); }, &report), 1);
    EXPECT_NE(report.find("Error Code3005, Status 255"), std::string::npos) << report;
}

} // namespace
