// ER000: ERFILE.DM messages on the message line, the fatal banner and the error
// exit, with the keys that stay live while the banner waits.
#include "base/DS000.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/HP001.h"
#include "base/KB001.h"
#include "base/tests/base_fixture.h"
#include "platform/bios/bios.h"

#include <fstream>
#include <sstream>

namespace {

using namespace basetest;

// Drives the error routines against an ERFILE.DM of 23 records in which only messages 7 and 23
// have text. The tests call ER_MESSAGE or ER_FATAL inside run(), with the keys that will answer
// the wait scripted beforehand, and then compare the exit code, the report, the beeps and the
// screen. DS_ATTR[0] colours the message and DS_ATTR[2] the cleared message line; both differ from
// the 0x07 used for program text, so a test can tell which routine last touched a cell.
class Errors : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        DS_SETMODE(3);
        DS_ATTR[0] = 0x4F;
        DS_ATTR[2] = 0x17;
        std::vector<std::string> texts(23, "");
        texts[6] = "07 Two underscores in a row";
        texts[22] = "23 } must be the last character";
        write("ERFILE.DM", erfile_bytes(texts));
        ER_OPEN();
        DS_STATE.hotkeys = true;
    }
};

TEST_F(Errors, MessageOnTheMessageLine) {
    struct Case {
        int n;
        std::string shown; // columns 35-79 while it waits
    };
    // A shown message is "A" plus a 44-character record, filling columns 35 to 79 exactly. Message
    // 1 exists but is blank, so only the "A" appears, while 99 and 0 lie outside the file and get
    // a substitute text naming the number.
    const Case cases[] = {
        {7, "A07 Two underscores in a row                 "},
        {1, "A                                            "},
        {99, "AERFILE.DM has no message 99                 "},
        {0, "AERFILE.DM has no message 0                  "},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        DS_CLEARSCREEN(0x07);
        DS_SETCURSOR(10, 10);
        DS_CURSOR('Y');
        keys("x<snap wait><Enter>");
        EXPECT_EQ(run([n = c.n] { ER_MESSAGE(2, static_cast<std::int16_t>(n)); }), 0) << c.n;
        const std::string s = snap("wait");
        // A dump holds 25 text rows of 81 bytes, newline included, so row 23 starts at 23 * 81 =
        // 1863.
        const std::string row23 = s.substr(23 * 81, 80);
        EXPECT_EQ(row23.substr(35), c.shown) << c.n;
        // After the 2025 bytes of text and a blank line come the attribute rows, two hex digits a
        // cell and 161 bytes a row. Row 23, column 70 is therefore at 2026 + 3703 + 140 = 5869.
        EXPECT_EQ(s.substr(25 * 81 + 1 + 23 * 161 + 2 * 70, 2), "4F") << c.n;
        EXPECT_EQ(beeps(), 2) << c.n; // the bell and the refused "x"
        EXPECT_EQ(row(23), std::string(80, ' '));
        // Clearing the message starts at column 35. Column 34 keeps the program's attribute.
        EXPECT_EQ(attr(23, 35), 0x17);
        EXPECT_EQ(attr(23, 34), 0x07);
        EXPECT_EQ(GL_CURERROR, 0);
        int r, col;
        cursor(r, col);
        EXPECT_EQ(r, 10);
        EXPECT_EQ(col, 10);
        EXPECT_TRUE(DS_STATE.visible);
    }
}

// Kind 0 does not wait: the key script is empty and the run still ends. The screen is cleared in
// DS_ATTR[0], and the report carries the message text with code 3000 and status 1.
TEST_F(Errors, KindZeroEndsTheRun) {
    DS_WRITEAT(5, 5, 0x07, "program");
    std::string report;
    keys("");
    EXPECT_EQ(run([] { ER_MESSAGE(0, 7); }, &report), 1);
    EXPECT_EQ(report,
              "? Error: A07 Two underscores in a row                   Error Code3000, Status 1");
    EXPECT_EQ(row(5), std::string(80, ' '));
    EXPECT_EQ(attr(5, 5), 0x4F);
}

TEST_F(Errors, FatalBanner) {
    keys("x<Enter>");
    std::string report;
    EXPECT_EQ(run([] { ER_FATAL(5, 255, "Unexpected database status code"); }, &report), 1);
    EXPECT_EQ(report, "? Error: KORVELDIN Error    Error Code3005, Status 255");
    const std::string stars(47, '*');
    // The banner shows the code as passed, 5, while the report adds 3000 and gives 3005. The last
    // row starts with the two code page 437 characters that draw the Enter key.
    const std::string want[] = {stars,
                                "*****     A00  KORVELDIN FATAL ERROR      *****",
                                stars,
                                "",
                                "Error code    : 5",
                                "Database code : 255",
                                "Description   : Unexpected database status code",
                                "",
                                "",
                                "\x11\xD9 to continue "};
    for (int i = 0; i < 10; ++i) {
        std::string r = row(15 + i);
        // Trailing blanks and NULs are dropped before comparing. The explicit length 2 keeps the
        // NUL in the set, and on a blank row the search returns npos, which plus 1 is 0, so the
        // whole row is erased.
        r.erase(r.find_last_not_of(std::string(" \0", 2)) + 1);
        std::string w = want[i];
        w.erase(w.find_last_not_of(' ') + 1);
        EXPECT_EQ(r, w) << "row " << 15 + i;
    }
    EXPECT_EQ(beeps(), 1);
}

TEST_F(Errors, FatalCodesBecomeErrorNumbers) {
    const std::pair<int, int> cases[] = {{6001, 9001}, {3006, 6006}, {17, 3017}};
    for (const auto& [code, number] : cases) {
        keys("<Enter>");
        std::string report;
        EXPECT_EQ(run([c = code] { ER_FATAL(c, 0, "x"); }, &report), 1);
        EXPECT_EQ(report,
                  "? Error: KORVELDIN Error    Error Code" + std::to_string(number) + ", Status 0");
    }
}

TEST_F(Errors, WhileTheBannerWaitsOnlyF1IsLive) {
    // Alt-F5 and Alt-F6 would write the options to the dictionary: they beep.
    // Without help files F1 beeps too.
    keys("<Alt-F6><Alt-F5><F1><Enter>");
    std::string report;
    EXPECT_EQ(run([] { ER_FATAL(18, 21, "CO_SETDEFAULT database error"); }, &report), 1);
    EXPECT_EQ(report, "? Error: KORVELDIN Error    Error Code3018, Status 21");
    EXPECT_EQ(beeps(), 3);
}

TEST_F(Errors, F1DuringTheBannerShowsHelp) {
    HpFile hp;
    for (int p = 1; p <= 9; ++p)
        hp.add(p, {text_record(0, 0, 0, "frame")});
    // The general topic, prompt 0 and error 0, points at page 10, the first page after the nine
    // frame pages.
    hp.add(10, {text_record(3, 0, 0, "GENERAL HELP")});
    write("HPFILE.DM", hp.bytes());
    write("HELP.DM", help_bytes({{0, 0, 10, 1}}));
    HP_OPENPAGES();
    keys("<F1><snap help><Esc><Enter>");
    EXPECT_EQ(run([] {
                  // Keys already in the buffer are emptied, not refused.
                  plat::bios::kbd_push('z', 0x2C);
                  plat::bios::kbd_push('z', 0x2C);
                  ER_FATAL(5, 22, "Unexpected database status code");
              }),
              1);
    EXPECT_NE(snap("help").find("GENERAL HELP"), std::string::npos);
    // No beep at all means that F1 was served and that both buffered z keys were dropped before
    // the banner began to wait.
    EXPECT_EQ(beeps(), 0);
}

TEST_F(Errors, ClearMessageLine) {
    DS_WRITEAT(23, 30, 0x07, std::string(50, 'm'));
    ER_CLEARMSG();
    EXPECT_EQ(row(23).substr(30, 5), "mmmmm");
    EXPECT_EQ(row(23).substr(35), std::string(45, ' '));
    EXPECT_EQ(attr(23, 79), 0x17);
    ER_CLOSE();
    // Once the file is closed, even message 7, which has a record, yields the substitute text that
    // starts with the file name.
    EXPECT_EQ(ER_TEXT(7).substr(0, 10), "AERFILE.DM") << "closed: no record";
}

TEST_F(Errors, MissingErrorFileEndsTheRunAtOnce) {
    // The directory does not exist, so ER_OPEN has no message file to draw a text from. It must
    // still end the run with code 1 and name the file, without waiting for a key.
    GL_SYSDIR.assign((dir() / "nowhere").string());
    std::string report;
    EXPECT_EQ(run([] { ER_OPEN(); }, &report), 1);
    EXPECT_NE(report.find("ERFILE.DM"), std::string::npos) << report;
}

} // namespace
