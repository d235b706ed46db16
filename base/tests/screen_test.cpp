// Screen primitives DS000-DS006 against the video memory.
#include "base/DS000.h"
#include "base/DS001.h"
#include "base/DS003.h"
#include "base/DS004.h"
#include "base/DS006.h"
#include "base/KB001.h"
#include "base/tests/base_fixture.h"
#include "platform/bios/bios.h"

#include <functional>

namespace {

using basetest::BaseTest;

class Screen : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        DS_SETMODE(3);
    }
};

// One drawing step and the single cell to check after it. The cell is chosen at the edge of the
// area that the step changes, so that a reach of one cell too many or too few shows.
struct CellCase {
    const char* what;
    std::function<void()> draw;
    int row, col;
    char ch;
    std::uint8_t attr;
};

// Writing treats the screen as one run of cells: "abc" from (24,78) puts 'a' and 'b' at the end of
// row 24 and 'c' at (0,0). An attribute of 0 in DS_WRITECHAR keeps the colour that the cell has.
TEST_F(Screen, WritesClearsAndRecolours) {
    const CellCase cases[] = {
        {"write wraps from (24,79) to (0,0)", [] { DS_WRITEAT(24, 78, 0x1E, "abc"); }, 0, 0, 'c',
         0x1E},
        {"write at (24,78)", [] { DS_WRITEAT(24, 78, 0x1E, "abc"); }, 24, 78, 'a', 0x1E},
        {"write wraps to the next row", [] { DS_WRITEAT(3, 79, 0x20, "xy"); }, 4, 0, 'y', 0x20},
        {"write char keeps the attribute for 0",
         [] {
             DS_WRITEAT(5, 5, 0x4F, "q");
             DS_WRITECHAR(5, 5, 0, 'Z');
         },
         5, 5, 'Z', 0x4F},
        {"write char at the cursor",
         [] {
             DS_SETCURSOR(6, 7);
             // A row of -1 means the cursor position, and the column given with it is ignored: the
             // character lands at (6,7), not in column 3.
             DS_WRITECHAR(-1, 3, 0x13, 'K');
         },
         6, 7, 'K', 0x13},
        {"recolour wraps and keeps characters",
         [] {
             DS_WRITEAT(9, 79, 0x07, "mn");
             DS_RECOLOUR(9, 79, 2, 0x70);
         },
         10, 0, 'n', 0x70},
        {"clear window",
         [] {
             DS_WRITEAT(2, 2, 7, "hello");
             DS_CLEARWINDOW(2, 3, 2, 4, 0x30);
         },
         2, 3, ' ', 0x30},
        {"clear window leaves outside",
         [] {
             DS_WRITEAT(2, 2, 7, "hello");
             DS_CLEARWINDOW(2, 3, 2, 4, 0x30);
         },
         2, 5, 'l', 7},
        {"clear line",
         [] {
             DS_WRITEAT(11, 70, 7, "end");
             DS_CLEARLINE(11, 0x50);
         },
         11, 71, ' ', 0x50},
        {"clear rest of line",
         [] {
             // Cell (12,4) is the blank inside "keep these", so a blank proves nothing by itself.
             // Its attribute, still 7, shows that clearing began at column 5.
             DS_WRITEAT(12, 0, 7, "keep these");
             DS_SETCURSOR(12, 5);
             DS_CLEARREST('L', 0x60);
         },
         12, 4, ' ', 7},
        {"clear rest of line from the cursor",
         [] {
             DS_WRITEAT(12, 0, 7, "keep these");
             DS_SETCURSOR(12, 5);
             DS_CLEARREST('L', 0x60);
         },
         12, 5, ' ', 0x60},
        {"clear rest of page: rows below",
         [] {
             DS_WRITEAT(20, 0, 7, "below");
             DS_SETCURSOR(19, 40);
             DS_CLEARREST('P', 0x61);
         },
         20, 0, ' ', 0x61},
        {"clear rest of page keeps the row start",
         [] {
             DS_WRITEAT(19, 0, 7, "above");
             DS_SETCURSOR(19, 40);
             DS_CLEARREST('P', 0x61);
         },
         19, 0, 'a', 7},
        {"clear rest of page on row 24 blanks all of it",
         [] {
             // On row 24 the rest of the page is the whole row, including the columns left of the
             // cursor. On row 19 the start of the cursor's row is kept.
             DS_WRITEAT(24, 0, 7, "labels");
             DS_SETCURSOR(24, 40);
             DS_CLEARREST('P', 0x62);
         },
         24, 0, ' ', 0x62},
        {"scroll screen up",
         [] {
             DS_WRITEAT(1, 0, 7, "s");
             DS_SCROLLSCREEN('U', 0x17);
         },
         0, 0, 's', 7},
        {"scroll screen down",
         [] {
             DS_WRITEAT(1, 0, 7, "s");
             DS_SCROLLSCREEN('D', 0x17);
         },
         2, 0, 's', 7},
        {"scroll window down: new line blank", [] { DS_SCROLLWINDOW(true, 5, 10, 8, 20, 0x27); }, 5,
         10, ' ', 0x27},
    };
    for (const CellCase& c : cases) {
        // Each case starts from a blank screen in attribute 7, so the cases don't depend on their
        // order.
        DS_CLEARSCREEN(0x07);
        c.draw();
        EXPECT_EQ(static_cast<char>(ch(c.row, c.col)), c.ch) << c.what;
        EXPECT_EQ(attr(c.row, c.col), c.attr) << c.what;
    }
}

// The cursor ends on the last character written, not behind it. After "abc" from (24,78) that is
// (0,0), where the 'c' wrapped to.
TEST_F(Screen, WriteLeavesTheCursorOnTheLastCell) {
    DS_WRITEAT(24, 78, 0x1E, "abc");
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 0);
}

// 'S' stores the position together with the visibility, and 'R' brings both back, so the cursor is
// shown again although 'N' hid it in between.
TEST_F(Screen, CursorSaveAndRestore) {
    DS_SETCURSOR(5, 12);
    DS_CURSOR('Y');
    DS_CURSOR('S');
    DS_SETCURSOR(20, 1);
    DS_CURSOR('N');
    EXPECT_TRUE(plat::bios::cursor_hidden());
    DS_CURSOR('R');
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(c, 12);
    EXPECT_FALSE(plat::bios::cursor_hidden());
    EXPECT_TRUE(DS_STATE.visible);
}

// 'A' and 'B' give the block, 'C' and 'L' the line; 'M' and 'N' hide the cursor, and 'Y' and 'Z'
// show it in the shape that the insert flag calls for. Insert is off during the table, so that
// shape is the line.
TEST_F(Screen, CursorShapesByLetter) {
    struct Case {
        char letter;
        int start, end; // scan lines in mode 3
        bool visible;
    };
    const Case cases[] = {
        {'A', 2, 5, true},  {'B', 2, 5, true},  {'C', 5, 6, true}, {'L', 5, 6, true},
        {'M', 5, 6, false}, {'N', 5, 6, false}, {'Y', 5, 6, true}, {'Z', 5, 6, true},
    };
    DS_CURSOR('L');
    DS_CURSOR('Y');
    for (const Case& c : cases) {
        DS_CURSOR(c.letter);
        // The shape is compared for visible cursors only; for 'M' and 'N' the hidden state is what
        // counts.
        if (c.letter != 'M' && c.letter != 'N') {
            EXPECT_EQ(DS_STATE.start, c.start) << c.letter;
            EXPECT_EQ(DS_STATE.end, c.end) << c.letter;
        }
        EXPECT_EQ(DS_STATE.visible, c.visible) << c.letter;
        EXPECT_EQ(plat::bios::cursor_hidden(), !c.visible) << c.letter;
        DS_CURSOR('Y');
    }
    // Shown with insert on: block.
    KB_STATE.insert = true;
    DS_CURSOR('T');
    EXPECT_EQ(DS_STATE.start, 2);
    // Mode 7 has 13 scan lines.
    DS_SETMODE(7);
    DS_CURSOR('L');
    EXPECT_EQ(DS_STATE.start, 11);
    EXPECT_EQ(DS_STATE.end, 12);
}

// The first call has a start below its end line and the second an end line of 8. Both are refused
// as a whole, so the line shape 5 to 6 stays in force.
TEST_F(Screen, SetShapeRefusesAStartBeyondTheLastLine) {
    DS_SETSHAPE(6, 5);
    DS_SETSHAPE(0, 8);
    EXPECT_EQ(DS_STATE.start, 5);
    EXPECT_EQ(DS_STATE.end, 6);
}

// Each key takes eight columns: its number, a label of up to six characters and filler. Numbers
// use attribute 12. Once labels are set the rest uses attribute 1, blank labels included. Column
// 73 is the second digit of 10, so it has the number colour.
TEST_F(Screen, LabelsOnTheNormalBar) {
    DS_ATTR[1] = 0x70;
    DS_ATTR[11] = 0x07;
    DS_ATTR[12] = 0x0F;
    DS_DEFAULTBAR();
    DS_NORMALBAR = DS_DEFAULTLABELS;
    DS_SETLABELS('N', "Help,Save,Quit");
    EXPECT_EQ(row(24),
              "1Help   2Save   3Quit   4       5       6       7       8       9       10      ");
    EXPECT_EQ(attr(24, 0), 0x0F);
    EXPECT_EQ(attr(24, 1), 0x70);
    EXPECT_EQ(attr(24, 30), 0x70); // a blank label cell
    EXPECT_EQ(attr(24, 73), 0x0F);
    EXPECT_TRUE(DS_BARSINUSE);
}

// Labels are cut to six characters, so "Printer" becomes "Printe". Empty items between commas
// still count: X is key 2, and the eight commas after it carry the next text to key 10.
TEST_F(Screen, LabelsLongerThanSixAndTheAltBar) {
    DS_DEFAULTBAR();
    DS_NORMALBAR = DS_ALTBAR = DS_DEFAULTLABELS;
    DS_SETLABELS('A', "Printer,X,,,,,,,,Tenth!!");
    // The Alt bar is filled; row 24 shows the normal bar.
    EXPECT_EQ(row(24),
              "1       2       3       4       5       6       7       8       9       10      ");
    DS_WRITEBAR(24, DS_ALTBAR);
    EXPECT_EQ(row(24),
              "1Printe 2X      3       4       5       6       7       8       9       10Tenth!");
}

// Drawing the bar moves over row 24, so the caller's position has to be put back.
TEST_F(Screen, WriteBarPutsTheCursorBack) {
    DS_SETCURSOR(3, 4);
    DS_WRITEBAR(24, DS_NORMALBAR);
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 4);
}

// Saving also prepares for an overlay: hot keys and bars are switched off and the cursor is
// hidden. Restoring brings back these settings along with characters, colours and cursor position,
// so the two calls must be used as a pair.
TEST_F(Screen, SaveAndRestoreTheWholeScreen) {
    DS_CLEARSCREEN(0x07);
    DS_WRITEAT(0, 0, 0x1F, "top");
    DS_WRITEAT(24, 79, 0x2E, "z");
    DS_STATE.hotkeys = true;
    DS_BARSINUSE = true;
    DS_SETCURSOR(7, 9);
    DS_CURSOR('Y');
    const std::string before = screen();

    DS_SAVESCREEN();
    EXPECT_FALSE(DS_STATE.hotkeys);
    EXPECT_FALSE(DS_BARSINUSE);
    EXPECT_TRUE(plat::bios::cursor_hidden());
    DS_CLEARSCREEN(0x40);
    DS_WRITEAT(0, 0, 0x40, "other");
    DS_SETCURSOR(1, 1);
    DS_RESTORESCREEN();

    EXPECT_EQ(screen(), before);
    EXPECT_EQ(attr(0, 0), 0x1F);
    EXPECT_EQ(attr(24, 79), 0x2E);
    EXPECT_TRUE(DS_STATE.hotkeys);
    EXPECT_TRUE(DS_BARSINUSE);
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(c, 9);
    EXPECT_FALSE(plat::bios::cursor_hidden());
}

// Cells saved with attribute 0 get their character back but keep the colour now on the screen,
// just as DS_WRITECHAR treats 0. The 'k' therefore returns in 0x5A.
TEST_F(Screen, RestoreOfAttributeZeroTakesTheLiveAttribute) {
    DS_CLEARSCREEN(0x00);
    DS_WRITEAT(3, 3, 0x00, "k");
    DS_SAVESCREEN();
    DS_CLEARSCREEN(0x5A);
    DS_RESTORESCREEN();
    EXPECT_EQ(static_cast<char>(ch(3, 3)), 'k');
    EXPECT_EQ(attr(3, 3), 0x5A);
}

// DS_GETMODE and DS_STATE.mode must report the same mode after a change.
TEST_F(Screen, ModeAndBeep) {
    DS_SETMODE(2);
    std::int16_t m;
    DS_GETMODE(m);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(DS_STATE.mode, 2);
    DS_BEEP();
    EXPECT_EQ(beeps(), 1);
}

} // namespace
