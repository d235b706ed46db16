// The second-generation screen against the video memory: writing with wrap,
// cell writes, clearing, the cursor shape, the saved screen and the colours.
#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX004.h"
#include "basex/DSX006.h"
#include "basex/DSX999.h"
#include "basex/XIX000.h"
#include "basex/tests/basex_fixture.h"

#include <functional>
#include <string>

namespace {

using basextest::BasexTest;

// Draws through the DSX routines and reads the outcome back from the video memory, the BIOS cursor
// and the globals DSX_CURSOR and COLOURTABLE. Every test starts in mode 3 on a screen of dots in
// attribute 07h, so a changed cell stands out from an untouched one. The screen save and restore
// tests work as a sequence: a save blanks the screen in colour slot 2, the test draws over it, and
// the restore brings back cells and cursor.
class ScreenX : public BasexTest {
  protected:
    void SetUp() override {
        BasexTest::SetUp();
        DSX_SETMODE(3);
        fill('.', 0x07);
    }
    // The BIOS cursor shape (start, end).
    static std::pair<int, int> shape() {
        REGBLOCK r;
        // Interrupt 10h with AH = 03h reports the cursor; its start line comes back in CH and its
        // end line in CL.
        r.ax = 0x0300;
        XI_INTR(0x10, r);
        return {r.ch(), r.cl()};
    }
};

// Runs one drawing call per case, then checks one cell and the cursor. A write leaves the cursor
// on its last character: 86 characters from (3, 10) fill 70 cells of row 3 and 16 of row 4, so the
// final y and the cursor are at (4, 15). The clears and scrolls leave the cursor where it was.
TEST_F(ScreenX, Cells) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        int row, col;
        char ch;
        std::uint8_t attr;
        int crow, ccol; // the cursor afterwards
    } const cases[] = {
        {"write wraps from (24,79) to (0,0)", [] { DSX_WRITE(24, 78, 0x1E, "abc"); }, 0, 0, 'c',
         0x1E, 0, 0},
        {"write at (24,78)", [] { DSX_WRITE(24, 78, 0x1E, "abc"); }, 24, 78, 'a', 0x1E, 0, 0},
        {"write past 80 characters goes on",
         [] { DSX_WRITE(3, 10, 0x21, std::string(85, 'x') + "y"); }, 4, 15, 'y', 0x21, 4, 15},
        {"empty write leaves the cursor",
         [] {
             DSX_GOTO(7, 7);
             DSX_WRITE(2, 2, 0x21, "");
         },
         2, 2, '.', 0x07, 7, 7},
        {"write with attribute 0 writes 0", [] { DSX_WRITE(5, 5, 0, "q"); }, 5, 5, 'q', 0, 5, 5},
        {"putchar with attribute 0 keeps the cell's",
         [] {
             DSX_WRITE(5, 5, 0x4F, "q");
             DSX_PUTCHAR(5, 5, 0, 'Z');
         },
         5, 5, 'Z', 0x4F, 5, 5},
        {"putchar with row -1 writes at the cursor",
         [] {
             DSX_GOTO(6, 7);
             // Row -1 makes the column argument irrelevant: 3 is passed, but the character lands
             // at the cursor in column 7.
             DSX_PUTCHAR(-1, 3, 0x13, 'K');
         },
         6, 7, 'K', 0x13, 6, 7},
        {"recolour keeps the characters and wraps",
         [] {
             DSX_WRITE(9, 79, 0x07, "mn");
             // Two cells from (9, 79) are that one and (10, 0); the cursor ends on the second, as
             // after a write.
             DSX_RECOLOUR(9, 79, 2, 0x70);
         },
         10, 0, 'n', 0x70, 10, 0},
        {"clear area, top row first", [] { DSX_CLEARAREA(2, 3, 4, 5, 0x30); }, 4, 5, ' ', 0x30, 0,
         0},
        {"clear to the end of the line",
         [] {
             DSX_GOTO(8, 70);
             DSX_CLEARTOEOL(0x40);
         },
         8, 79, ' ', 0x40, 8, 70},
        {"clear to the end of the screen on row 24 clears all of it",
         [] {
             DSX_GOTO(24, 40);
             // On row 24 the clear reaches back to column 0, although the cursor is at column 40.
             // On row 20 the cells left of the cursor survive, as the next test shows.
             DSX_CLEARTOEOP(0x50);
         },
         24, 0, ' ', 0x50, 24, 40},
        {"clear to the end of the screen clears the rows below",
         [] {
             DSX_GOTO(20, 40);
             DSX_CLEARTOEOP(0x50);
         },
         23, 0, ' ', 0x50, 20, 40},
        {"scroll up blanks row 24",
         [] {
             DSX_WRITE(1, 0, 0x07, "r1");
             // The scroll moves the text but not the cursor: the 1 goes from (1, 1) to (0, 1),
             // while the cursor stays at (1, 1), where the write left it.
             DSX_SCROLLUP(0x60);
         },
         0, 1, '1', 0x07, 1, 1},
        {"scroll down", [] { DSX_SCROLLDOWN(0x60); }, 0, 0, ' ', 0x60, 0, 0},
        {"scroll area down",
         [] {
             DSX_WRITE(10, 10, 0x07, "w");
             DSX_SCROLLAREA(true, 10, 10, 12, 12, 0x61);
         },
         11, 10, 'w', 0x07, 10, 10},
    };
    for (const Case& c : cases) {
        fill('.', 0x07);
        // Puts the cursor at a known place, since cases that do not move it expect (0, 0).
        DSX_GOTO(0, 0);
        c.draw();
        EXPECT_EQ(ch(c.row, c.col), static_cast<std::uint8_t>(c.ch)) << c.what;
        EXPECT_EQ(attr(c.row, c.col), c.attr) << c.what;
        int r, col;
        cursor(r, col);
        EXPECT_EQ(r, c.crow) << c.what;
        EXPECT_EQ(col, c.ccol) << c.what;
    }
}

TEST_F(ScreenX, ClearToEndOfScreenKeepsTheStartOfTheRow) {
    DSX_GOTO(20, 40);
    DSX_CLEARTOEOP(0x50);
    EXPECT_EQ(row(20), std::string(40, '.') + std::string(40, ' '));
    EXPECT_EQ(row(19), std::string(80, '.'));
    EXPECT_EQ(row(24), std::string(80, ' '));
}

TEST_F(ScreenX, WriteRowPutsTheCursorBack) {
    DSXROW cells;
    // The attribute equals the column number, so a cell that lands in the wrong column shows; the
    // letters start again with A at column 26.
    for (int c = 0; c < 80; ++c)
        cells[c] = {static_cast<std::uint8_t>('A' + c % 26), static_cast<std::uint8_t>(c)};
    DSX_GOTO(3, 4);
    DSX_WRITEROW(12, cells);
    EXPECT_EQ(row(12).substr(0, 27), "ABCDEFGHIJKLMNOPQRSTUVWXYZA");
    EXPECT_EQ(attr(12, 79), 79);
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 4);
}

TEST_F(ScreenX, CursorShape) {
    DSX_SETCURSORSHAPE(12, 13); // above the colour modes' limit
    EXPECT_EQ(shape(), std::make_pair(6, 7));
    EXPECT_EQ(DSX_CURSOR.startline, 6);
    EXPECT_EQ(DSX_CURSOR.endline, 7);
    DSX_SETCURSORSHAPE(2, 5);
    EXPECT_EQ(shape(), std::make_pair(2, 5));
    DSX_HIDECURSOR();
    EXPECT_TRUE(cursor_hidden());
    EXPECT_FALSE(DSX_CURSOR.visible);
    EXPECT_EQ(DSX_CURSOR.startline, 2);
    DSX_SHOWCURSOR();
    EXPECT_FALSE(cursor_hidden());
    EXPECT_EQ(shape(), std::make_pair(2, 5));
    DSX_SETMODE(7);
    DSX_SETCURSORSHAPE(12, 13); // within mode 7's limit
    EXPECT_EQ(shape(), std::make_pair(12, 13));
}

TEST_F(ScreenX, SaveAndRestoreTheCursor) {
    DSX_GOTO(4, 9);
    DSX_SAVECURSOR();
    DSX_GOTO(20, 1);
    DSX_RESTORECURSOR();
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 9);
}

TEST_F(ScreenX, VideoInit) {
    struct Case {
        int mode, selected, start, end;
    } const cases[] = {{1, 3, 6, 7}, {3, 3, 6, 7}, {2, 2, 6, 7}, {0, 2, 6, 7}, {7, 7, 11, 12}};
    for (const Case& c : cases) {
        DSX_SETMODE(static_cast<std::int16_t>(c.mode));
        // A value other than 0 is planted so that the reset by DSX_VIDEOINIT can be seen.
        DSX_CURSOR.row = 5;
        DSX_VIDEOINIT();
        std::int16_t mode;
        DSX_GETMODE(mode);
        EXPECT_EQ(mode, c.selected) << c.mode;
        EXPECT_EQ(shape(), std::make_pair(c.start, c.end)) << c.mode;
        EXPECT_TRUE(DSX_CURSOR.visible);
        EXPECT_EQ(DSX_CURSOR.row, 0);
    }
}

TEST_F(ScreenX, SavedScreen) {
    // Slot 2 supplies the attribute a save clears the screen with; 2Ah differs from the other
    // colours used here.
    COLOURTABLE[2] = 0x2A;
    DSX_WRITE(3, 3, 0x1F, "kept");
    DSX_SETCURSORSHAPE(6, 7);
    DSX_CURSOR.visible = true;
    // Moves the cursor off the place the write left it, (3, 6), so the restore has to bring back a
    // saved position.
    DSX_GOTO(3, 5);
    DSX_SAVESCREEN();
    EXPECT_EQ(row(3), std::string(80, ' '));
    EXPECT_EQ(attr(3, 3), 0x2A);
    EXPECT_TRUE(cursor_hidden());
    DSX_WRITE(10, 0, 0x70, "help panel");
    DSX_GOTO(10, 0);
    DSX_RESTORESCREEN();
    EXPECT_EQ(row(3).substr(0, 9), "...kept..");
    EXPECT_EQ(attr(3, 3), 0x1F);
    EXPECT_EQ(row(10), std::string(80, '.'));
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 5);
    EXPECT_FALSE(cursor_hidden());
    EXPECT_TRUE(DSX_CURSOR.visible);
}

TEST_F(ScreenX, CellSavedWithAttributeZeroTakesTheAttributeThere) {
    COLOURTABLE[2] = 0x2A;
    DSX_WRITE(1, 1, 0, "z");
    DSX_SAVESCREEN();
    // The cell was saved with attribute 0, which on the way back means keep what is there: the z
    // returns, but in the 2Ah the save had cleared the screen with.
    DSX_RESTORESCREEN();
    EXPECT_EQ(ch(1, 1), 'z');
    EXPECT_EQ(attr(1, 1), 0x2A);
}

TEST_F(ScreenX, RestoreWithNothingSavedDoesNothing) {
    DSX_WRITE(2, 2, 0x1F, "x");
    DSX_GOTO(9, 9);
    DSX_RESTORESCREEN();
    EXPECT_EQ(ch(2, 2), 'x');
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 9);
    EXPECT_EQ(c, 9);
}

TEST_F(ScreenX, NestedSaveKeepsTheFirst) {
    COLOURTABLE[2] = 0x2A;
    DSX_WRITE(2, 2, 0x1F, "first");
    DSX_GOTO(2, 2);
    DSX_SAVESCREEN();
    DSX_WRITE(5, 5, 0x70, "second");
    DSX_GOTO(5, 5);
    // While a save is pending, another one neither clears the screen nor replaces the stored copy,
    // so the restore below goes back to the state before "second" was drawn.
    DSX_SAVESCREEN();
    EXPECT_EQ(row(5).substr(5, 6), "second"); // nothing cleared
    DSX_RESTORESCREEN();
    EXPECT_EQ(row(2).substr(2, 5), "first");
    EXPECT_EQ(row(5), std::string(80, '.'));
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 2);
    DSX_WRITE(6, 6, 0x70, "after");
    DSX_RESTORESCREEN(); // the one save was restored: nothing left
    EXPECT_EQ(row(6).substr(6, 5), "after");
}

TEST_F(ScreenX, ColourSlots) {
    // The setter takes the colour first and the slot second; the getter takes the slot first. Slot
    // 17 is the last valid one.
    DSX_SETCOLOUR(0x4E, 17);
    std::uint8_t a = 0;
    DSX_GETCOLOUR(17, a);
    EXPECT_EQ(a, 0x4E);
    DSX_SETCOLOUR(0x11, 18);
    DSX_SETCOLOUR(0x11, -1);
    // For a slot outside the table the getter stores 0, overwriting the 4Eh that a still held.
    DSX_GETCOLOUR(18, a);
    EXPECT_EQ(a, 0);
    // The two refused writes must not have landed in a neighbouring slot; slot 17 is left out
    // because it now holds 4Eh.
    for (int s = 0; s < 17; ++s)
        EXPECT_EQ(COLOURTABLE[s], 0) << s;
}

TEST(RegistersX, ClearRegs) {
    XIX_REGS.ax = 0x1234;
    XIX_REGS.dx = 7;
    XIX_CLEARREGS();
    EXPECT_EQ(XIX_REGS.ax, 0);
    EXPECT_EQ(XIX_REGS.dx, 0);
}

} // namespace
