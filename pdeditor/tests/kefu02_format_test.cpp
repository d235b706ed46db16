// Tests of the form-definition format: blocks, F, D and I lines over in-memory files,
// the character-set text and the type checks of typed values.
#include "pdeditor/kefu02_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Each vector keeps the parsed lines of one kind in file order, so tests can index them. A line
// that its parser refuses adds nothing.
struct Loaded {
    bool found = false;
    std::vector<fdf::TextLine> texts;
    std::vector<fdf::DisplayLine> displays;
    std::vector<FORMFIELD> inputs;
};

// Loads one block of an in-memory file the way the engine walks it.
Loaded load(const std::string& file, std::int16_t screen, char kind) {
    std::istringstream in(file);
    // The reader pulls lines through this callback, so no real file is needed. At the end of the
    // text getline leaves the stream failed, and further calls keep returning false.
    fdf::BlockReader r([&](std::string& line) { return bool(std::getline(in, line)); });
    Loaded out;
    out.found = r.find(screen, kind);
    std::string line;
    while (r.body(line)) {
        switch (fdf::line_kind(line)) {
        case fdf::Line::Text: {
            fdf::TextLine t;
            if (fdf::parse_text(line, t)) out.texts.push_back(t);
            break;
        }
        case fdf::Line::Display: {
            fdf::DisplayLine d;
            if (fdf::parse_display(line, d)) out.displays.push_back(d);
            break;
        }
        case fdf::Line::Input: {
            FORMFIELD f;
            if (kind == 'E' && fdf::parse_input(line, f)) out.inputs.push_back(f);
            break;
        }
        default: break;
        }
    }
    return out;
}

// Lists the members of the set in ascending character code, so an expected string has to be
// written in that order: '1Y1N' is compared as "NY".
std::string chars(const KEYSET& s) {
    std::string out;
    // The counter is an int because it must reach 256 to end the loop; an unsigned char would wrap
    // from 255 to 0.
    for (int c = 0; c < 256; ++c)
        if (s.contains(c)) out.push_back(static_cast<char>(c));
    return out;
}

} // namespace

// The R may be in either case but the kind must match exactly, so the block with a lower-case e is
// passed over and the one with a lower-case r is taken. Of two blocks for screen 2 the first wins.
TEST(FdfBlocks, HeadersMatchByPositionsOneFiveAndSeven) {
    const std::string file = "R   2 e lower-case kind\n"
                             "F  1  1 N 'wrong'\n"
                             "E\n"
                             "r   2 E entry two\n"
                             "F  1  1 N 'right'\n"
                             "E\n"
                             "R   2 E second block of screen 2\n"
                             "F  1  1 N 'never'\n"
                             "E\n";
    Loaded two = load(file, 2, 'E');
    ASSERT_TRUE(two.found);
    ASSERT_EQ(two.texts.size(), 1u);
    EXPECT_EQ(two.texts[0].text, "right");
    EXPECT_FALSE(load(file, 3, 'E').found);
    EXPECT_FALSE(load(file, 2, 'H').found);
    EXPECT_FALSE(load("R 2 E\n", 2, 'E').found); // too short to be a header
}

TEST(FdfBlocks, ABlockRunsToTheEndOfTheFileAndIgnoresCommentsAndEmptyLines) {
    const std::string file = "R   1 E\n"
                             "I  4 18 10 10 'AAA' 1 0\n"
                             "\n"
                             "* a comment\n"
                             "Xanything\n"
                             "i  5 18 10 10 'BBB' 0 0\n"
                             "R   2 E a header inside the block is a comment\n"
                             "I  6 18 10 10 'CCC' 0 0";
    Loaded one = load(file, 1, 'E');
    ASSERT_EQ(one.inputs.size(), 3u);
    EXPECT_EQ(one.inputs[1].key, "BBB");
    EXPECT_EQ(one.inputs[2].key, "CCC");
    // Help forms skip input lines.
    EXPECT_TRUE(load("R   1 H\nI  4 18 10 10 'AAA' 1 0\ne\n", 1, 'H').inputs.empty());
}

// One line of input and what parse_text must make of it. The attribute is compared through
// text_slot, as a slot number.
struct TextCase {
    const char* line;
    std::int16_t row, column;
    int slot;
    const char* text;
};

class FdfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FdfText, Parses) {
    const TextCase& c = GetParam();
    fdf::TextLine t;
    ASSERT_TRUE(fdf::parse_text(c.line, t)) << c.line;
    EXPECT_EQ(t.row, c.row) << c.line;
    EXPECT_EQ(t.column, c.column) << c.line;
    EXPECT_EQ(fdf::text_slot(t.attribute), c.slot) << c.line;
    EXPECT_EQ(t.text, c.text) << c.line;
}

// The attribute is case-sensitive: Key gives slot 3 and H slot 5, while key and h give 10 as N
// does. A text without its closing quote loses its last character, so 'ABC gives AB. Double quotes
// let an apostrophe stand inside the text, and tabs and commas separate words as blanks do. Row -1
// is taken as it stands.
INSTANTIATE_TEST_SUITE_P(
    Lines, FdfText,
    ::testing::Values(TextCase{"F  3 10 Key 'Schema name :'", 3, 10, 3, "Schema name :"},
                      TextCase{"F  3 10 key 'Schema name :'", 3, 10, 10, "Schema name :"},
                      TextCase{"F  3 10 H 'Title'", 3, 10, 5, "Title"},
                      TextCase{"F  3 10 h 'Title'", 3, 10, 10, "Title"},
                      TextCase{"F 13 10 N 'x'", 3, 10, 10, "x"}, // position 3 is skipped
                      TextCase{"F  3 10 N 'ABC", 3, 10, 10, "AB"},
                      TextCase{"F  3 10 N \"it's\"", 3, 10, 10, "it's"},
                      TextCase{"F\t, 3 ,\t10 , N , 'x'", 3, 10, 10, "x"},
                      TextCase{"F  -1 99 N 'Keeps Case'", -1, 99, 10, "Keeps Case"}));

TEST(FdfText, ALineThatEndsBeforeItsTextIsShort) {
    fdf::TextLine t;
    EXPECT_FALSE(fdf::parse_text("F  3 10 N", t));
    EXPECT_FALSE(fdf::parse_text("F  3", t));
}

TEST(FdfDisplay, TypeSourceAndPathAreUpperCased) {
    // The same object takes three lines in turn, so each parse must replace what the one before
    // left.
    fdf::DisplayLine d;
    ASSERT_TRUE(fdf::parse_display("d  3 18 s c 'idsmode'", d));
    EXPECT_EQ(d.display, 'S');
    EXPECT_EQ(d.source, 'C');
    EXPECT_EQ(d.path, "IDSMODE");
    // The limit of nine characters belongs to source C: with source M this path of 14 characters
    // is kept whole.
    ASSERT_TRUE(fdf::parse_display("D  3 18 S M 'pdsname,pdsets'", d));
    EXPECT_EQ(d.path, "PDSNAME,PDSETS");
    ASSERT_TRUE(fdf::parse_display("D  3 18 S C 'ABCDEFGHIJKL'", d)); // a key holds 9
    EXPECT_EQ(d.path, "ABCDEFGHI");
}

struct InputCase {
    const char* line;
    std::uint8_t type;
    const char* key;
    bool mandatory;
    std::int16_t check;
    const char* text;
    const char* valid; // the valid characters, or nullptr for the type's own
};

class FdfInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(FdfInput, Parses) {
    const InputCase& c = GetParam();
    FORMFIELD f;
    // A value left from an earlier use must be gone after the parse; the empty check below would
    // prove nothing on a fresh field.
    f.value.assign("stale");
    ASSERT_TRUE(fdf::parse_input(c.line, f)) << c.line;
    EXPECT_EQ(f.type, c.type) << c.line;
    EXPECT_EQ(f.key, c.key) << c.line;
    EXPECT_EQ(f.mandatory, c.mandatory) << c.line;
    EXPECT_EQ(f.check, c.check) << c.line;
    EXPECT_EQ(f.text, c.text) << c.line;
    EXPECT_TRUE(f.value.empty());
    if (c.valid) {
        EXPECT_EQ(chars(f.valid), c.valid) << c.line;
    }
}

// In the character text a 1 takes the next character alone and an X takes the range between the
// next two, so XAC1Z gives A to C and Z. An optional field of type 4 also gets the blank. A word
// list after it turns check -1 into 1. Type 99 has a path in place of the key and becomes
// mandatory, and type 7 needs nothing after its type.
INSTANTIATE_TEST_SUITE_P(
    Lines, FdfInput,
    ::testing::Values(
        InputCase{"I  6 18 3 4 'brid' 1 -1 '1Y1N'", 4, "BRID", true, -1, "", "NY"},
        InputCase{"I  6 18 3 4 'BRID' 0 -1 '1Y1N'", 4, "BRID", false, -1, "", " NY"},
        InputCase{"I  6 18 3 4 'BRID' 0 -1 '1Y1N' '/yes/no/'", 4, "BRID", false, 1, "/YES/NO/",
                  " NY"},
        InputCase{"I  6 18 3 10 'K' 1 -1 'XAC1Z'", 10, "K", true, -1, "", "ABCZ"},
        InputCase{"I  6 18 3 10 'K' 1 -1 'XCA'", 10, "K", true, -1, "", ""}, // hi before lo
        InputCase{"I  6 18 3 10 'K' 1 -1 'X'", 10, "K", true, -1, "", ""},
        InputCase{"I  6 18 5 2 'IDSBKEYS' 0 1 '/3/8180/'", 2, "IDSBKEYS", false, 1, "/3/8180/",
                  "-0123456789"},
        InputCase{"I  6 18 5 2 'ABCDEFGHIJKL' 1 0", 2, "ABCDEFGHI", true, 0, "", nullptr},
        InputCase{"I  6 18 33 99 'pdgname,pdgroups'", 99, "", true, 0, "PDGNAME,PDGROUPS",
                  " #$-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        InputCase{"I  7  4 0 7", 7, "", false, 0, "", ""},
        InputCase{"I  6 18 1 5 'ACT' x 1 'ADIM'", 5, "ACT", true, 1, "ADIM", nullptr}));

// What is required depends on the type: type 4 needs its character text, which type 2 does
// without, and type 99 needs its path.
TEST(FdfInput, ALineThatEndsBeforeItsFieldsIsShort) {
    FORMFIELD f;
    EXPECT_FALSE(fdf::parse_input("I  6 18 5 2 'KEY'", f));
    EXPECT_FALSE(fdf::parse_input("I  6 18 5 99", f));
    EXPECT_FALSE(fdf::parse_input("I  6 18 5 4 'KEY' 1 -1", f));
}

TEST(FdfChecks, IntegerTextsRangesWordsAndLetters) {
    EXPECT_TRUE(fdf::integer_text("  -12  "));
    EXPECT_FALSE(fdf::integer_text("-"));
    EXPECT_FALSE(fdf::integer_text("1-2"));
    EXPECT_FALSE(fdf::integer_text(""));
    // The numbers are read in pairs, here 1 to 10 and 20 to 30 with the ends included, so 15 falls
    // in the gap.
    EXPECT_TRUE(fdf::in_ranges("20", "/1/10/20/30/"));
    EXPECT_FALSE(fdf::in_ranges("15", "/1/10/20/30/"));
    EXPECT_TRUE(fdf::in_ranges("5", "/X/1/10/")); // a word alone is skipped
    // A number followed by a word makes no pair, so 1 opens no range and 5 is refused.
    EXPECT_FALSE(fdf::in_ranges("5", "/1/X/"));
    EXPECT_TRUE(fdf::in_words("INDEX", "/CHAIN/INDEX/"));
    EXPECT_FALSE(fdf::in_words("INDE", "/CHAIN/INDEX/"));
    EXPECT_FALSE(fdf::in_words("", "/CHAIN/INDEX/"));
}

struct ValueCase {
    std::uint8_t type;
    std::int16_t check;
    const char* text;
    const char* value;
    std::int16_t code;
    const char* after; // the value as the check leaves it, or nullptr: unchanged
};

class FdfValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FdfValue, Checks) {
    const ValueCase& c = GetParam();
    FORMFIELD f;
    f.type = c.type;
    f.check = c.check;
    f.text.assign(c.text);
    // No line is parsed here, so the type's own characters are set by hand.
    f.valid = fdf::type_chars(c.type);
    f.value.assign(c.value);
    // Characters a checked name may not begin with. They are an argument of check_field, so the
    // test needs no global state.
    KEYSET nolead = KEYSET{'-'} + KEYSET::range('0', '9');
    EXPECT_EQ(fdf::check_field(f, nolead), c.code) << int(c.type) << " '" << c.value << "'";
    EXPECT_EQ(f.value, c.after ? c.after : c.value);
}

// Limits are inclusive: 8180 passes /3/8180/ and 8181 gives 341. Check 0 lets the date 99/99/99,
// the letter X and the name -AB through, but type 2 still has to be an integer and type 99 still
// turns blanks into hyphens. For type 0 five digits pass, while six digits, or a digit before
// letters, give 393. A date needs the same separator twice, and a range text replaces the default
// years.
INSTANTIATE_TEST_SUITE_P(
    Values, FdfValue,
    ::testing::Values(
        ValueCase{2, 1, "/3/8180/", "8180", 0, nullptr},
        ValueCase{2, 1, "/3/8180/", "8181", 341, nullptr},
        ValueCase{2, 1, "/3/8180/", "1-2", 341, nullptr}, ValueCase{2, 0, "", "1-2", 341, nullptr},
        ValueCase{2, 0, "", "-", 341, nullptr}, ValueCase{2, 0, "", "500", 0, nullptr},
        ValueCase{9, -1, "", "x", 341, nullptr}, ValueCase{8, 1, "", "12/31/99", 0, nullptr},
        ValueCase{8, 1, "", "1-1-1985", 0, nullptr}, ValueCase{8, 1, "", "13/01/85", 341, nullptr},
        ValueCase{8, 1, "", "12/31/2000", 341, nullptr},
        ValueCase{8, 1, "", "12/31.85", 341, nullptr},
        ValueCase{8, 1, "/1900/2099/", "12/31/2000", 0, nullptr},
        ValueCase{8, 1, "/1900/2099/", "12/31/2100", 341, nullptr},
        ValueCase{8, 0, "", "99/99/99", 0, nullptr}, ValueCase{0, 1, "", " A B ", 0, "A-B"},
        ValueCase{0, 1, "", "A--B", 393, nullptr}, ValueCase{0, 1, "", "-AB", 393, nullptr},
        ValueCase{0, 1, "", "AB-", 393, nullptr}, ValueCase{0, 1, "", "123456", 393, nullptr},
        ValueCase{0, 1, "", "12345", 0, nullptr}, ValueCase{0, 1, "", "1AB", 393, nullptr},
        ValueCase{0, 0, "", "-AB", 0, nullptr}, ValueCase{11, 1, "", "A_B", 393, nullptr},
        ValueCase{99, 0, "", "NEW NAME", 0, "NEW-NAME"}, ValueCase{99, 0, "", "-X", 393, nullptr},
        ValueCase{1, 1, "", "A B", 0, "A_B"}, ValueCase{1, 1, "", "_AB", 30, nullptr},
        ValueCase{1, 1, "", "12_3", 30, nullptr}, ValueCase{5, 1, "ADIM", "D", 0, nullptr},
        ValueCase{5, 1, "ADIM", "X", 341, nullptr}, ValueCase{5, 0, "ADIM", "X", 0, nullptr},
        ValueCase{6, 1, "/VIA/CALC/", "CALC", 0, nullptr},
        ValueCase{6, 1, "/VIA/CALC/", "CAL", 341, nullptr},
        ValueCase{26, 1, "/1/9/AUTO/", "7", 0, nullptr},
        ValueCase{26, 1, "/1/9/AUTO/", "AUTO", 0, nullptr},
        ValueCase{26, 1, "/1/9/AUTO/", "10", 341, nullptr},
        ValueCase{10, 1, "", "  padded  ", 0, "padded"},
        ValueCase{10, 0, "", "  padded  ", 0, nullptr}));

TEST(FdfValue, EmptyValuesFailOnlyWhenMandatory) {
    FORMFIELD f;
    f.type = 2;
    f.mandatory = true;
    // An empty character set is enough, since an empty value has no first character to test.
    EXPECT_EQ(fdf::check_field(f, {}), 33);
    f.mandatory = false;
    EXPECT_EQ(fdf::check_field(f, {}), 0);
}
