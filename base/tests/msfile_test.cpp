// MS000/MS001: the message file's index and the screen-script interpreter, on a
// small MSFILE.DM written byte by byte in its record layout.
#include "base/DS000.h"
#include "base/DS001.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/MS000.h"
#include "base/MS001.h"
#include "base/tests/base_fixture.h"

namespace {

using namespace basetest;

class Messages : public BaseTest {
  protected:
    // Each attribute is 0x10 plus its index, so a cell's colour names the table entry that was
    // used: 0x13 is index 3. The error file is padded with empty texts so that the MSFILE.DM
    // message lands at number 14.
    void SetUp() override {
        BaseTest::SetUp();
        DS_SETMODE(3);
        for (int i = 0; i < 18; ++i)
            DS_ATTR[i] = static_cast<std::uint8_t>(0x10 + i);
        write("ERFILE.DM", erfile_bytes({"one", "", "", "", "", "", "", "", "", "", "", "", "",
                                         "14 Cannot open MSFILE.DM"}));
        ER_OPEN();
    }
    // Writes the file and then has MS_OPEN load its index, so entries added or changed in f after
    // this call have no effect.
    void open(const MsFile& f) {
        write("MSFILE.DM", f.bytes());
        MS_OPEN();
    }
    static std::string text_at(int r, int c, std::size_t n) { return row(r).substr(c, n); }
};

// The last argument of most operations is an index into DS_ATTR, seen here as 0x10 plus the index.
// The scripts run one after another on the same screen, and the later checks rely on what earlier
// scripts left there.
TEST_F(Messages, TextsAndOperations) {
    MsFile f;
    f.add(5, {ops_record({op(4, 0, 0, 0, 0, 2), op(8, 10, 10)}), text_record(2, 3, 1, "hello")});
    f.add(6, {text_record(5, 5, 0, "Name:"), ops_record({op(8, 5, 11), op(9)})});
    f.add(7, {ops_record({op(13, 1, 1), op(1, 4, 0, 0, 0, 3), op(5)})});
    f.add(8, {ops_record({op(0, 6, 2, 7, 4, 4), op(2, 8, 70, 0, 0, 5), op(3, 20, 40, 0, 0, 6)})});
    f.add(9, {ops_record({op(11, 0, 0, 0, 0, 7), op(12, 0x0201, 0x0403, 0x0605, 0x0807, 9)})});
    open(f);

    DS_CLEARSCREEN(0x07);
    DS_SETCURSOR(1, 1);
    // The starting position differs from the (10,10) that script 5 moves to, so a cursor that was
    // not put back would show.
    MS_SHOW('S', 5);
    EXPECT_EQ(text_at(2, 3, 5), "hello");
    EXPECT_EQ(attr(2, 3), 0x11);
    EXPECT_EQ(attr(0, 0), 0x12); // cleared in DS_ATTR[2]
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 1) << "the cursor comes back";
    EXPECT_EQ(c, 1);

    // Script 6 moves to (5,11) and then runs operation 9, so the cursor stays there after the
    // script instead of going back.
    MS_SHOW('S', 6);
    cursor(r, c);
    EXPECT_EQ(r, 5) << "operation 9 saves the input position";
    EXPECT_EQ(c, 11);

    DS_WRITEAT(4, 0, 0x07, "line four");
    MS_SHOW('S', 7);
    EXPECT_EQ(text_at(4, 0, 4), "    ") << "operation 13 is skipped, the rest runs";
    EXPECT_EQ(attr(4, 79), 0x13);
    EXPECT_EQ(beeps(), 1);

    DS_CLEARSCREEN(0x07);
    // Operation 0 colours the window from (6,2) to (7,4), so column 5 is outside. Operation 2
    // colours row 8 from column 70 on. Operation 3 starts at (20,40) and takes in the rows below,
    // down to row 24.
    MS_SHOW('S', 8);
    EXPECT_EQ(attr(6, 2), 0x14);
    EXPECT_EQ(attr(7, 4), 0x14);
    EXPECT_EQ(attr(7, 5), 0x07);
    EXPECT_EQ(attr(8, 69), 0x07);
    EXPECT_EQ(attr(8, 70), 0x15);
    EXPECT_EQ(attr(20, 39), 0x07);
    EXPECT_EQ(attr(24, 0), 0x16);

    // Operation 11 colours row 23 up to column 37. Column 38 still shows 0x16 from script 8, so
    // the screen must not be cleared between the two.
    MS_SHOW('S', 9);
    EXPECT_EQ(attr(23, 37), 0x17);
    EXPECT_EQ(attr(23, 38), 0x16);
    // Operation 12 stores its words low byte first: 0x0201 gives 1, 2 and the final 9 gives 9, 0.
    const std::array<std::uint8_t, 10> answer{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    EXPECT_EQ(MS_ANSWER, answer);
}

// Data records start at 83, behind 82 index records. A range from 83 to 82 is empty although its
// first record is valid, so the text is not drawn, the cursor stays put and no fatal error
// follows.
TEST_F(Messages, LastBeforeFirstShowsNothing) {
    MsFile f;
    f.add(5, {text_record(0, 0, 0, "never")});
    f.set(5, 83, 82);
    open(f);
    DS_CLEARSCREEN(0x07);
    DS_SETCURSOR(9, 9);
    MS_SHOW('S', 5);
    EXPECT_EQ(text_at(0, 0, 5), "     ");
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 9);
    EXPECT_EQ(c, 9);
}

// Neighbouring label records for the same bar form one list: "One,Two" fills keys 1 and 2, and
// "Three" goes to key 3. The record for the normal bar starts a list of its own. Row 24 shows the
// normal bar, so the Alt bar has to be drawn by hand to be checked.
TEST_F(Messages, LabelRecordsJoinPerBar) {
    MsFile f;
    f.add(9, {labels_record('A', "One,Two"), labels_record('A', "Three", 3),
              labels_record('N', "Help")});
    open(f);
    DS_DEFAULTBAR();
    DS_NORMALBAR = DS_ALTBAR = DS_DEFAULTLABELS;
    MS_SHOW('S', 9);
    EXPECT_EQ(row(24).substr(0, 16), "1Help   2       ");
    DS_WRITEBAR(24, DS_ALTBAR);
    EXPECT_EQ(row(24).substr(0, 24), "1One    2Two    3Three  ");
}

// Type 'F' puts the default bar on row 24 even when the script has no labels. Key numbers use
// attribute 12 and the blank label cells 11. Labels in the second frame change just the bar they
// name.
TEST_F(Messages, FrameShowsTheDefaultBar) {
    MsFile f;
    f.add(120, {text_record(0, 0, 0, "frame")});
    f.add(121, {labels_record('N', "Quit")});
    open(f);
    DS_CLEARSCREEN(0x07);
    MS_SHOW('F', 120);
    EXPECT_EQ(row(24),
              "1       2       3       4       5       6       7       8       9       10      ");
    EXPECT_EQ(attr(24, 0), 0x1C);
    EXPECT_EQ(attr(24, 1), 0x1B);
    MS_SHOW('F', 121);
    EXPECT_EQ(row(24).substr(0, 9), "1Quit   2");
    DS_WRITEBAR(24, DS_ALTBAR);
    EXPECT_EQ(row(24).substr(0, 9), "1       2") << "the Alt bar is the default bar";
}

// Prompt 12 has its primary script at entry 312 and its alternative at 612. Option 6 on selects
// the primary. With it off, the first record of entry 612 decides: 84 is a real record, 1 means
// there is no alternative and the primary is used, and 0 is an empty entry, which is fatal.
TEST_F(Messages, PromptSets) {
    struct Case {
        const char* what;
        bool option6;
        int alt_first; // first record of entry 612
        int shown;     // 1: primary text, 2: alternative text, 0: fatal 3007
    };
    const Case cases[] = {
        {"option 6 on: primary", true, 84, 1},
        {"option 6 off: alternative", false, 84, 2},
        {"option 6 off, alternative marked none: primary", false, 1, 1},
        {"option 6 off, alternative empty: fatal", false, 0, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        MsFile f;
        f.add(312, {text_record(22, 0, 6, "primary")});
        f.add(612, {text_record(22, 0, 6, "alternative")});
        // Record 84 is the one that the second add created. The override must come before open,
        // which writes the file and loads the index.
        f.set(612, c.alt_first, c.alt_first);
        open(f);
        GL_OPTIONS[6] = c.option6;
        keys("<Enter>");
        std::string report;
        const int code = run([] { MS_SHOW('P', 12); }, &report);
        // The current prompt is set before the entry is looked up, so it reads 12 even when the
        // run ends in the fatal error. The status in the report is the entry number.
        EXPECT_EQ(GL_CURPROMPT, 12) << c.what;
        if (c.shown == 0) {
            EXPECT_EQ(code, 1) << c.what;
            EXPECT_EQ(report, "? Error: KORVELDIN Error    Error Code6007, Status 612") << c.what;
            continue;
        }
        EXPECT_EQ(code, 0) << c.what;
        EXPECT_EQ(row(22).substr(0, 11), c.shown == 1 ? "primary    " : "alternative") << c.what;
    }
}

// An unknown type is fatal with status 0, and an empty entry is fatal with its own number as the
// status. The Enter in the script answers the error display.
TEST_F(Messages, FatalTypeAndEmptyEntry) {
    open(MsFile{});
    const std::pair<char, std::string> cases[] = {
        {'X', "? Error: KORVELDIN Error    Error Code6006, Status 0"},
        {'S', "? Error: KORVELDIN Error    Error Code6007, Status 40"},
    };
    for (const auto& [type, want] : cases) {
        keys("<Enter>");
        std::string report;
        // The copy t is needed because a lambda can't capture a structured binding before C++20.
        EXPECT_EQ(run([t = type] { MS_SHOW(t, 40); }, &report), 1);
        EXPECT_EQ(report, want);
    }
}

// Entries 4 and 5 hold label records for the same bar that lie side by side in the file. Had the
// run gone on past entry 4's last record, "Other" would have been taken in as well.
TEST_F(Messages, RecordsAreReadWithinTheirFields) {
    MsFile f;
    // A length byte beyond the 41 characters of the field.
    f.add(1, {text_record(1, 0, 0, std::string(43, 'x'), 200)});
    // A count above 4: only the four operations of the record run.
    Bytes five = ops_record({op(5), op(5), op(5), op(5)}, 9);
    f.add(2, {five});
    // An attribute index beyond the table reads as index 0.
    f.add(3, {text_record(3, 0, 50, "odd colour")});
    // A label run stops at the script's last record.
    f.add(4, {labels_record('A', "Mine")});
    f.add(5, {labels_record('A', "Other")});
    // A script beyond the end of the file shows nothing.
    f.set(6, 500, 510);
    open(f);

    DS_CLEARSCREEN(0x07);
    MS_SHOW('S', 1);
    // Column 41 must be blank: the record supplies 43 characters and claims 200, yet 41 are drawn.
    EXPECT_EQ(row(1).substr(0, 42), std::string(41, 'x') + " ");
    MS_SHOW('S', 2);
    EXPECT_EQ(beeps(), 4);
    MS_SHOW('S', 3);
    EXPECT_EQ(attr(3, 0), DS_ATTR[0]);
    DS_DEFAULTBAR();
    DS_NORMALBAR = DS_ALTBAR = DS_DEFAULTLABELS;
    MS_SHOW('S', 4);
    DS_WRITEBAR(24, DS_ALTBAR);
    EXPECT_EQ(row(24).substr(0, 16), "1Mine   2       ");
    const std::string before = screen();
    MS_SHOW('S', 6);
    EXPECT_EQ(screen(), before);
}

TEST_F(Messages, AShortFileLeavesTheMissingEntriesEmpty) {
    MsFile f;
    f.add(3, {text_record(0, 0, 0, "ok")});
    std::string bytes = f.bytes();
    // Keep 40 index records only: entries past 440 have no index.
    write("MSFILE.DM", bytes.substr(0, 40 * 52));
    MS_OPEN();
    // Entry 3 keeps its first record number even though record 83 itself was cut off. Entry 441
    // lies beyond the shortened index, and 0 and 901 are outside the range of entry numbers; these
    // read as empty.
    EXPECT_EQ(MS_ENTRY(3).first, 83);
    EXPECT_EQ(MS_ENTRY(441).first, 0);
    EXPECT_EQ(MS_ENTRY(0).first, 0);
    EXPECT_EQ(MS_ENTRY(901).first, 0);
}

// SetUp writes no MSFILE.DM, so MS_OPEN fails here. The run ends with code 1 although no keys are
// supplied, so this ending does not wait for one. The screen is cleared in attribute 0, set to
// 0x4E to make that visible, and the cursor is left at (24,0).
TEST_F(Messages, MissingMessageFileEndsWithMessage14) {
    DS_ATTR[0] = 0x4E;
    DS_WRITEAT(0, 0, 0x07, "screen");
    std::string report;
    EXPECT_EQ(run([] { MS_OPEN(); }, &report), 1);
    EXPECT_EQ(report,
              "? Error: A14 Cannot open MSFILE.DM                      Error Code3000, Status 1");
    EXPECT_EQ(row(0).substr(0, 6), "      ");
    EXPECT_EQ(attr(0, 0), 0x4E);
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 24);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(GL_CURERROR, 14);
}

} // namespace
