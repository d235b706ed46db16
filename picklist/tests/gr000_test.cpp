// GR000: the two selection lists, ascending and in insertion order, the full
// list's refusal with message 2, and list numbers outside 0 and 1.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "picklist/GR000.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::PickTest;
using picktest::ref;
using Ref = plat::rtl::PStr<5>;

// The keys in use, in stored order. Only the first count entries are read, and list indexes the
// arrays unchecked, so it must be 0 or 1.
std::vector<std::string> keys_of(std::uint8_t list) {
    std::vector<std::string> v;
    for (int i = 0; i < SELECTLIST.count[list]; ++i)
        v.push_back(SELECTLIST.entries[list][i].str());
    return v;
}

bool toggle(std::uint8_t list, int n) {
    // Starts as a refusal, so only a call that sets ok can report success.
    bool ok = false;
    GR_TOGGLE(list, Ref(ref(n)), ok);
    return ok;
}

bool holds(std::uint8_t list, int n) {
    // Starts true, so a miss shows only if GR_CONTAINS writes false itself.
    bool found = true;
    GR_CONTAINS(list, Ref(ref(n)), found);
    return found;
}

using GR000 = PickTest;

TEST_F(GR000, AscendingAndInsertionOrder) {
    GR_INITLIST(0, 0);
    GR_INITLIST(1, 1);
    for (int n : {12, 3, 100}) {
        EXPECT_TRUE(toggle(0, n));
        EXPECT_TRUE(toggle(1, n));
    }
    EXPECT_EQ(keys_of(0), (std::vector<std::string>{ref(3), ref(12), ref(100)}));
    EXPECT_EQ(keys_of(1), (std::vector<std::string>{ref(12), ref(3), ref(100)}));
    EXPECT_TRUE(holds(0, 12));
    // 50 would lie between 12 and 100, and 101 past the last key: a miss inside the order and one
    // at its end.
    EXPECT_FALSE(holds(0, 50));
    EXPECT_FALSE(holds(0, 101));
    EXPECT_TRUE(toggle(1, 3)); // removing the middle closes the gap
    EXPECT_EQ(keys_of(1), (std::vector<std::string>{ref(12), ref(100)}));
    EXPECT_TRUE(toggle(0, 12));
    EXPECT_TRUE(toggle(0, 12)); // twice: as it was
    EXPECT_EQ(keys_of(0), (std::vector<std::string>{ref(3), ref(12), ref(100)}));
    GR_INITLIST(0, 0);
    EXPECT_FALSE(holds(0, 3));
}

TEST_F(GR000, AFullListRefusesANewKeyButStillRemoves) {
    // Queued before the list is filled, because the refusal of key 101 shows its message and waits
    // for a key.
    keys("<snap full><Enter>");
    GR_INITLIST(0, 0);
    // Descending keys make each new one go in front of the ones already held.
    for (int n = 100; n >= 1; --n)
        ASSERT_TRUE(toggle(0, n));
    EXPECT_EQ(SELECTLIST.count[0], 100);
    EXPECT_FALSE(toggle(0, 101));
    EXPECT_EQ(snap_line("full", 23).substr(35, 4), "A02 ");
    EXPECT_EQ(SELECTLIST.count[0], 100);
    EXPECT_FALSE(holds(0, 101));
    // A key already held is removed, which needs no room, so this works at 100 entries.
    EXPECT_TRUE(toggle(0, 50));
    EXPECT_EQ(SELECTLIST.count[0], 99);
    EXPECT_EQ(keys_of(0).front(), ref(1));
    EXPECT_EQ(keys_of(0).back(), ref(100));
}

TEST_F(GR000, OnlyListsZeroAndOne) {
    GR_INITLIST(0, 0);
    // List 2 is refused by the result alone; neither call ends the run.
    EXPECT_FALSE(toggle(2, 5));
    EXPECT_FALSE(holds(2, 5));
    GR_SETLIST(1);
    EXPECT_TRUE(SELECTLIST.active);
    EXPECT_EQ(SELECTLIST.current, 1);
    // A bad number leaves the current list as it was, here 1.
    GR_SETLIST(7);
    EXPECT_EQ(SELECTLIST.current, 1);
    GR_RELEASE();
    EXPECT_FALSE(SELECTLIST.active);
}

} // namespace
