// LP000 in-process: the readers of the printer lines, set-up from a printer
// definition with its fall-backs, field alignment, attribute changes, the page
// end, repeat counts, and the screen cut of redirected text.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "base/DS000.h"
#include "base/GL002.h"
#include "picklist/LP000.h"
#include "picklist/tests/pick_fixture.h"
#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;
using picktest::PickTest;

// Kept apart from the letter that follows: written as one literal, "\x1BC" would take the C as a
// further hex digit.
const std::string ESC = "\x1B";

// The column counts from 1: in "NL 013 010" column 4 starts 013 and column 8 starts 010.
struct NumberCase {
    std::string line;
    int column;
    int value;
};

// Each character counts as its code less 48, with no check. A becomes 17, so 1A3 gives 100 + 170 +
// 3 = 273, and a blank becomes -16, which as hundreds gives -1600.
TEST(LPReaders, NumberAtTakesThreeCharactersOrWhatTheLineHas) {
    const NumberCase cases[] = {
        {"NL 013 010", 4, 13},
        {"NL 013 010", 8, 10},
        {"PC 080", 4, 80},
        {"PC 80", 4, 80}, // the line ends after two digits: they make the number
        {"PL", 4, 0},     // nothing there
        {"PL 7", 4, 7},
        {"XX 1A3", 4, 100 + 17 * 10 + 3}, // no digit test
        {"PL  66", 4, -1600 + 66},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LP_NUMBERAT(c.line, static_cast<std::int16_t>(c.column)), c.value) << c.line;
}

TEST(LPReaders, SequencesFlagsAndNumbers) {
    LPSEQ s;
    // The same s is used for each line, so a read must replace what the last one left, down to
    // empty for a bare "NL".
    LP_READCODES("NL 013 010", s);
    EXPECT_EQ(s.str(), "\r\n");
    LP_READCODES("NL 013 01", s); // the last number cut by the line end
    EXPECT_EQ(s.str(), "\r\x01");
    LP_READCODES("NL", s);
    EXPECT_EQ(s.str(), "");
    // 300 is 256 + 44, so 44 remains.
    LP_READCODES("TF 300", s); // the low 8 bits
    EXPECT_EQ(s.str(), std::string(1, static_cast<char>(44)));
    // Builds "BO 001 002" and so on up to 012, twelve codes against the ten an LPSEQ holds.
    std::string many = "BO";
    for (int i = 1; i <= 12; ++i)
        many += " 0" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    LP_READCODES(many, s); // a sequence longer than its capacity is cut
    EXPECT_EQ(s.size(), 10u);
    // Index 9 is the tenth code, 10; the cut drops the end and keeps the start.
    EXPECT_EQ(s[9], '\x0A');
    LPLONGSEQ l;
    LP_READCODES(many, l);
    EXPECT_EQ(l.size(), 12u);

    EXPECT_TRUE(LP_READFLAG("PT Y"));
    EXPECT_FALSE(LP_READFLAG("PT N"));
    EXPECT_FALSE(LP_READFLAG("PT"));
    // The flag is read from column 4, so a Y in column 3 does not count.
    EXPECT_FALSE(LP_READFLAG("PTY"));
    EXPECT_EQ(LP_READNUMBER("PL 066"), 66);
}

// Runs each test in the fixture's folder with the printer sent to PRN.TXT there, a fixed date and
// an empty LP_STATE, so that the printed bytes can be compared exactly.
class LPTest : public PickTest {
  protected:
    void SetUp() override {
        // The base comes first, as dir() is used from here on.
        PickTest::SetUp();
        old_ = fs::current_path();
        fs::current_path(dir());
        plat::dos::printer_finish();
        setenv("KORVELDIN_PRINTER", ("file:" + (dir() / "PRN.TXT").string()).c_str(), 1);
        setenv("KORVELDIN_TODAY", "2026-01-15", 1);
        setenv("KORVELDIN_DATEFMT", "0", 1);
        GL_PRINTERCODE.clear();
        // LP_STATE is global, and a set-up keeps sequences the definition does not name, so
        // leftovers of another test would show.
        LP_STATE = LPSTATE{};
    }
    void TearDown() override {
        // The printer is closed before its variable goes and the folder is left, and the base is
        // taken down last.
        plat::dos::printer_finish();
        unsetenv("KORVELDIN_PRINTER");
        unsetenv("KORVELDIN_TODAY");
        unsetenv("KORVELDIN_DATEFMT");
        fs::current_path(old_);
        PickTest::TearDown();
    }
    // The bytes sent so far, read while the printer may still be open.
    std::string printed() const {
        std::ifstream f(dir() / "PRN.TXT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Empties the file under the open printer, so printed() then shows only what follows. This
    // needs a printer that appends: one writing on at its old offset would leave zero bytes in
    // front.
    void forget() const { std::ofstream(dir() / "PRN.TXT", std::ios::trunc); }
    void file(const std::string& name, const std::string& text) const {
        fs::create_directories((dir() / name).parent_path());
        std::ofstream(dir() / name, std::ios::binary) << text;
    }
    // A printer definition whose PARAMS.DAT (in DEF/) holds the lines given.
    void definition(const std::string& params) const {
        // The first line names the folder of PARAMS.DAT and the fourth is the title. The file name
        // matches the code P that the tests assign.
        file("P.PTR", (dir() / "DEF").string() + "\r\nignored\r\nThe test printer\r\n");
        file("DEF/PARAMS.DAT", params);
    }

  private:
    fs::path old_;
};

TEST_F(LPTest, WithoutADefinitionTheBuiltInValues) {
    LP_SETUP();
    EXPECT_EQ(LP_STATE.pl, 66);
    EXPECT_EQ(LP_STATE.pc, 80);
    EXPECT_TRUE(LP_STATE.pt);
    EXPECT_EQ(LP_STATE.title.str(), "");
    EXPECT_EQ(std::string(LP_STATE.date.begin(), LP_STATE.date.end()), "01/15/2026");
    EXPECT_EQ(LP_STATE.attrs, ATTRSET{LP_NORMAL});
    EXPECT_EQ(LP_STATE.screenattr, 7);
    LP_STARTREPORT();
    // Hex 42 is 66, the page length, sent behind ESC C; the sequence for normal print comes last.
    EXPECT_EQ(printed(), ESC + "@" + ESC + "C\x42" + ESC + "P");
}

TEST_F(LPTest, ADefinitionWithoutPageOrLineEndFallsBackToTheBuiltIns) {
    // The bare PL has no number and NL is absent, the two cases that must fall back. PT N also
    // keeps the page length from being sent at the start.
    definition("S1 007 007 007 007 007 007 007 007 007\r\nBO 027 069\r\nPL\r\nPT N\r\n");
    GL_PRINTERCODE.assign("P");
    LP_SETUP();
    EXPECT_EQ(LP_STATE.title.str(), "The test printer");
    EXPECT_EQ(LP_STATE.pl, 66); // not 0: the report would print nothing
    EXPECT_EQ(LP_STATE.pc, 80);
    EXPECT_EQ(LP_STATE.nl.str(), "\r\n"); // not empty: one endless line
    EXPECT_FALSE(LP_STATE.pt);
    EXPECT_EQ(LP_STATE.on[LP_BOLD].str(), ESC + "E");
    EXPECT_EQ(LP_STATE.off[LP_BOLD].str(), "");
    EXPECT_EQ(LP_STATE.on[LP_NORMAL].str(), "");
    // PI, TF and PX keep what they held before the set-up: nothing.
    EXPECT_EQ(LP_STATE.pi.str(), "");
    LP_STARTREPORT();
    LP_PRINT("x");
    LP_NEWLINE();
    LP_NEWPAGE();
    // LP_NEWPAGE adds no byte here, while with the built-in values it sends a form feed.
    EXPECT_EQ(printed(), "x\r\n");
}

TEST_F(LPTest, DefinitionLinesLastOneWins) {
    definition("PL 010\r\nPL 012\r\nPC 040\r\nNL 010\r\nTF 012\r\nPT Y\r\nUO 027 045 001\r\n");
    GL_PRINTERCODE.assign("P");
    LP_SETUP();
    // PL is given twice, 010 and then 012, and the later line counts.
    EXPECT_EQ(LP_STATE.pl, 12);
    EXPECT_EQ(LP_STATE.pc, 40);
    EXPECT_EQ(LP_STATE.nl.str(), "\n");
    LP_STARTREPORT();
    // Hex 0C is the page length 12. No ESC @ comes first, because the definition gives no start
    // sequence.
    EXPECT_EQ(printed(), ESC + "C\x0C");
}

TEST_F(LPTest, ADefinitionWhoseParamsFileIsMissingEndsTheRun) {
    file("P.PTR", (dir() / "NOWHERE").string() + "\r\n\r\nx\r\n");
    GL_PRINTERCODE.assign("P");
    std::string report;
    // The set-up ends the program, so it goes through run(), which gives the exit code and the
    // error report to check.
    EXPECT_EQ(run([] { LP_SETUP(); }, &report), 1);
    EXPECT_NE(report.find("PARAMS.DAT"), std::string::npos) << report;
}

// Alignment 0 is left, 1 right and 2 centred; another value prints nothing and leaves the column
// alone.
struct FieldCase {
    int column;
    std::string text;
    int width, alignment;
    std::string out;
    int column_after;
};

TEST_F(LPTest, PrintFieldAlignment) {
    LP_SETUP();
    LP_STARTREPORT();
    // Centring halves the spare cells and puts an odd one on the right: abc in 6 leaves 3, so 1
    // before and 2 after. At column 79 of 80 only two cells remain, so ab is printed and the
    // column becomes 81.
    const FieldCase cases[] = {
        {1, std::string(24, 'c'), 32, 2, "    " + std::string(24, 'c') + "    ", 33},
        {1, "ab", 5, 0, "ab   ", 6},
        {1, "ab", 5, 1, "   ab", 6},
        {1, "abc", 6, 2, " abc  ", 7},
        {1, "ab", 5, 3, "", 1},
        {1, "abcdef", 3, 0, "abc", 4},
        {79, "abcdef", 5, 0, "ab", 81}, // cut at the page width
        {85, "abcdef", 5, 0, "", 85},   // beyond it: no room, nothing
        {1, "ab", -3, 0, "", 1},
    };
    for (const auto& c : cases) {
        forget();
        // Set directly, without moving the printer, so each case starts at its own column whatever
        // the last one printed.
        LP_STATE.column = static_cast<std::int16_t>(c.column);
        LP_PRINTFIELD(c.text, static_cast<std::int16_t>(c.width),
                      static_cast<std::int16_t>(c.alignment));
        EXPECT_EQ(printed(), c.out) << c.text << " " << c.width << " " << c.alignment;
        EXPECT_EQ(LP_STATE.column, c.column_after) << c.text;
    }
}

TEST_F(LPTest, SetAttrsSendsTheDeltaOffBeforeOn) {
    LP_SETUP();
    LP_STARTREPORT();
    LP_SETATTRS(ATTRSET{LP_CONDENSED, LP_UNDERLINE});
    forget();
    LP_SETATTRS(ATTRSET{LP_CONDENSED});
    // Condensed is in both sets, so only underline off is sent. Its last byte is zero, which a
    // plain literal would lose, hence the string built by count.
    EXPECT_EQ(printed(), ESC + "-" + std::string(1, '\0'));
    forget();
    LP_SETATTRS(ATTRSET{LP_BOLD, LP_DOUBLE});
    // Condensed goes off first, then bold and double come on.
    EXPECT_EQ(printed(), "\x12" + ESC + "E" + ESC + "G");
    // Bold sets the bright bit 08h on top of the usual 07h.
    EXPECT_EQ(LP_STATE.screenattr, 0x0F);
    forget();
    LP_SETATTRS(ATTRSET{LP_DOUBLE, LP_NORMAL});
    EXPECT_EQ(printed(), ESC + "F" + ESC + "P");
    EXPECT_EQ(LP_STATE.screenattr, 0x07); // bold off clears the bit
    forget();
    LP_SETATTRS(ATTRSET{LP_DOUBLE, LP_NORMAL});
    // The same set again makes no difference, so no byte goes out.
    EXPECT_EQ(printed(), "");
}

TEST_F(LPTest, LinesPagesAndRepeats) {
    LP_SETUP();
    LP_STARTREPORT();
    forget();
    LP_NEWPAGE(); // nothing printed yet: no form feed, same page
    EXPECT_EQ(LP_STATE.page, 1);
    LP_REPEATCHAR('*', 300); // not cut at 255
    EXPECT_EQ(printed(), std::string(300, '*'));
    // The column starts at 1 and moves by 300, past the page width: repeats are not cut there as
    // fields are.
    EXPECT_EQ(LP_STATE.column, 301);
    LP_REPEATCHAR('*', 0);
    LP_REPEATCHAR('*', -5);
    EXPECT_EQ(printed().size(), 300u);

    forget();
    LP_STATE.pagelength = 2;
    LP_NEWLINE();
    EXPECT_EQ(LP_STATE.line, 2);
    LP_PRINT("last");
    LP_NEWLINE(); // on the last line: no line end
    EXPECT_EQ(LP_STATE.line, 3);
    const auto col = LP_STATE.column;
    LP_PRINT("dropped");
    EXPECT_EQ(LP_STATE.column, col);
    LP_NEWLINE();
    EXPECT_EQ(LP_STATE.line, 3);
    // No line is left, so a new page is started and the call says so.
    EXPECT_TRUE(LP_NEEDLINES(1));
    EXPECT_EQ(LP_STATE.page, 2);
    EXPECT_EQ(printed(), "\r\nlast\f");
    // Two lines fit exactly on the fresh page of two, so no new page is needed.
    EXPECT_FALSE(LP_NEEDLINES(2));
    LP_TOLINE(2);
    EXPECT_EQ(LP_STATE.line, 2);
    LP_PRINTINT(7, 3);
    // The width is only a minimum: -1234 is printed whole in a width of 2.
    LP_PRINTINT(-1234, 2);
    EXPECT_EQ(printed(), "\r\nlast\f\r\n  7-1234");
}

TEST_F(LPTest, RedirectedTextIsCutAtTheScreenEdge) {
    LP_SETUP();
    LP_STARTREPORT();
    // With the printer off, text goes to the screen instead, from row 2 here.
    LP_STATE.printeron = false;
    LP_STATE.pagelength = 20;
    LP_STATE.column = 75;
    LP_PRINT("0123456789");
    // Column 75 is screen cell 74, so five digits fit in cells 74 to 78 and the last cell, 79,
    // takes the mark.
    EXPECT_EQ(text_at(2, 70, 10), "    01234\x10");
    // The column moves by all ten characters, 75 to 85, although only five were shown.
    EXPECT_EQ(LP_STATE.column, 85);
    LP_PRINT("abc"); // the column is beyond 80: only the mark
    EXPECT_EQ(text_at(2, 79, 1), "\x10");
    LP_NEWLINE();
    LP_STATE.column = 71;
    LP_PRINT("0123456789"); // ends in column 79: no cut
    EXPECT_EQ(text_at(3, 70, 10), "0123456789");
    EXPECT_EQ(attr(3, 70), 0x07);
    // With the printer off this changes the screen attribute and sends no bytes, as the last check
    // shows.
    LP_SETATTRS(ATTRSET{LP_BOLD});
    LP_STATE.column = 1;
    LP_PRINT("B");
    EXPECT_EQ(text_at(3, 0, 1), "B");
    EXPECT_EQ(attr(3, 0), 0x0F);                                 // bold shows bright
    EXPECT_EQ(printed(), ESC + "@" + ESC + "C\x42" + ESC + "P"); // nothing since
}

} // namespace
