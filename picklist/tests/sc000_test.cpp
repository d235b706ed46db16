// SC000: the name rules as one table, the text helpers, and the name dialogue's
// Enter, Esc and End with their messages.
#include <gtest/gtest.h>
#include <string>

#include "base/DS000.h"
#include "base/KB001.h"
#include "picklist/SC000.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::PickTest;
using Name = plat::rtl::PStr<31>;

// Tests the name rules on two levels: direct calls compare rule numbers and reworked text, then
// scripted keys drive the whole dialogue. Dialogue tests queue their keys before calling enter,
// which runs SC_ENTERNAME on them and returns its verdict, while the name comes back through the
// reference. Snaps named in the key string are read afterwards, to see what row 23 held at that
// moment.
struct RuleCase {
    std::string name;
    int kind;
    int rule;
};

TEST(NameRules, Table) {
    KB_BUILDSETS();
    // The order of the checks shows where a name breaks two rules: "__" yields 7, not 9. A blank
    // counts like an underscore before a brace, so "ORDER {HIST}" passes where "ORDER{HIST}"
    // yields 82. Kind 2 accepts the leading digit that kind 1 refuses with 56.
    const RuleCase cases[] = {
        {"ORDER_LINE", 0, 0},
        {"ORDER__LINE", 0, 7},
        {"_ORDER", 0, 9},
        {"ORDER_", 0, 9},
        {"1ST_ORDER", 1, 56},
        {"1ST_ORDER", 2, 0},
        {"ORDER_{HIST}", 0, 0},
        {"ORDERHIST}", 0, 18},
        {"ORDER_{HIST", 0, 19},
        {"A_{B}_{C}", 0, 20},
        {"A_{B{C}", 0, 20},
        {"ORDER_}HIST{", 0, 21},
        {"{AB}", 0, 56},
        {"{AB}", 2, 22},
        {"ORDER_{HIST}X", 0, 23},
        {"ORDER_{}", 0, 25},
        {"ORDER{HIST}", 0, 82},
        {"ORDER_{_HIST}", 0, 86},
        {"ORDER_{HIST_}", 0, 86},
        {"TWO WORDS", 0, 0},
        {"ORDER {HIST}", 0, 0},
        {"A", 1, 0},
        {"__", 0, 7},
        {"_", 0, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SC_NAMERULE(c.name, static_cast<std::uint8_t>(c.kind)), c.rule)
            << c.name << " kind " << c.kind;
}

TEST(NameRules, TextHelpers) {
    // The second argument picks the side: 0 trims the front, 1 the back, 2 both.
    EXPECT_EQ(SC_TRIMMED("  a b  ", 0), "a b  ");
    EXPECT_EQ(SC_TRIMMED("  a b  ", 1), "  a b");
    EXPECT_EQ(SC_TRIMMED("  a b  ", 2), "a b");
    EXPECT_EQ(SC_TRIMMED("    ", 2), "");
    EXPECT_EQ(SC_TRIMMED("    ", 0), "");
    EXPECT_EQ(SC_TRIMMED("", 1), "");
    Name n("A B C");
    SC_BLANKSTOUNDERSCORE(n);
    EXPECT_EQ(n.str(), "A_B_C");
    for (auto [in, out] : {std::pair{"ORDER_{HIST}", "ORDER"}, std::pair{"ORDER{HIST}", "ORDER"},
                           std::pair{"ORDER", "ORDER"}, std::pair{"{X}", ""}}) {
        // The underscore before the brace goes too, and a name that is all braces ends up empty.
        Name b(in);
        SC_BASENAME(b);
        EXPECT_EQ(b.str(), out);
    }
    Name braces("A {B}");
    bool ok = false;
    // The check also rewrites its argument: the blank comes back as an underscore.
    SC_CHECKBRACES(braces, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(braces.str(), "A_{B}");
}

class NameEntry : public PickTest {
  protected:
    bool enter(std::uint8_t context, std::uint8_t kind, Name& name) {
        bool ok = false;
        SC_ENTERNAME(context, kind, name, ok);
        return ok;
    }
};

TEST_F(NameEntry, TwoWordsBecomeOneName) {
    keys("two words<Enter>");
    Name n;
    EXPECT_TRUE(enter(0, 0, n));
    EXPECT_EQ(n.str(), "TWO_WORDS");
    EXPECT_EQ(beeps(), 0);
}

TEST_F(NameEntry, ABrokenRuleShowsTheNameAndItsMessageThenEditsOn) {
    // The second Enter answers the message. A__B has four characters and X_B three, so after Del
    // has removed one, the x must overtype, not insert.
    keys("a  b<Enter><snap rule><Enter><C-Left><Del>x<Enter>");
    Name n;
    EXPECT_TRUE(enter(0, 0, n));
    EXPECT_EQ(n.str(), "X_B");
    const std::string row23 = snap_line("rule", 23);
    EXPECT_EQ(row23.substr(0, 5), "A__B ");
    EXPECT_EQ(row23.substr(35, 4), "A07 ");
    EXPECT_EQ(snap_attr("rule", 23, 0), DS_ATTR[3]); // the name in screen attribute 3
}

TEST_F(NameEntry, EmptyEnterEscAndEnd) {
    Name n;
    keys("<Enter>");
    EXPECT_FALSE(enter(0, 0, n));
    keys("abc<Esc>");
    n.clear();
    EXPECT_FALSE(enter(0, 0, n));
    EXPECT_EQ(n.str(), "");
    // In context 1 End leaves only when the field is empty: with abc in it message 63 appears, and
    // after C-BS has cleared the text the next End gets out.
    keys("abc<End><snap end><Enter><C-BS><End>");
    n.clear();
    EXPECT_FALSE(enter(1, 0, n));
    EXPECT_EQ(snap_line("end", 23).substr(35, 4), "A63 ");
    EXPECT_EQ(n.str(), "");
    keys("<End><Esc>"); // End is no way out in context 0
    n.clear();
    EXPECT_FALSE(enter(0, 0, n));
    EXPECT_EQ(beeps(), 2); // the message of End, and End refused
}

TEST_F(NameEntry, BracesCannotBeTypedOutsideNameKindZero) {
    keys("a{b}<Enter>");
    Name n;
    EXPECT_TRUE(enter(0, 1, n));
    EXPECT_EQ(n.str(), "AB");
    EXPECT_EQ(beeps(), 2);
    keys("r_{x}<Enter>");
    n.clear();
    EXPECT_TRUE(enter(0, 0, n));
    EXPECT_EQ(n.str(), "R_{X}");
}

} // namespace
