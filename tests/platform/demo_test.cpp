// The platform test program run as a user meets it: headless, with a key
// script, through EXEC of a child that draws a framed window.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

namespace {

using korv::test::screen_row;
using korv::test::trimmed;

using korv::test::RunSpec;

// The script types two letters, opens the child with F2 and takes one snapshot before the child,
// one while it waits for Enter and one after it has ended.
TEST(Demo, ChildDrawsAWindowAndWritesIntoTheParentsBlock) {
    auto r = korv::test::run(RunSpec{
        .program = "korvdemo", .keys = "hi<snap typed><F2><snap child><Enter><snap back><Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string typed = r.screen("typed");
    EXPECT_EQ(trimmed(screen_row(typed, 0)), "  KORVELDIN platform test");
    EXPECT_EQ(trimmed(screen_row(typed, 4)), "  hi");

    std::string child = r.screen("child");
    // The window spans columns 20 to 59, which is 40 cells: two corners with 38 bars between them.
    std::string top = std::string(20, ' ') + "╔";
    for (int i = 0; i < 38; ++i)
        top += "═";
    EXPECT_EQ(trimmed(screen_row(child, 8)), top + "╗");
    // Inside the frame, 2 blanks, 25 characters of text and 11 blanks fill the same 38 cells.
    EXPECT_EQ(trimmed(screen_row(child, 10)),
              std::string(20, ' ') + "║  Child window: press Enter" + std::string(11, ' ') + "║");
    // The parent's text around the window is still there.
    EXPECT_EQ(trimmed(screen_row(child, 4)), "  hi");

    std::string back = r.screen("back");
    // Row 8 held the top of the frame, so a blank row shows that the child put the saved cells
    // back.
    EXPECT_EQ(trimmed(screen_row(back, 8)), "");
    EXPECT_EQ(trimmed(screen_row(back, 20)), "  Child wrote: hello from the child");
    EXPECT_EQ(trimmed(screen_row(back, 21)), "  Child ended with code 7");

    // Attributes: the window frame is white on red.
    std::string dump = r.dump("child");
    // The attributes follow the first empty line of the dump, two hex digits a cell, so column 20
    // starts at character 40.
    std::string attrs = dump.substr(dump.find("\n\n") + 2);
    EXPECT_EQ(screen_row(attrs, 8).substr(40, 2), "4F");
    EXPECT_EQ(screen_row(attrs, 4).substr(0, 2), "1E");
}

TEST(Demo, WrongKeyBeepsWithTheKeyCount) {
    auto r = korv::test::run(RunSpec{.program = "korvdemo", .keys = "ab<Tab>c<Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Tab is the third key after a and b, and the c that follows it is echoed without a beep.
    EXPECT_EQ(r.beeps(), std::vector<int>{3});
}

TEST(Demo, ExhaustedScriptInTheChildEndsBothWithCode3) {
    // There is no Enter for the child's window, so the script runs out while the child is polling
    // for a key.
    auto r = korv::test::run(RunSpec{.program = "korvdemo", .keys = "x<F2>"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("key script exhausted"), std::string::npos);
    // The root still writes its exit dump.
    EXPECT_FALSE(r.dump("exit").empty());
}

TEST(Demo, ExitDumpIsTwentyFiveLinesTextThenAttributes) {
    auto r = korv::test::run(RunSpec{.program = "korvdemo", .keys = "<Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string d = r.dump("exit");
    int lines = 0;
    for (char c : d)
        lines += c == '\n';
    // That is 25 text rows, one empty line and 25 attribute rows.
    EXPECT_EQ(lines, 51);
    std::string attrs;
    for (int i = 0; i < 80; ++i)
        attrs += "07";
    // Rows 0 to 24 are text and row 25 is empty, so row 26 is the first attribute row.
    EXPECT_EQ(screen_row(d, 26), attrs);
}

TEST(Demo, NoKeyScriptAndNoTerminalIsRefusedClearly) {
    auto r = korv::test::run(RunSpec{.program = "korvdemo", .env = {{"KORVELDIN_KEYS", ""}}});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("KORVELDIN_KEYS"), std::string::npos) << r.err;
}

} // namespace
