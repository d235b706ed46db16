// cox000: the status checks with their site codes and error numbers, reference
// numbers, today's date in the three formats, the words of the parameter line,
// and the references and defaults of a fixture dictionary.
#include "base/ST000.h"
#include "basex/cox000.h"
#include "basex/tests/basex_fixture.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dbm_text.h"
#include "platform/dbm/dml.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using basextest::BasexTest;
using plat::rtl::PStr;

// Checks the shared cox000 services against tables of inputs and expected results. Tests that need
// the screen, the keyboard or a dictionary use the fixture; the number and word tests are plain
// functions and do without it. Dictionary tests load their records through dictionary() first,
// then call the service and look at its result, the current member or a dump. Fatal errors are
// provoked inside run, which hands back the exit code and the report text.
class CommonX : public BasexTest {};

// Two PDRREFS members, the second with the reference last. It must be five characters wide and
// sort after "    7", so that BRANCH is the last member of the set.
std::string refs(const std::string& last) {
    return "record PDRECORD RA\n  PDRREF \"    7\"\n  PDRNAME \"ACCOUNT\"\n  in PDRREFS\n"
           "record PDRECORD RB\n  PDRREF \"" +
           last + "\"\n  PDRNAME \"BRANCH\"\n  in PDRREFS\n";
}

// An accepted status comes back unchanged, so a caller can branch on it; 255 and 22 pass here
// because their sets name them.
TEST_F(CommonX, StatusChecksAccept) {
    const std::pair<DMLSTATUS, STATUSSET> cases[] = {{0, STATUSSET{0}},
                                                     {255, STATUSSET{0, 255}},
                                                     {22, STATUSSET{0, 22, 255}},
                                                     {4, STATUSSET{0, 2, 4, 21}}};
    for (const auto& [status, set] : cases) {
        EXPECT_EQ(DBCHECK(status, set), status);
        EXPECT_EQ(DBCHECKX(status, set, 1300), status);
    }
}

// The report shows the site code plus 5000, so 1300 becomes 6300 and 2661 becomes 7661, while the
// banner on the screen shows the bare site code. DBCHECK takes no site code and reports as 5.
// Status 17 has a text of its own; the other statuses here share the general one.
TEST_F(CommonX, StatusChecksRefuseWithTheBanner) {
    struct Case {
        std::function<void()> check;
        const char* number;
        const char* code;
        DMLSTATUS status;
        const char* text;
    } const cases[] = {
        {[] { DBCHECKX(17, STATUSSET{0}, 1300); }, "6300", "1300", 17, "DBCHECKX - Database full"},
        {[] {
             DBCHECKX(21, STATUSSET{0, 255}, 2661);
         },
         "7661", "2661", 21, "DBCHECKX - Unexpected database status code"},
        {[] { DBCHECKX(300, STATUSSET::range(0, 255), 20); }, "5020", "20", 300,
         "DBCHECKX - Unexpected database status code"},
        {[] { DBCHECK(17, STATUSSET{0}); }, "5005", "5", 17, "DBCHECK - Database full"},
        {[] { DBCHECK(255, STATUSSET{0}); }, "5005", "5", 255,
         "DBCHECK - Unexpected database status code"},
    };
    for (const Case& c : cases) {
        // Each case ends the program and then reads the screen, so the next one needs a fresh
        // machine and an empty screen. The pair runs in this order to match the SetUp before the
        // test and the TearDown after it.
        TearDown();
        SetUp();
        // Queued before the check starts, because run comes back only once the program has ended.
        keys("<Enter>");
        std::string report;
        EXPECT_EQ(run(c.check, &report), 1);
        EXPECT_NE(report.find(std::string("Error Code") + c.number + ", Status " +
                              std::to_string(c.status)),
                  std::string::npos)
            << report;
        const std::string s = screen();
        EXPECT_NE(s.find(std::string("Error code    : ") + c.code), std::string::npos) << s;
        EXPECT_NE(s.find("Database code : " + std::to_string(c.status)), std::string::npos) << s;
        EXPECT_NE(s.find(std::string("Description   : ") + c.text), std::string::npos) << s;
    }
}

// One to five digits are accepted and padded with blanks on the left; leading zeros stay, so "012"
// becomes "  012". Blanks, signs, letters, an empty text and a sixth digit are refused, and then
// the output keeps its old value.
TEST(NumbersX, CheckNumber) {
    struct Case {
        const char* text;
        bool ok;
        const char* out;
    } const cases[] = {
        {"12", true, "   12"},    {"012", true, "  012"},   {"1", true, "    1"},
        {"99999", true, "99999"}, {"00000", true, "00000"}, {"1 2", false, "keep"},
        {" 12", false, "keep"},   {"", false, "keep"},      {"123456", false, "keep"},
        {"12a", false, "keep"},   {"-1", false, "keep"},
    };
    for (const Case& c : cases) {
        PStr<5> out("keep");
        // Starts as the opposite of the expected answer, so a call that never sets ok fails the
        // test.
        bool ok = !c.ok;
        COX_CHECKNUMBER(c.text, out, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(out.str(), c.out) << c.text;
    }
}

// Blanks, tabs, carriage returns and line feeds separate words, and a run of them counts as one
// gap. A word number below 1 gives the first word, and one past the end gives an empty word.
TEST(WordsX, WordsOfALine) {
    struct Case {
        const char* line;
        std::int16_t n;
        const char* word;
    } const cases[] = {
        {"C:\\KORV ORDERS", 1, "C:\\KORV"},
        {"C:\\KORV ORDERS", 2, "ORDERS"},
        {"a\tb", 2, "b"},
        {"  a  \r\n b  ", 2, "b"},
        {"a b", 3, ""},
        {"     ", 1, ""},
        {"", 1, ""},
        {"x y", 0, "x"},
        {"x y", -3, "x"},
    };
    for (const Case& c : cases) {
        // The old content shows that a word which is not there is written as empty and not just
        // left alone.
        PStr<80> w("stale");
        COX_WORD(c.line, c.n, w);
        EXPECT_EQ(w.str(), c.word) << c.line << " " << c.n;
    }
}

TEST_F(CommonX, TodayInTheCountryFormat) {
    // Pins the day. The 5th of March has different day and month numbers, so a swap of the two
    // shows up.
    setenv("KORVELDIN_TODAY", "1990-03-05", 1);
    // Formats 0, 1 and 2 put the month, the day and the year first; any other value tried here
    // gives ten dashes.
    const std::pair<const char*, const char*> cases[] = {{"0", "03/05/1990"},
                                                         {"1", "05/03/1990"},
                                                         {"2", "1990/03/05"},
                                                         {"3", "----------"},
                                                         {"65535", "----------"}};
    for (const auto& [fmt, want] : cases) {
        setenv("KORVELDIN_DATEFMT", fmt, 1);
        std::array<char, 10> date{};
        COX_TODAY(date);
        EXPECT_EQ(std::string(date.data(), 10), want) << fmt;
    }
    // Environment variables last for the whole process, so later tests would see them if they
    // stayed set.
    unsetenv("KORVELDIN_DATEFMT");
    unsetenv("KORVELDIN_TODAY");
}

// The new reference is the last member's number plus one, padded with blanks to five characters: "
// 999" gives " 1000". Zeros in front count as digits of the number, so "09999" gives "10000".
TEST_F(CommonX, NextReference) {
    const std::pair<const char*, const char*> cases[] = {
        {"   12", "   13"}, {"  999", " 1000"}, {"    9", "   10"}, {"09999", "10000"}};
    for (const auto& [last, want] : cases) {
        dictionary(refs(last));
        // A current member that is not the last: the routine leaves the last current.
        ASSERT_EQ(DML_FINDBYSORTKEY("PDRREFS", PStr<5>("    7").bytes()), 0);
        PStr<5> ref;
        cox::CO_NEXTREF(PStr<8>("PDRREFS"), PStr<8>("PDRREF"), ref);
        EXPECT_EQ(ref.str(), want) << last;
        // Six bytes: the length byte of a PStr<5> and its five characters.
        std::array<std::uint8_t, 6> item{};
        ASSERT_EQ(DML_GETMEMBERITEM("PDRREF,PDRREFS", item), 0);
        PStr<5> current;
        current.load(item);
        EXPECT_EQ(current.str(), last);
    }
    PStr<5> ref;
    // refs() puts its records in PDRREFS only, so PDSREFS has no member to count on from and
    // numbering starts at 1.
    cox::CO_NEXTREF(PStr<8>("PDSREFS"), PStr<8>("PDSREF"), ref); // an empty set
    EXPECT_EQ(ref.str(), "    1");
}

TEST_F(CommonX, NextReferenceFatalErrors) {
    struct Case {
        const char* last;
        const char* set;
        const char* report;
    } const cases[] = {
        {"99999", "PDRREFS", "Error Code5010, Status 0"},
        {"   12", "PDRECS", "Error Code5009, Status 21"}, // no current owner
    };
    for (const Case& c : cases) {
        dictionary(refs(c.last));
        keys("<Enter>");
        std::string report;
        EXPECT_EQ(run(
                      [&] {
                          PStr<5> ref;
                          cox::CO_NEXTREF(PStr<8>(c.set), PStr<8>("PDRREF"), ref);
                      },
                      &report),
                  1);
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
}

// Follows one default through its life: not set, stored, replaced and deleted. Each step is read
// back through CO_GETDEFAULT, and the dump confirms what reached the dictionary.
TEST_F(CommonX, Defaults) {
    dictionary("");
    // Filled beforehand to show that a default which is not set clears the output.
    PStr<65> v("stale");
    cox::CO_GETDEFAULT(PStr<5>("QXPDS"), v);
    EXPECT_EQ(v.str(), ""); // not set
    cox::CO_SETDEFAULT(PStr<65>("ORDERS"), PStr<5>("QXPDS"));
    cox::CO_GETDEFAULT(PStr<5>("QXPDS"), v);
    EXPECT_EQ(v.str(), "ORDERS");
    cox::CO_SETDEFAULT(PStr<65>("SALES"), PStr<5>("QXPDS"));
    cox::CO_GETDEFAULT(PStr<5>("QXPDS"), v);
    EXPECT_EQ(v.str(), "SALES");
    ST_KEYPRESSED(); // the writer's next keyboard poll: another process sees its changes
    EXPECT_NE(dump().find("SYSVAL \"SALES\""), std::string::npos);
    cox::CO_SETDEFAULT(PStr<65>(""), PStr<5>("QXPDS")); // deletes the record
    cox::CO_GETDEFAULT(PStr<5>("QXPDS"), v);
    EXPECT_EQ(v.str(), "");
    ST_KEYPRESSED();
    // Looks for the key and not the value, as a record kept with an empty value would read back
    // the same through CO_GETDEFAULT.
    EXPECT_EQ(dump().find("QXPDS"), std::string::npos);
}

// Reading and writing a default fail with different numbers, 5017 and 5018, which tells the two
// apart in a report. Only the number is compared here, not the status behind it.
TEST_F(CommonX, DefaultsDatabaseErrorsAreFatal) {
    // Without a located manager every operation is refused.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] {
             PStr<65> v;
             cox::CO_GETDEFAULT(PStr<5>("QXPDS"), v);
         },
         "Error Code5017"},
        {[] { cox::CO_SETDEFAULT(PStr<65>("1"), PStr<5>("QXPDS")); }, "Error Code5018"},
    };
    for (const auto& [body, number] : cases) {
        keys("<Enter>");
        std::string report;
        EXPECT_EQ(run(body, &report), 1);
        EXPECT_NE(report.find(number), std::string::npos) << report;
    }
}

} // namespace
