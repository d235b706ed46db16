// basex_msx_demo run headless as a user meets it: messages of a compiled
// MSFILE.KV on its screen, the status check's fatal banner and error number, and
// the end without a banner when the message file is missing.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using korv::test::Result;
using korv::test::RunSpec;
using korv::test::TempDir;

constexpr const char* kSource = R"(
[M 1]
cls 10
text 3 60 3 "A message text of forty characters here"
text 24 79 4 "wraps"
[M 2]
clearline 3 2
answer 2
text 22 0 6 "Keep (A) or drop (B)?"
)";

class Home {
  public:
    Home() {
        korv::test::write_file(dir_.path() / "m.src", kSource);
        std::string cmd = (korv::test::bin_dir() / "korvdata").string() + " build '" +
                          dir_.path().string() + "' '" + (dir_.path() / "m.src").string() + "'";
        // The library's own sources make the set complete (help frame, general topic).
        for (const char* lib : {"errors.src", "help.src", "scripts.src"})
            cmd += " " + (korv::test::source_dir() / "data/lib" / lib).string();
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::string path() const { return dir_.path().string(); }
    void remove(const char* name) const { std::filesystem::remove(dir_.path() / name); }

  private:
    TempDir dir_;
};

Result demo(const Home& home, const std::string& commands, const std::string& keys) {
    RunSpec r;
    r.program = "basex_msx_demo";
    r.params = home.path() + " " + commands;
    r.keys = keys;
    return korv::test::run(r);
}

TEST(MsxDemo, ShowsMessagesOneAfterTheOther) {
    const Home home;
    const Result r = demo(home, "1 2", "<snap one><Enter><snap two><Enter>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string one = r.screen("one");
    // Row 3 from column 60 holds 20 characters; the text goes on at row 4, column 0.
    EXPECT_NE(one.find(std::string(60, ' ') + "A message text of fo\n"), std::string::npos) << one;
    EXPECT_NE(one.find("\nrty characters here" + std::string(61, ' ') + "\n"), std::string::npos)
        << one;
    // The last cell of the screen, then the top left corner.
    EXPECT_EQ(one.substr(0, 4), "raps");
    EXPECT_EQ(one.substr(one.size() - 2), "w\n");
    // The colour slots are 10h + slot: slot 3 for the first text.
    const std::string dump = r.dump("one");
    const std::string attrs = dump.substr(dump.find("\n\n") + 2);
    EXPECT_EQ(attrs.substr(3 * 161 + 120, 2), "13") << attrs.substr(3 * 161, 160);
    const std::string two = r.screen("two");
    EXPECT_NE(two.find("\n" + std::string(80, ' ') + "\nrty characters"), std::string::npos) << two;
    EXPECT_NE(two.find("Keep (A) or drop (B)?"), std::string::npos);
}

TEST(MsxDemo, AskReadsOnlyItsLetters) {
    const Home home;
    const Result r = demo(home, "ask 2", "c<F1>b<snap asked><Enter>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.screen("asked").find("answer 66"), std::string::npos);
    EXPECT_EQ(r.beeps().size(), 2u);
}

TEST(MsxDemo, StatusCheckFatalBanner) {
    const Home home;
    const Result r = demo(home, "check 255 check 17", "<Enter>x<Esc><snap banner><Enter>");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Error Code6300, Status 17"), std::string::npos) << r.err;
    const std::string s = r.screen("banner");
    EXPECT_NE(s.find("*****     B00  KORVELDIN FATAL ERROR      *****"), std::string::npos) << s;
    EXPECT_NE(s.find("Error code    : 1300"), std::string::npos) << s;
    EXPECT_NE(s.find("Database code : 17"), std::string::npos) << s;
    EXPECT_NE(s.find("Description   : DBCHECKX - Database full"), std::string::npos) << s;
    EXPECT_EQ(r.beeps().size(), 2u); // x and Esc
}

TEST(MsxDemo, MissingMessageFileEndsWithoutBanner) {
    const Home home;
    home.remove("MSFILE.KV");
    const Result r = demo(home, "1", "<Enter>");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Message file missing  Error Code5000, Status 0"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("B00"), std::string::npos);
}

} // namespace
