// Keys, character classes and separators of the second generation: KBX_GETKEY's
// codes and refusals, the nine classes, STX word bounds and trimming.
#include "basex/KBX001.h"
#include "basex/STX000.h"
#include "basex/tests/basex_fixture.h"
#include "platform/bios/bios.h"

#include <vector>

namespace {

using basextest::BasexTest;
using KeysX = BasexTest;

// Scripts keystrokes with the fixture's keys(), reads them back through KBX_GETKEY inside run(),
// and checks the returned code together with what the call leaves in KBX_STATE. Upper-casing is a
// mode that outlasts a call, so the test that turns it on also turns it off before its last read.
// The other tests need no keyboard: they probe class membership at the edges, and call the STX
// routines on short texts whose positions count from 1.
TEST_F(KeysX, CodesAsGetKeyReturnsThem) {
    struct Case {
        const char* script;
        KEYCODE code;
    } const cases[] = {
        {"a", 'a'},         {"<Enter>", 13},  {"<Esc>", 27},     {"<BS>", 8},
        {"<C-BS>", 127},    {"<Tab>", 9},     {"<S-Tab>", 135},  {"<F1>", 179},
        {"<F10>", 188},     {"<Home>", 191},  {"<Up>", 192},     {"<PgUp>", 193},
        {"<Left>", 195},    {"<Right>", 197}, {"<End>", 199},    {"<Down>", 200},
        {"<PgDn>", 201},    {"<Ins>", 202},   {"<Del>", 203},    {"<C-Left>", 235},
        {"<C-Right>", 236}, {"<C-End>", 237}, {"<C-PgDn>", 238}, {"<C-Home>", 239},
        {"<C-PgUp>", 252},  {"<C-Break>", 3}, {"<C-L>", 12},     {"<C-F>", 6},
    };
    for (const Case& c : cases) {
        keys(c.script);
        KEYCODE got = 0;
        // The set 0 to 255 accepts any code, so nothing is refused here and a wrong code shows up
        // as a mismatch, not as a read that goes on waiting.
        EXPECT_EQ(run([&] { got = KBX_GETKEY(KEYSET::range(0, 255)); }), 0) << c.script;
        EXPECT_EQ(got, c.code) << c.script;
        EXPECT_EQ(KBX_STATE.lastkey, c.code) << c.script;
    }
}

TEST_F(KeysX, RefusedKeysBeepAndUpperCaseConverts) {
    keys("x<F1>a<C-Break>b");
    std::vector<KEYCODE> got;
    KBX_UPPERON();
    EXPECT_EQ(run([&] {
                  // Conversion comes before the set is consulted: x becomes X, which is not in the
                  // set, so it beeps and the read goes on to F1, code 179.
                  got.push_back(KBX_GETKEY(KEYSET{'A', 179})); // x beeps, then F1
                  got.push_back(KBX_GETKEY(KEYSET{'A', 179})); // a as A
                  got.push_back(KBX_GETKEY(KEYSET{'B'}));      // Ctrl-Break beeps, b as B
              }),
              0);
    EXPECT_EQ(got, (std::vector<KEYCODE>{179, 'A', 'B'}));
    EXPECT_EQ(beeps(), 2);
    // Without this the next read would still return 'A' for a.
    KBX_UPPEROFF();
    keys("a");
    KEYCODE k = 0;
    run([&] { k = KBX_GETKEY(KEYSET::range(0, 255)); });
    EXPECT_EQ(k, 'a');
}

TEST_F(KeysX, LastKeyAndEsc) {
    keys("<Esc>q");
    run([] { KBX_GETKEY(KEYSET{27}); });
    EXPECT_TRUE(KBX_LASTWASESC());
    KBX_CLEARLASTKEY();
    EXPECT_FALSE(KBX_LASTWASESC());
    EXPECT_EQ(KBX_STATE.lastkey, 0);
}

TEST_F(KeysX, InsertFlagFollowsTheBios) {
    keys("<Ins>q");
    // Ins is not in the accepted set, yet it switches the insert flag on while the read goes on to
    // q.
    run([] { KBX_GETKEY(KEYSET{'q'}); });
    EXPECT_TRUE(KBX_STATE.insert);
    KBX_SETINSERT(false);
    EXPECT_FALSE(KBX_STATE.insert);
    EXPECT_EQ(plat::bios::shift_state() & plat::bios::kShiftInsert, 0);
    KBX_SETINSERT(true);
    EXPECT_NE(plat::bios::shift_state() & plat::bios::kShiftInsert, 0);
}

TEST_F(KeysX, CharacterClasses) {
    struct Case {
        const char* what;
        const KEYSET* set;
        // The out values are mostly direct neighbours of a range, such as 96 and 123 around a to
        // z, to catch a bound that is off by one.
        std::vector<int> in, out;
    } const cases[] = {
        {"lower", &KBX_LOWERCASE, {'a', 'z'}, {'A', '`', '{'}},
        {"upper", &KBX_UPPERCASE, {'A', 'Z'}, {'a', '@', '['}},
        {"digits", &KBX_DIGITS, {'0', '9'}, {'/', ':'}},
        {"printable", &KBX_PRINTABLE, {32, 'a', '}'}, {31, 126, 127}},
        {"text", &KBX_TEXTCHARS, {32, '}'}, {126}},
        {"name separators", &KBX_NAMESEPARATORS, {' ', '-', '_', '{', '}'}, {'.', 'a'}},
        {"letters", &KBX_LETTERS, {'a', 'Z'}, {'0', '_'}},
        {"letters and digits", &KBX_LETTERSDIGITS, {'a', 'Z', '5'}, {'_', ' '}},
        {"path", &KBX_PATHCHARS, {'a', 'Z', '5', ':', '\\'}, {'.', '/', ' '}},
    };
    for (const Case& c : cases) {
        for (int e : c.in)
            EXPECT_TRUE(c.set->contains(e)) << c.what << " " << e;
        for (int e : c.out)
            EXPECT_FALSE(c.set->contains(e)) << c.what << " " << e;
    }
    // Counting over all 256 codes finds stray members the edge probes miss: 26 + 26 = 52.
    int letters = 0;
    for (int e = 0; e < 256; ++e)
        letters += KBX_LETTERS.contains(e);
    EXPECT_EQ(letters, 52);
}

TEST(StringsX, WordBounds) {
    struct Case {
        const char* text;
        // A start of 0 means no word was found. The end is one past the word, so "ab" from 1 gives
        // 3, and it equals from when that position is already a blank or past the text.
        std::int16_t from, start, end;
    } const cases[] = {
        {"  ab cd", 1, 3, 1}, {"ab\tcd", 3, 4, 3}, {"ab", 1, 1, 3},
        {" \t\r\n", 1, 0, 1}, {"", 1, 0, 1},       {"ab cd", 6, 0, 6},
    };
    for (const Case& c : cases) {
        // No case expects -1, and start and end differ in each case, so an output left unset fails
        // either check.
        std::int16_t p = -1;
        STX_WORDSTART(c.text, c.from, p);
        EXPECT_EQ(p, c.start) << c.text;
        STX_WORDEND(c.text, c.from, p);
        EXPECT_EQ(p, c.end) << c.text;
    }
}

TEST(StringsX, TrimAndUnderscores) {
    struct Case {
        const char* text;
        // Mode 0 trims the front, 1 the end and 2 both; blanks inside the text stay.
        std::uint8_t mode;
        const char* out;
    } const cases[] = {
        {" \tab c\r\n", 0, "ab c\r\n"},
        {" \tab c\r\n", 1, " \tab c"},
        {" \tab c\r\n", 2, "ab c"},
        {" \t\r\n ", 2, ""},
        {"abc", 2, "abc"},
    };
    for (const Case& c : cases) {
        plat::rtl::PStr<20> t(c.text);
        STX_TRIM(t, c.mode);
        EXPECT_EQ(t.str(), c.out) << int(c.mode) << " " << c.text;
    }
    plat::rtl::PStr<20> t(" a b ");
    STX_BLANKSTOUNDERSCORES(t);
    EXPECT_EQ(t.str(), "_a_b_");
}

} // namespace
