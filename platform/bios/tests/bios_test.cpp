// The BIOS services against the video memory and the keyboard ring, and the
// key-script rules of headless mode.
#include "platform/bios/bios.h"
#include "platform/bios/headless.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::bios::Regs;
namespace bios = plat::bios;
namespace machine = plat::machine;

// Gives each test a newly attached headless machine and drives it through bios::intr, as a program
// would. The helpers read results straight from video memory or through further interrupts.
class Bios : public ::testing::Test {
  protected:
    // The order matters. Detaching first drops a machine left by an earlier test, and the
    // environment is cleared before attach so that the runner's own settings stay out. The
    // headless flag can be set only once the control page is attached, and is set before the front
    // end starts.
    void SetUp() override {
        machine::detach();
        unsetenv("KORVELDIN_MACHINE");
        unsetenv("KORVELDIN_KEYS");
        unsetenv("KORVELDIN_SCREEN");
        machine::attach();
        machine::control().headless = 1;
        bios::start_frontend();
    }
    // The front end is finished while the machine is still attached.
    void TearDown() override {
        bios::finish_frontend();
        machine::detach();
    }
    // The high byte of ax is the function and the low byte is AL, so 0x0941 is function 09h with
    // 'A'. Each call uses a new Regs, so nothing carries over from the previous one.
    static Regs call(std::uint8_t n, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                     std::uint16_t dx = 0) {
        Regs r;
        r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
        bios::intr(n, r);
        return r;
    }
    // A cell is two bytes, character then attribute, in rows of 80: row 2, column 5 is cell 165,
    // with its character at offset 330 and its attribute at 331.
    static std::string row_text(int row) {
        std::string s;
        for (int c = 0; c < 80; ++c)
            s += static_cast<char>(bios::video_page()[2 * (row * 80 + c)]);
        return s;
    }
    static std::uint8_t attr(int row, int col) {
        return bios::video_page()[2 * (row * 80 + col) + 1];
    }
    // A failed ASSERT returns from this helper only, and the calling test goes on. The helper has
    // to return void for ASSERT to compile.
    static void script(const std::string& text) {
        std::string err;
        ASSERT_TRUE(bios::parse_key_script(text, err)) << err;
    }
    // KB_GETKEY-style read: poll until a key is there, then take it.
    static std::uint16_t poll_and_read() {
        // The zero flag decides, not the key word, because <C-Break> delivers 0000h. When the
        // script has run out, the loop ends through the ProgramExit exception.
        for (;;) {
            Regs r = call(0x16, 0x0100);
            if (!(r.flags & bios::kZero)) return call(0x16, 0x0000).ax;
        }
    }
};

// One interrupt of a case, with its fields in the order of the parameters of call().
struct Call {
    std::uint8_t n;
    std::uint16_t ax, bx, cx, dx;
};
struct VideoCase {
    const char* what;
    std::vector<Call> calls;
    int row;
    std::string text; // expected row text (trailing blanks implied)
    int col;          // a column whose attribute is checked
    std::uint8_t attr;
};

// Positions in dx are row * 256 + column, so 0x184F is row 24, column 79. In the scroll cases the
// window is rows 0 to 2 and columns 0 to 3: X moves from row 1 to row 0 and keeps attribute 07h,
// while the freed row 2 takes 1Fh. The scroll-down case checks column 4, just outside the window,
// which must stay untouched.
TEST_F(Bios, VideoCallsChangeTheTextPage) {
    const VideoCase cases[] = {
        {"write char x3 keeps cursor",
         {{0x10, 0x0200, 0, 0, 0x0205}, {0x10, 0x0941, 0x001E, 3, 0}},
         2,
         "     AAA",
         6,
         0x1E},
        {"clear whole screen in attribute",
         {{0x10, 0x0941, 0x0007, 2000, 0}, {0x10, 0x0600, 0x7000, 0, 0x184F}},
         24,
         "",
         79,
         0x70},
        {"scroll window up one line",
         {{0x10, 0x0200, 0, 0, 0x0100},
          {0x10, 0x0958, 0x0007, 1, 0},
          {0x10, 0x0601, 0x1F00, 0x0000, 0x0203}},
         0,
         "X",
         0,
         0x07},
        {"scroll up leaves blank last line",
         {{0x10, 0x0200, 0, 0, 0x0100},
          {0x10, 0x0958, 0x0007, 1, 0},
          {0x10, 0x0601, 0x1F00, 0x0000, 0x0203}},
         2,
         "",
         0,
         0x1F},
        {"scroll window down one line",
         {{0x10, 0x0200, 0, 0, 0x0000},
          {0x10, 0x0959, 0x0007, 1, 0},
          {0x10, 0x0701, 0x2F00, 0x0000, 0x0203}},
         1,
         "Y",
         4,
         0x07},
        {"teletype wraps at column 79",
         {{0x10, 0x0200, 0, 0, 0x034F}, {0x10, 0x0E41, 0, 0, 0}, {0x10, 0x0E42, 0, 0, 0}},
         4,
         "B",
         0,
         0x07},
        {"teletype CR LF",
         {{0x10, 0x0200, 0, 0, 0x0505},
          {0x10, 0x0E0D, 0, 0, 0},
          {0x10, 0x0E0A, 0, 0, 0},
          {0x10, 0x0E5A, 0, 0, 0}},
         6,
         "Z",
         0,
         0x07},
    };
    for (const VideoCase& c : cases) {
        // Each case restarts the machine, so that text, attributes and cursor of one case cannot
        // affect the next.
        SetUp();
        for (const Call& k : c.calls)
            call(k.n, k.ax, k.bx, k.cx, k.dx);
        // Padding to 80 makes the comparison cover the whole row, so stray characters to the right
        // of the text fail the case too.
        std::string want = c.text + std::string(80 - c.text.size(), ' ');
        EXPECT_EQ(row_text(c.row), want) << c.what;
        EXPECT_EQ(attr(c.row, c.col), c.attr) << c.what;
        TearDown();
    }
}

TEST_F(Bios, TeletypeOnLastRowScrollsTheScreen) {
    call(0x10, 0x0200, 0, 0, 0x0000);
    call(0x10, 0x0951, 0x0007, 1, 0); // Q at 0,0
    // Row 24, column 0: the line feed has no row below to go to, so the page must move up and push
    // the Q off row 0 while the cursor stays on row 24.
    call(0x10, 0x0200, 0, 0, 0x1800);
    call(0x10, 0x0E0A);
    EXPECT_EQ(row_text(0)[0], ' ');
    int row, col;
    bios::cursor_pos(row, col);
    EXPECT_EQ(row, 24);
}

TEST_F(Bios, CursorPositionShapeAndMode) {
    call(0x10, 0x0200, 0, 0, 0x0C22);
    Regs r = call(0x10, 0x0300);
    EXPECT_EQ(r.dx, 0x0C22);
    // Bit 5 of the start line in CH (20h) turns the cursor off.
    call(0x10, 0x0100, 0, 0x2000);
    r = call(0x10, 0x0300);
    EXPECT_EQ(r.cx, 0x2000);
    EXPECT_TRUE(bios::cursor_hidden());
    call(0x10, 0x0003);
    r = call(0x10, 0x0F00);
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.ah(), 80);
    call(0x10, 0x0200, 0, 0, 0x0101);
    call(0x10, 0x0941, 0x004F, 1);
    r = call(0x10, 0x0800);
    // Function 08h returns the attribute in AH and the character in AL, so the white-on-red A
    // written above reads as 4F41h.
    EXPECT_EQ(r.ax, 0x4F41);
}

TEST_F(Bios, UnknownFunctionSetsCarry) {
    Regs r = call(0x10, 0x7700);
    EXPECT_TRUE(r.flags & bios::kCarry);
}

// The expected words are scan code * 256 + character: 'a' is 1Eh and 61h, so 1E61h, and F1 has
// character 0, so 3B00h.
TEST_F(Bios, ScriptedKeysArriveOnlyAtWaits) {
    script("ab<F1><Alt-F5><S-Tab><C-Break><lt>");
    // A single poll (a cancel check between other work) finds nothing.
    EXPECT_TRUE(call(0x16, 0x0100).flags & bios::kZero);
    // The video call between the two polls keeps them from counting as a wait. Without it the
    // second poll would be expected to find the key, as in poll_and_read().
    call(0x10, 0x0E20); // other work
    EXPECT_TRUE(call(0x16, 0x0100).flags & bios::kZero);
    EXPECT_EQ(poll_and_read(), 0x1E61);
    EXPECT_EQ(poll_and_read(), 0x3062);
    EXPECT_EQ(poll_and_read(), 0x3B00);
    EXPECT_EQ(poll_and_read(), 0x6C00);
    EXPECT_EQ(poll_and_read(), 0x0F00);
    EXPECT_EQ(poll_and_read(), 0x0000);
    // Function 00h waits by itself, so it gets the last key with no poll before it.
    EXPECT_EQ(call(0x16, 0x0000).ax, 0x333C);
}

TEST_F(Bios, FlushLoopDoesNotSwallowTheNextKey) {
    script("x");
    // Flush: read while a key is waiting. The poll finds nothing once and ends.
    int flushed = 0;
    while (!(call(0x16, 0x0100).flags & bios::kZero))
        call(0x16, 0x0000), ++flushed;
    EXPECT_EQ(flushed, 0);
    EXPECT_EQ(poll_and_read() & 0xFF, 'x');
}

TEST_F(Bios, TypeaheadKeysAreWaitingAtOnceUpToWait) {
    script("<typeahead>12<wait>3");
    EXPECT_EQ(poll_and_read() & 0xFF, '1');
    // Still inside the typeahead run: the next key is there for one poll.
    EXPECT_FALSE(call(0x16, 0x0100).flags & bios::kZero);
    EXPECT_EQ(call(0x16, 0x0000).ax & 0xFF, '2');
    // The <wait> event ends the run, so a single poll finds nothing again, and the 3 arrives only
    // when the test really waits.
    EXPECT_TRUE(call(0x16, 0x0100).flags & bios::kZero);
    EXPECT_EQ(poll_and_read() & 0xFF, '3');
}

TEST_F(Bios, AltEventsChangeTheShiftByteWithoutAKey) {
    script("<Alt-down><Alt-up>q");
    auto shift = [] { return call(0x16, 0x0200).al(); };
    EXPECT_EQ(shift() & bios::kShiftAlt, 0);
    // Two polls in a row count as one wait and let one event through. The first pair applies
    // Alt-down and the second pair Alt-up. Reading the shift byte in between does not disturb
    // this.
    call(0x16, 0x0100), call(0x16, 0x0100);
    EXPECT_NE(shift() & bios::kShiftAlt, 0);
    call(0x16, 0x0100), call(0x16, 0x0100);
    EXPECT_EQ(shift() & bios::kShiftAlt, 0);
    EXPECT_EQ(poll_and_read() & 0xFF, 'q');
}

// kbd_push flips the insert bit when it receives character 0 with scan code 52h, so the first Ins
// sets the bit and the second clears it.
TEST_F(Bios, InsToggleFlipsTheInsertBit) {
    script("<Ins><Ins>");
    poll_and_read();
    EXPECT_NE(call(0x16, 0x0200).al() & bios::kShiftInsert, 0);
    poll_and_read();
    EXPECT_EQ(call(0x16, 0x0200).al() & bios::kShiftInsert, 0);
}

TEST_F(Bios, ExhaustedScriptEndsTheRunWithCode3) {
    script("k");
    poll_and_read();
    try {
        // The only key is already taken, so this wait can never be met and must end in the
        // exception.
        poll_and_read();
        FAIL() << "no exit";
    } catch (const machine::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(machine::control().exhausted, 1);
}

TEST_F(Bios, ConsoleInputGivesExtendedKeysInTwoCalls) {
    script("<F2>");
    auto con = [] { return call(0x21, 0x0600, 0, 0, 0x00FF); };
    Regs r = con();
    // AL is 0 both when no key is there and for the first half of an extended key, so the loop has
    // to test the zero flag.
    while (r.flags & bios::kZero)
        r = con();
    EXPECT_EQ(r.al(), 0);
    // This half comes from the scan code that int21 holds back, not from the ring. That variable
    // outlives the machine, so leaving it unread would hand the code to a later test.
    r = con();
    EXPECT_EQ(r.al(), 0x3C);
}

TEST(KeyScript, BadTokensAreRefused) {
    machine::attach();
    // In order: an unknown name, a missing >, a name with a slash and double dots, and an empty
    // name.
    const char* bad[] = {"<Nope>", "abc<Enter", "<snap ../x>", "<snap >"};
    for (const char* b : bad) {
        std::string err;
        EXPECT_FALSE(bios::parse_key_script(b, err)) << b;
        EXPECT_FALSE(err.empty());
    }
    std::string err;
    EXPECT_TRUE(bios::parse_key_script("# comment <Nope>\nab\n<snap one><Space>", err)) << err;
    // The comment line adds nothing, even with a bad token in it. The four events are a, b, the
    // snap and Space.
    EXPECT_EQ(machine::control().script_len, 4u);
}

TEST(Date, FixedDateAndWeekday) {
    machine::attach();
    setenv("KORVELDIN_TODAY", "2026-12-26", 1);
    Regs r;
    r.ax = 0x2A00;
    bios::intr(0x21, r);
    EXPECT_EQ(r.cx, 2026);
    // Month in DH and day in DL: 0Ch is 12 and 1Ah is 26.
    EXPECT_EQ(r.dx, 0x0C1A);
    EXPECT_EQ(r.al(), 6); // a Saturday
    // Removed again so that later tests in the same process do not see the fixed date.
    unsetenv("KORVELDIN_TODAY");
}

} // namespace
