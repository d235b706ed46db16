// CO000 common routines and the SC000 blank scans: references, names, words,
// date, and the status check with its fatal banner.
#include "base/CO000.h"
#include "base/SC000.h"
#include "base/tests/base_fixture.h"

#include <cstdlib>
#include <string>

namespace {

using basetest::BaseTest;

class Common : public BaseTest {};

// An accepted reference is moved right to fill five positions, with its own trailing blank kept: "
// 7 " becomes "   7 ". A refused one leaves the target as it was, which the starting value "old"
// shows.
TEST_F(Common, FormatRef) {
    struct Case {
        std::string source;
        bool ok;
        std::string target;
    };
    const Case cases[] = {
        {"12", true, "   12"},  {"    1", true, "    1"}, {"99999", true, "99999"},
        {" 7 ", true, "   7 "}, {"123456", false, "old"}, {"", false, "old"},
        {"1a", false, "old"},
    };
    for (const Case& c : cases) {
        PStr<5> target("old");
        // Starts as the opposite of the expected answer, so a call that failed to set it would be
        // noticed.
        bool ok = !c.ok;
        CO_FORMATREF(c.source, target, ok);
        EXPECT_EQ(ok, c.ok) << '"' << c.source << '"';
        EXPECT_EQ(target.str(), c.target) << '"' << c.source << '"';
    }
}

// Adds one and keeps the width at five. Carries may use up leading blanks, as from " 9999" to
// "10000", and an empty reference counts as zero.
TEST_F(Common, IncRef) {
    const std::pair<std::string, std::string> cases[] = {
        {"  199", "  200"}, {"    9", "   10"}, {"    1", "    2"},
        {"99998", "99999"}, {" 9999", "10000"}, {"", "    1"},
    };
    for (const auto& [in, out] : cases) {
        PStr<5> ref(in);
        CO_INCREF(ref);
        EXPECT_EQ(ref.str(), out) << '"' << in << '"';
        EXPECT_EQ(ref.size(), 5u);
    }
}

// 99999 plus one needs six digits, so CO_INCREF ends the run instead of wrapping. Its error 10 is
// reported as 3010. The Enter must be queued beforehand, because the banner waits for it.
TEST_F(Common, IncRefOverflowIsFatal10) {
    keys("<Enter>");
    std::string report;
    EXPECT_EQ(run(
                  [] {
                      PStr<5> ref("99999");
                      CO_INCREF(ref);
                  },
                  &report),
              1);
    EXPECT_EQ(report, "? Error: KORVELDIN Error    Error Code3010, Status 0");
    EXPECT_NE(screen().find("Description   : Reference number overflow"), std::string::npos);
}

// Words count from 1 and a run of blanks separates only once. Number 0 or one past the last word
// gives an empty result, and the initial "x" proves that the old content is cleared.
TEST_F(Common, GetWord) {
    const std::string line = "  /data/dir   LASER  R";
    const std::pair<int, std::string> cases[] = {
        {1, "/data/dir"}, {2, "LASER"}, {3, "R"}, {4, ""}, {0, ""},
    };
    for (const auto& [n, want] : cases) {
        PStr<65> word("x");
        CO_GETWORD(line, static_cast<std::int16_t>(n), word);
        EXPECT_EQ(word.str(), want) << n;
    }
    // A word longer than the caller's capacity is cut to it.
    PStr<8> code;
    CO_GETWORD("dir PRINTERCODE", 2, code);
    EXPECT_EQ(code.str(), "PRINTERC");
    PStr<8> none("x");
    CO_GETWORD("", 1, none);
    EXPECT_EQ(none.str(), "");
}

// Positions count from 1. Mode ' ' finds the first blank from start on, or length + 1 if there is
// none: "abcd" gives 5. Mode 'N' finds the first non-blank, or 0. The 'x' case behaves like 'N':
// from 3 in "ab cd" it gives 4.
TEST_F(Common, BlankScans) {
    struct Case {
        char mode;
        const char* line;
        int start, want;
    };
    const Case cases[] = {
        {' ', "ab cd", 1, 3}, {' ', "abcd", 1, 5},  {' ', "ab cd", 4, 6}, {'N', "  x", 1, 3},
        {'N', "   ", 1, 0},   {'x', "ab cd", 3, 4}, {'N', "", 1, 0},      {' ', "", 1, 1},
    };
    for (const Case& c : cases) {
        std::int16_t pos = -1;
        SC_SCAN(c.mode, c.line, static_cast<std::int16_t>(c.start), pos);
        EXPECT_EQ(pos, c.want) << c.mode << '"' << c.line << '"' << c.start;
    }
}

// Underscores next to the braces are dropped on both sides, so "ORDER__{__HIST__}" still gives
// ORDER and HIST, while the one inside "B_C" stays. A name without braces, or with empty ones,
// gives an empty qualifier.
TEST_F(Common, SplitAndBuildNames) {
    struct Case {
        std::string name, base, qualifier;
    };
    const Case cases[] = {
        {"ORDER_{HIST}", "ORDER", "HIST"},
        {"ORDER__{__HIST__}", "ORDER", "HIST"},
        {"ORDER", "ORDER", ""},
        {"ORDER_{}", "ORDER", ""},
        {"A_{B_C}", "A", "B_C"},
    };
    for (const Case& c : cases) {
        PStr<31> base("old"), q("old");
        CO_SPLITNAME(PStr<31>(c.name), base, q);
        EXPECT_EQ(base.str(), c.base) << c.name;
        EXPECT_EQ(q.str(), c.qualifier) << c.name;
    }
    EXPECT_EQ(CO_BUILDNAME(PStr<31>("ORDER"), PStr<31>("HIST")).str(), "ORDER_{HIST}");
    // An empty qualifier adds no braces, so building does not bring back the form "ORDER_{}".
    EXPECT_EQ(CO_BUILDNAME(PStr<31>("ORDER"), PStr<31>("")).str(), "ORDER");
}

TEST_F(Common, DictionaryNames) {
    // Blanks that pad a name to eight are kept in front of the comma.
    EXPECT_EQ(CO_JOINNAMES(PStr<8>("ENNAME  "), PStr<8>("ENTITIES")).str(), "ENNAME  ,ENTITIES");
    EXPECT_EQ(CO_NAMEITEM(PStr<8>("ENTITIES")).str(), "ENNAME  ");
    EXPECT_EQ(CO_REFITEM(PStr<8>("RELNAMES")).str(), "REREF   ");
    // The last two pairs show that an unlisted name and an empty one both give 0.
    const std::pair<const char*, int> types[] = {{"RLNREFS", 1}, {"RFEORDER", 2}, {"ENTITIES", 3},
                                                 {"EDINUM", 4},  {"RELTO", 5},    {"DIREFS", 6},
                                                 {"DSNAMES", 7}, {"PDRECS", 0},   {"", 0}};
    for (const auto& [name, code] : types)
        EXPECT_EQ(CO_RECTYPE(PStr<8>(name)), code) << name;
}

// KORVELDIN_TODAY fixes the date, and day 5 of month 3 makes a swap of the two visible. Format 7
// is not a known one and fills all ten positions with slashes.
TEST_F(Common, TodayInTheCountryFormats) {
    setenv("KORVELDIN_TODAY", "1990-03-05", 1);
    const std::pair<const char*, std::string> cases[] = {
        {"0", "03/05/1990"}, {"1", "05/03/1990"}, {"2", "1990/03/05"}, {"7", "//////////"}};
    for (const auto& [fmt, want] : cases) {
        setenv("KORVELDIN_DATEFMT", fmt, 1);
        std::array<char, 10> date{};
        CO_TODAY(date);
        // The array has no terminating NUL, so the length is given explicitly.
        EXPECT_EQ(std::string(date.data(), 10), want) << fmt;
    }
    // SetUp does not clear these two variables; left set, they would reach the tests that run
    // later.
    unsetenv("KORVELDIN_DATEFMT");
    unsetenv("KORVELDIN_TODAY");
}

// The clock differs from run to run, so only the shape is checked: a blank, then three pairs of
// digits with colons between them.
TEST_F(Common, NowIsABlankAndTheTime) {
    std::array<char, 9> t{};
    CO_NOW(t);
    const std::string s(t.data(), 9);
    EXPECT_EQ(s[0], ' ');
    EXPECT_EQ(s[3], ':');
    EXPECT_EQ(s[6], ':');
    for (int i : {1, 2, 4, 5, 7, 8})
        EXPECT_TRUE(s[i] >= '0' && s[i] <= '9') << s;
}

TEST_F(Common, StatusCheckAccepts) {
    const std::pair<DMLSTATUS, STATUSSET> cases[] = {
        {0, STATUSSET{0}}, {255, STATUSSET{0, 255}}, {21, STATUSSET{0, 21, 255}}};
    // An accepted status is handed back unchanged, so callers can go on to tell 0 from 255.
    for (const auto& [status, set] : cases)
        EXPECT_EQ(CO_CHECKSTATUS(status, set), status);
}

TEST_F(Common, StatusCheckRefusesWithTheBanner) {
    struct Case {
        DMLSTATUS status;
        STATUSSET accepted;
    };
    // Zero is no exception: it is refused when the set lacks it. 300 must be reported in full, not
    // reduced to its low byte, 44.
    const Case cases[] = {{255, STATUSSET{0}}, {0, STATUSSET{255}}, {300, STATUSSET{0}}};
    for (const Case& c : cases) {
        // The screen and the beep log have to be empty for each case, since beeps() counts
        // everything since SetUp.
        TearDown();
        SetUp();
        keys("x<Enter>");
        std::string report;
        EXPECT_EQ(run([&] { CO_CHECKSTATUS(c.status, c.accepted); }, &report), 1);
        EXPECT_EQ(report,
                  "? Error: KORVELDIN Error    Error Code3005, Status " + std::to_string(c.status));
        const std::string s = screen();
        EXPECT_NE(s.find("Database code : " + std::to_string(c.status)), std::string::npos);
        EXPECT_NE(s.find("Description   : Unexpected database status code"), std::string::npos);
        EXPECT_EQ(beeps(), 1); // "x" is refused
    }
}

} // namespace

#include "base/DIAG00.h"
#include "base/MDBS.h"

#include <filesystem>

namespace {

// The table is filled by MDBS_INIT, which has to run before any name is read. Spot checks at both
// ends and at 19 and 20 would show a shifted entry, and the named members must agree with their
// positions.
TEST(DictionaryNameTable, FortyFiveNamesInOrder) {
    MDBS_INIT();
    EXPECT_EQ(MDBSNAMES.at(0).str(), "DSNAME");
    EXPECT_EQ(MDBSNAMES.at(19).str(), "RLRFCOMP");
    EXPECT_EQ(MDBSNAMES.at(20).str(), "DESCRIPS");
    EXPECT_EQ(MDBSNAMES.at(44).str(), "$SYSSET");
    EXPECT_EQ(MDBSNAMES.ENNAME.str(), "ENNAME");
    EXPECT_EQ(MDBSNAMES.SYSSET.str(), "$SYSSET");
    for (std::size_t i = 0; i < MDBS_COUNT; ++i) {
        EXPECT_FALSE(MDBSNAMES.at(i).empty()) << i;
        EXPECT_LE(MDBSNAMES.at(i).size(), 8u) << i;
    }
    // Names from the table carry no padding, so the joined text has no blanks before the comma,
    // unlike the padded names in the test above.
    EXPECT_EQ(CO_JOINNAMES(MDBSNAMES.ENNAME, MDBSNAMES.ENTITIES).str(), "ENNAME,ENTITIES");
}

TEST_F(Common, TraceUnitWritesToTheNullDevice) {
    const std::filesystem::path here = std::filesystem::current_path();
    // Any file opened by a relative name would land in the temporary directory. The old working
    // directory is restored before TearDown removes that one.
    std::filesystem::current_path(dir());
    DIAG_INIT();
    EXPECT_EQ(run([] { DIAG_RUNSTAMP(); }), 0);
    std::filesystem::current_path(here);
}

} // namespace
