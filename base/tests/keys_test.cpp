// KB_GETKEY and the BIOS keyboard helpers, driven by key scripts headless.
#include "base/DS000.h"
#include "base/DS001.h"
#include "base/DS003.h"
#include "base/KB000.h"
#include "base/KB001.h"
#include "base/ST000.h"
#include "base/tests/base_fixture.h"
#include "platform/machine/machine.h"

#include <fstream>
#include <sstream>

namespace {

using basetest::BaseTest;

class Keys : public BaseTest {
  protected:
    // Mode 3 fixes the scan lines that the cursor shape tests compare: 5 for the line, 2 for the
    // block.
    void SetUp() override {
        BaseTest::SetUp();
        DS_SETMODE(3);
    }
    std::string snap(const std::string& name) const {
        std::ifstream f(dir() / "screens" / (name + ".txt"));
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

// One row of the key table. The wanted key is checked twice, as the return value and as
// KB_STATE.lastkey.
struct KeyCase {
    const char* what;
    const char* script;
    KEYSET allowed;
    bool hotkeys;
    KEYCODE want;
    int beeps;
};

// Extended keys come back as scan code + 120, so Down (80) is 200 and F1 (59) is 179. A disabled
// hot key beeps once: F1 is still returned because 179 is in the set, while Alt-F6, which is
// outside it, is dropped without a second beep for the refusal.
TEST_F(Keys, GetKeyTable) {
    const KeyCase cases[] = {
        {"refused key beeps, Enter returns", "x<Enter>", KEYSET{13}, true, 13, 1},
        {"lower case comes back upper", "q", KEYSET{'Q'}, true, 'Q', 0},
        {"upper set refuses nothing typed in upper", "Q", KEYSET{'Q'}, true, 'Q', 0},
        {"extended key is scan + 120", "<Down>", KEYSET{200}, true, 200, 0},
        {"F1 without help files beeps and the wait goes on", "<F1><Esc>", KEYSET{27}, true, 27, 1},
        {"Ctrl-Break reads as 3 and beeps", "<C-Break><Enter>", KEYSET{13}, true, 13, 1},
        {"Ctrl-Break in the set is returned", "<C-Break>", KEYSET{3}, true, 3, 0},
        {"disabled hot key beeps and is still returned", "<F1>", KEYSET{179}, false, 179, 1},
        {"disabled Alt-F6 beeps", "<Alt-F6><Enter>", KEYSET{13}, false, 13, 1},
    };
    for (const KeyCase& c : cases) {
        // Each row needs a new fixture so that beeps and keys of the row before don't count.
        // TearDown comes first because the framework has already run SetUp; the last SetUp is
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
        keys(c.script);
        DS_STATE.hotkeys = c.hotkeys;
        // Conversion is set in each round, as the fixture's state for it is not relied on. The 'q'
        // row needs it to match a set that holds just 'Q'.
        KB_UPPERON();
        KEYCODE got = 0;
        EXPECT_EQ(run([&] { got = KB_GETKEY(c.allowed); }), 0) << c.what;
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(beeps(), c.beeps) << c.what;
        EXPECT_EQ(KB_STATE.lastkey, c.want) << c.what;
    }
}

// With conversion off, the set has to hold the lower case letter itself, and the key comes back as
// typed.
TEST_F(Keys, UpperCaseConversionOff) {
    keys("q");
    KB_UPPEROFF();
    KEYCODE got = 0;
    EXPECT_EQ(run([&] { got = KB_GETKEY(KEYSET{'q'}); }), 0);
    EXPECT_EQ(got, 'q');
}

// The 'x' is refused and the wait goes on, but the script has no more keys. Run then yields 3
// instead of hanging, which tells this apart from a normal end (0) and a fatal error (1).
TEST_F(Keys, AnExhaustedScriptEndsTheRun) {
    keys("x");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 3);
}

// Ins takes effect inside KB_GETKEY even though the caller's set refuses it: the insert flag flips
// and the shape changes at once, and the refusal still costs one beep.
TEST_F(Keys, InsSwitchesTheCursorShapeWhileVisible) {
    DS_STATE.hotkeys = true;
    DS_CURSOR('Y');
    EXPECT_EQ(DS_STATE.start, 5); // line
    keys("<Ins><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    EXPECT_TRUE(KB_STATE.insert);
    EXPECT_EQ(DS_STATE.start, 2); // block
    EXPECT_EQ(beeps(), 1);        // Ins itself is not in the set
}

TEST_F(Keys, HiddenCursorKeepsItsShapeUntilShown) {
    DS_STATE.hotkeys = true;
    DS_CURSOR('L');
    DS_CURSOR('N');
    keys("<Ins><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    EXPECT_EQ(DS_STATE.start, 5);
    DS_CURSOR('Y');
    EXPECT_EQ(DS_STATE.start, 2);
}

// Holding Alt draws the Alt bar and releasing it brings the normal bar back. Neither step counts
// as a key, so the wait goes on without a beep. Both bars are first filled from the default
// labels, which DS_DEFAULTBAR has to build beforehand.
TEST_F(Keys, AltSwapsTheLabelBarWithoutAKey) {
    DS_ATTR[1] = 0x70;
    DS_DEFAULTBAR();
    DS_NORMALBAR = DS_ALTBAR = DS_DEFAULTLABELS;
    DS_SETLABELS('A', "AltOne");
    DS_SETLABELS('N', "Normal");
    keys("<Alt-down><snap held><Alt-up><snap released><Enter>");
    EXPECT_EQ(run([] { KB_GETKEY(KEYSET{13}); }), 0);
    EXPECT_NE(snap("held").find("1AltOne"), std::string::npos);
    EXPECT_NE(snap("released").find("1Normal"), std::string::npos);
    EXPECT_EQ(beeps(), 0);
}

// The checks run inside the lambda because the script is active only during run. KB_READKEY takes
// the 'a', the two waiting tests leave the 'b' in place, and ST_CONSOLEIN takes it. A high byte of
// FF then reports that no key is left.
TEST_F(Keys, ReadKeyWaitingAndShiftFlags) {
    keys("<typeahead>ab<wait>");
    EXPECT_EQ(run([] {
                  std::uint8_t ch = 0, scan = 0;
                  KB_READKEY(ch, scan);
                  EXPECT_EQ(ch, 'a');
                  EXPECT_EQ(scan, 0x1E);
                  // The rest of the typeahead run is there at once.
                  EXPECT_TRUE(KB_KEYWAITING());
                  EXPECT_EQ(ST_KEYPRESSED(), 1);
                  EXPECT_EQ(ST_CONSOLEIN(), 'b');
                  EXPECT_EQ(ST_CONSOLEIN() & 0xFF00, 0xFF00); // nothing more
                  *plat::machine::linear(0x417) = 0x48;
                  std::uint8_t flags = 0;
                  KB_SHIFTFLAGS(flags);
                  EXPECT_EQ(flags, 0x48);
              }),
              0);
}

// Each set is probed with one element inside and one outside, mostly at the edge of a range, as
// with '0' in and ':' out. KB_BUILDSETS has to run first, since it fills the sets.
TEST_F(Keys, StartUpKeySets) {
    KB_BUILDSETS();
    struct Case {
        const KEYSET* set;
        int in, out;
    };
    const Case cases[] = {
        {&KB_UPPER, 'Z', 'a'},     {&KB_LOWER, 'a', 'A'},     {&KB_DIGITS, '9', 'a'},
        {&KB_LETTERS, 'z', '0'},   {&KB_ALNUM, '0', ':'},     {&KB_ALNUMCOLON, ':', '_'},
        {&KB_NAMEPUNCT, '{', 'a'}, {&KB_PRINTABLE, 125, 126}, {&KB_TEXT, ' ', 31},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.set->contains(c.in)) << c.in;
        EXPECT_FALSE(c.set->contains(c.out)) << c.out;
    }
    // Element e is bit 7 - e mod 8 of byte e div 8.
    EXPECT_EQ(KB_UPPER.bits[8], 0x7F);  // 'A'..'G' = 65..71
    EXPECT_EQ(KB_UPPER.bits[11], 0xE0); // 'X'..'Z' = 88..90
}

// Interrupt 0x23 is the DOS Ctrl-Break handler. Pointing it at a bare return lets the program
// carry on when the key is pressed.
TEST_F(Keys, NoBreakPointsTheVectorAtTheReturn) {
    ST_NOBREAK();
    const plat::machine::FarPtr v = plat::machine::get_vector(0x23);
    EXPECT_EQ(v.seg, plat::machine::kNativeSeg);
    EXPECT_EQ(v.off, plat::machine::kNativeIret);
}

} // namespace
