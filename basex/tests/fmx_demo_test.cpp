// The forms frame as a user meets it: basex_fmx_demo run headless on the compiled data
// directory: start-up and its failures, the fatal banner, the line editor, the name
// field, the Y/N and delete questions and a small form.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korv::test::DataCopy;
using korv::test::Result;
using korv::test::RunSpec;

const std::string kBanner = "*****     B00  KORVELDIN FATAL ERROR      *****";

Result demo(const std::string& args, const std::string& keys,
            std::map<std::string, std::string> files = {}, const std::string& home = "") {
    RunSpec r;
    r.program = "basex_fmx_demo";
    r.params = (home.empty() ? korv::test::data_dir().string() : home) + " " + args;
    r.keys = keys;
    r.files = std::move(files);
    return korv::test::run(r);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

std::string screen_row(const Result& r, const std::string& snap, int row) {
    const std::vector<std::string> s = lines(r.screen(snap));
    return row < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(row)] : "";
}

// The attribute (two hex digits) of a cell in a dump.
std::string attr_at(const Result& r, const std::string& snap, int row, int column) {
    const std::string d = r.dump(snap);
    const std::vector<std::string> a = lines(d.substr(d.find("\n\n") + 2));
    return a.at(static_cast<std::size_t>(row)).substr(static_cast<std::size_t>(2 * column), 2);
}

// ---- Start-up and the fatal banner ------------------------------------------------

TEST(FmxFrame, FatalBannerWaitsForEnterAndEndsWithCodePlus5000) {
    const Result r = demo("fatal 1010 255", "x<snap banner><Esc><Enter>");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "? Error: KORVELDIN error  Error Code6010, Status 255\n");
    EXPECT_EQ(r.beeps().size(), 2u) << "x and Esc beep";
    const std::string text = "\r\n" + std::string(47, '*') + "\r\n" + kBanner + "\r\n" +
                             std::string(47, '*') + "\r\n\r\nError code    : 1010\r\n" +
                             "Database code : 255\r\nDescription   : Test of the fatal banner" +
                             "\r\n\r\n\r\n\x11\xD9 to continue ";
    EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(std::string(31, '\n')), std::string::npos);
    const std::string screen = r.screen("banner");
    EXPECT_NE(screen.find(kBanner), std::string::npos) << screen;
    EXPECT_NE(screen.find("Error code    : 1010"), std::string::npos) << screen;
    EXPECT_NE(screen.find("◄┘ to continue"), std::string::npos) << screen;
}

TEST(FmxFrame, FunctionKeysBeepAtTheBanner) {
    const Result r = demo("fatal 16 0", "<F1><Down>a<Enter>");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "? Error: KORVELDIN error  Error Code5016, Status 0\n");
    EXPECT_EQ(r.beeps().size(), 3u);
}

TEST(FmxFrame, BannerWithoutEnterRunsTheScriptDry) {
    const Result r = demo("fatal 1 0", "x");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.out.find(kBanner), std::string::npos);
}

TEST(FmxFrame, MissingParameterFileIsFatal16WithTheBanner) {
    DataCopy data({"PARAMS.DAT"});
    const Result r = demo("colours", "<snap banner><Enter>", {}, data.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "? Error: KORVELDIN error  Error Code5016, Status 0\n");
    EXPECT_NE(r.out.find(kBanner), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Description   : System parameter file missing"), std::string::npos);
    EXPECT_NE(r.screen("banner").find(kBanner), std::string::npos);
}

TEST(FmxFrame, MissingMessageFileEndsWith5000WithoutTheBanner) {
    DataCopy data({"MSFILE.KV"});
    const Result r = demo("colours", "", {}, data.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "? Error: Message file missing  Error Code5000, Status 0\n");
    EXPECT_EQ(r.out.find("KORVELDIN FATAL ERROR"), std::string::npos) << r.out;
    EXPECT_TRUE(r.beeps().empty());
}

TEST(FmxFrame, ColoursOfTheShippedParameterFileAndTheCache) {
    const Result r = demo("colours", "");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("RESULT.TXT"), "79 48 23 112 23 31 30 63 27 47 23 23 31 48 63 62 112 113\r\n"
                                    "112 23 23 31 30\r\n");
}

TEST(FmxFrame, ParameterLinesTabsAndShortLines) {
    // A TAB and three blanks before the first number; a later short S2 line sets only
    // the slots whose numbers it holds in full.
    const std::string params = "; colours\r\n"
                               "S1\t001 002 003 004 005 006 007 008 009\r\n"
                               "S2   010 011 012 013 014 015 016 017 018\r\n"
                               "S2 101 102 10\r\n"
                               "S3 099 099 099 099 099 099 099 099 099\r\n"
                               " S1 099 099 099 099 099 099 099 099 099\r\n";
    DataCopy data({"PARAMS.DAT"}, {{"PARAMS.DAT", params}});
    const Result r = demo("colours", "", {}, data.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("RESULT.TXT"), "1 2 3 4 5 6 7 8 9 101 102 12 13 14 15 16 17 18\r\n"
                                    "4 102 5 6 7\r\n");
}

TEST(FmxFrame, ParameterFileWithoutColourLinesLeavesEverySlotZero) {
    DataCopy data({"PARAMS.DAT"}, {{"PARAMS.DAT", "; nothing\r\nS\r\nS1\r\nS2 \r\n"}});
    const Result r = demo("colours", "", {}, data.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("RESULT.TXT"), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n0 0 0 0 0\r\n");
}

// ---- The line editor --------------------------------------------------------------

struct EditCase {
    const char* what;
    int width, position;
    bool insert;
    bool esc_ends; // end keys Enter, Esc, Up; otherwise Enter only
    std::string text, keys;
    std::string out_text;
    int out_key, out_position;
    std::string field; // the field's cells on row 5 afterwards
    int beeps;
};

TEST(FmxEditLine, Table) {
    const std::vector<EditCase> cases = {
        {"append", 8, 0, false, true, "ABC", "x<Enter>", "ABCx", 13, 5, "ABCx    ", 0},
        {"full field, Insert on beeps", 8, 0, true, true, "ABCDEFGH", "x<Enter>", "ABCDEFGH", 13, 8,
         "ABCDEFGH", 1},
        {"full field, Insert off overwrites the last cell", 8, 0, false, true, "ABCDEFGH",
         "x<Enter>", "ABCDEFGx", 13, 8, "ABCDEFGx", 0},
        {"insert inside", 8, 2, true, true, "ABCDEF", "x<Enter>", "AxBCDEF", 13, 3, "AxBCDEF ", 0},
        {"insert into the blank last cell keeps the cursor", 4, 4, true, true, "ABC", "x<Enter>",
         "ABCx", 13, 4, "ABCx", 0},
        {"Ins toggles the Insert state", 8, 1, false, true, "ABCD", "<Ins>x<Enter>", "xABCD", 13, 2,
         "xABCD   ", 0},
        {"Esc puts the starting text back", 8, 0, false, true, "ABC", "<BS><BS>zz<Esc>", "ABC", 27,
         4, "ABC     ", 0},
        {"Esc not an end key beeps", 8, 0, false, false, "ABC", "<Esc>x<Enter>", "ABCx", 13, 5,
         "ABCx    ", 1},
        {"outer blanks are dropped", 10, 0, false, true, "", "  ab  <Enter>", "ab", 13, 7,
         "  ab      ", 0},
        {"Backspace at position 1 beeps", 8, 1, false, true, "ABC", "<BS><Enter>", "ABC", 13, 1,
         "ABC     ", 1},
        {"Backspace", 8, 3, false, true, "ABCD", "<BS><Enter>", "ACD", 13, 2, "ACD     ", 0},
        {"Del", 8, 2, false, true, "ABCD", "<Del><Enter>", "ACD", 13, 2, "ACD     ", 0},
        {"Ctrl-Backspace", 8, 3, false, true, "ABCD", "<C-BS><Enter>", "CD", 13, 1, "CD      ", 0},
        {"Ctrl-Backspace at position 1 beeps", 8, 1, false, true, "ABCD", "<C-BS><Enter>", "ABCD",
         13, 1, "ABCD    ", 1},
        {"Ctrl-Right goes after the text", 8, 1, false, true, "AB", "<C-Right><Enter>", "AB", 13, 3,
         "AB      ", 0},
        {"Ctrl-Right on a full field", 8, 1, false, true, "ABCDEFGH", "<C-Right><Enter>",
         "ABCDEFGH", 13, 8, "ABCDEFGH", 0},
        {"Ctrl-Left", 8, 0, false, true, "ABC", "<C-Left>x<Enter>", "xBC", 13, 2, "xBC     ", 0},
        {"Left at 1 and Right at the width beep", 3, 1, false, true, "A",
         "<Left><Right><Right><Right><Enter>", "A", 13, 3, "A  ", 2},
        {"Up ends with 192", 8, 0, false, true, "AB", "<Up>", "AB", 192, 3, "AB      ", 0},
        {"a longer text is kept when nothing is typed", 8, 0, false, true, "LONGSCHEMANAME",
         "<Left><Right><Enter>", "LONGSCHEMANAME", 13, 8, "LONGSCHE", 0},
        {"a longer text is cut to the field once edited", 8, 0, false, true, "LONGSCHEMANAME",
         "<BS><Enter>", "LONGSCE", 13, 7, "LONGSCE ", 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string edit = std::to_string(c.width) + "\r\n" + std::to_string(c.position) +
                                 "\r\n" + (c.insert ? "1" : "0") + "\r\n" +
                                 (c.esc_ends ? "E" : "N") + "\r\n" + c.text + "\r\n";
        const Result r = demo("edit", c.keys, {{"EDIT.TXT", edit}});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.file("RESULT.TXT"), c.out_text + "\r\n" + std::to_string(c.out_key) + "\r\n" +
                                            std::to_string(c.out_position) + "\r\n");
        const std::string row = screen_row(r, "exit", 5);
        EXPECT_EQ(row.substr(10, static_cast<std::size_t>(c.width)), c.field);
        EXPECT_EQ(r.beeps().size(), static_cast<std::size_t>(c.beeps));
    }
}

TEST(FmxEditLine, TypedCellsKeepTheirColourAndRedrawnCellsTakeTheField) {
    // Overwriting keeps the cell's colour on the screen (here the field's own); the
    // field is drawn in slot 3 (70h).
    const Result r =
        demo("edit", "x<snap typed><Enter>", {{"EDIT.TXT", "4\r\n1\r\n0\r\nE\r\nAB\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (int c = 10; c < 14; ++c)
        EXPECT_EQ(attr_at(r, "typed", 5, c), "70") << c;
    EXPECT_EQ(attr_at(r, "typed", 5, 14), "17");
}

// ---- Names --------------------------------------------------------------------------

TEST(FmxInputName, RulesOfTheNameField) {
    struct Case {
        std::string keys, name;
        int key;
        int beeps;
    };
    const std::vector<Case> cases = {
        {"two   words<Enter>", "TWO_WORDS", 13, 0},
        {"_a_ _b__<Enter>", "A_B", 13, 0},
        {"12345<Enter>", "12345", 13, 0},
        {"<Enter>", "", 13, 0},
        {"123456<Enter>x<BS><Enter>", "12345", 13, 1},
        {"12 3<Enter>x<BS><BS><Enter>", "12", 13, 1},
        {"12 3<Up>", "12_3", 192, 0},
        {"abc<Esc>", "", 27, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Result r = demo("name", c.keys);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.file("RESULT.TXT"), c.name + "\r\n" + std::to_string(c.key) + "\r\n" +
                                            (c.name.empty() ? "yes" : "no") + "\r\n");
        EXPECT_EQ(r.beeps().size(), static_cast<std::size_t>(c.beeps));
    }
}

TEST(FmxInputName, RefusedNameShowsMessage30OnRow22) {
    const Result r = demo("name", "123456<Enter><snap refused>x<snap after><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r, "refused", 22).substr(0, 39),
              " A name needs a letter, or 1-5 digits  ");
    EXPECT_EQ(screen_row(r, "after", 22), std::string(80, ' '));
}

// ---- Questions ----------------------------------------------------------------------

TEST(FmxQuestions, YesNo) {
    struct Case {
        std::string keys, answer;
        std::vector<int> beeps; // keys read before each beep
    };
    const std::vector<Case> cases = {
        {"y<Enter>", "yes", {}}, {"<Enter>y<Enter>", "yes", {1}},
        {"<Esc>", "no", {1}},    {"y<Esc>", "no", {}},
        {"n<Enter>", "no", {}},  {"x<Enter><Enter>Y<Enter>", "yes", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Result r = demo("yesno", c.keys);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.file("RESULT.TXT"), c.answer + "\r\n");
        EXPECT_EQ(r.beeps(), c.beeps);
        EXPECT_EQ(screen_row(r, "exit", 22), std::string(80, ' '));
    }
}

TEST(FmxQuestions, YesNoLayout) {
    const Result r = demo("yesno", "<snap ask>y<snap typed><Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r, "ask", 22).substr(0, 8), "Save?   ");
    EXPECT_EQ(screen_row(r, "typed", 22).substr(0, 8), "Save? Y ");
    EXPECT_EQ(attr_at(r, "ask", 22, 0), "1E"); // prompt, slot 6
    EXPECT_EQ(attr_at(r, "ask", 22, 5), "17"); // the blank between, slot 10
    EXPECT_EQ(attr_at(r, "ask", 22, 6), "70"); // the answer cell, slot 3
}

TEST(FmxQuestions, ConfirmDeleteLayout) {
    const Result r = demo("delete ORDERS", "<snap ask>y<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("RESULT.TXT"), "yes\r\n");
    const std::string row = screen_row(r, "ask", 22);
    EXPECT_EQ(row.substr(0, 37), "Delete ORDERS, are you sure? (Y/N)   ");
    EXPECT_EQ(attr_at(r, "ask", 22, 0), "1E");
    EXPECT_EQ(attr_at(r, "ask", 22, 7), "1F"); // the name, slot 5
    EXPECT_EQ(attr_at(r, "ask", 22, 12), "1F");
    EXPECT_EQ(attr_at(r, "ask", 22, 13), "1E");
    EXPECT_EQ(attr_at(r, "ask", 22, 34), "1E"); // the text's last blank
    EXPECT_EQ(attr_at(r, "ask", 22, 35), "70"); // the answer cell: 6 + 29
    EXPECT_EQ(screen_row(r, "exit", 22), std::string(80, ' '));
}

TEST(FmxQuestions, ConfirmDeleteEscGivesFalse) {
    const Result r = demo("delete ORDERS", "<Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("RESULT.TXT"), "no\r\n");
    EXPECT_EQ(r.beeps().size(), 1u);
}

// ---- Messages -----------------------------------------------------------------------

TEST(FmxMessages, ErrorsOfTheLibraryFitRow22) {
    for (int n : {30, 31, 32, 33}) {
        SCOPED_TRACE(n);
        const Result r = demo("error " + std::to_string(n), "<snap shown>x");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::vector<std::string> s = lines(r.screen("shown"));
        for (int row = 0; row < 25; ++row) {
            if (row == 22) continue;
            EXPECT_EQ(s[static_cast<std::size_t>(row)], std::string(80, ' ')) << row;
        }
        EXPECT_NE(s[22], std::string(80, ' '));
        EXPECT_EQ(r.beeps().size(), 1u);
        EXPECT_EQ(screen_row(r, "exit", 22), std::string(80, ' '));
    }
}

// ---- A form -------------------------------------------------------------------------

TEST(FmxFrame, FormWithARequiredField) {
    // Enter through an empty required field: message 33, then back to it.
    const Result r = demo("frame", "<snap form><Enter><Enter><snap required>x"
                                   "ORDERS<Enter>first form<Enter><snap ask>y<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("RESULT.TXT"), "ORDERS\r\nfirst form\r\nyes\r\n");
    const std::vector<std::string> form = lines(r.screen("form"));
    EXPECT_EQ(form[0].substr(0, 24), "  KORVELDIN  Forms frame");
    EXPECT_EQ(form[3].substr(0, 24), "  Name                  ");
    EXPECT_EQ(form[5].substr(0, 9), "  Comment");
    EXPECT_EQ(attr_at(r, "form", 3, 14), "70");
    EXPECT_EQ(attr_at(r, "form", 3, 21), "70");
    EXPECT_EQ(attr_at(r, "form", 3, 22), "17");
    EXPECT_EQ(attr_at(r, "form", 5, 43), "70");
    EXPECT_EQ(attr_at(r, "form", 5, 44), "17");
    EXPECT_EQ(screen_row(r, "required", 22).substr(0, 30), " This field must be filled in ");
    EXPECT_EQ(screen_row(r, "ask", 3).substr(14, 8), "ORDERS  ");
    EXPECT_EQ(screen_row(r, "ask", 22).substr(0, 6), "Save? ");
}

// ---- Numeric editors, number input and writers ---------------------------------------

TEST(FmxNumbers, Table) {
    struct Case {
        std::string args, keys, value;
        int key;
        std::vector<int> beeps;
    };
    const std::vector<Case> cases = {
        {"editint 0 0 -32767", "<Enter>", "-32767", 13, {}},
        {"editint 0 0 5", "<BS>12<Enter>", "12", 13, {}},
        {"editint 0 0 5", "<BS>-12<Enter>", "-12", 13, {}},
        {"editint 0 0 5", "<BS><Enter>", "-32767", 13, {}},
        {"editint 0 0 5", "9<Esc>", "5", 27, {}},
        {"editint 0 0 5", "<BS>40000<Enter><BS><Enter>", "4000", 13, {7}},
        {"editint 0 0 5", "<BS>1-2<Enter><BS><BS><Enter>", "1", 13, {5}},
        {"editint 1 10 5", "<BS>20<Enter><BS><BS>7<Enter>", "7", 13, {4}},
        {"editint 1 10 5", "<BS>20<Tab>", "20", 9, {}},
        {"editint 1 10 5", "<BS><Enter>3<Enter>", "3", 13, {2}},
        {"editint 1 10 5", "<BS>1<Enter>", "1", 13, {}}, // the minimum itself
        {"editint -5 10 5", "<BS>-5<Enter>", "-5", 13, {}},
        {"editint 1 10 5", "<BS>10<Enter>", "10", 13, {}},
        {"editword 0 0 0", "<Enter>", "0", 13, {}},
        {"editword 0 0 0", "65535<Enter>", "65535", 13, {}},
        {"editword 0 0 0", "65536<Enter><BS><Enter>", "6553", 13, {6}},
        {"editword 0 0 7", "<BS>-1<Enter><C-Left><Del><Enter>", "1", 13, {4}},
        {"editword 3 9 7", "<BS>3<Enter>", "3", 13, {}},
        {"inputint 5", "<BS>123<Enter>", "123", 13, {}},
        {"inputint 5", "<BS><Enter>", "5", 13, {}},
        {"inputint 5", "7<Esc>", "5", 27, {}},
        {"inputint 5", "<BS>99999<Enter>x<BS><Enter>", "9999", 13, {7}},
        {"inputreal 0 100", "12.5<Enter>", "12.500000", 13, {}},
        {"inputreal 0 100", "<Enter>", "-1.000000", 13, {}},
        {"inputreal 2.5 100", "2.5<Enter>", "2.500000", 13, {}}, // the minimum itself
        {"inputreal 0 100", "200<Enter>x<BS><Enter>", "20.000000", 13, {4}},
        {"inputreal 0 100", "1.2.3<Enter>x<BS><BS><Enter>", "1.200000", 13, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.keys);
        const Result r = demo(c.args, c.keys);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.file("RESULT.TXT"), c.value + "\r\n" + std::to_string(c.key) + "\r\n");
        EXPECT_EQ(r.beeps(), c.beeps);
    }
}

TEST(FmxNumbers, EmptyValuesShowAsEmptyFields) {
    for (const char* args : {"editint 0 0 -32767", "editword 0 0 0"}) {
        const Result r = demo(args, "<snap field><Enter>");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(screen_row(r, "field", 5).substr(10, 6), "      ") << args;
    }
}

TEST(FmxNumbers, RealErrorsShowMessages31And32) {
    const Result r = demo("inputreal 0 100", "1..<Enter><snap m31>x<BS><BS>000<Enter><snap m32>x"
                                             "<Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(screen_row(r, "m31", 22).find("Not a number"), std::string::npos);
    EXPECT_NE(screen_row(r, "m32", 22).find("out of range"), std::string::npos);
}

TEST(FmxNumbers, WritersShowOnlyTheDigits) {
    const Result r = demo("writers", "");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> s = lines(r.screen("exit"));
    EXPECT_EQ(s[1].substr(0, 2), "c ");
    EXPECT_EQ(s[2].substr(0, 7), "-32767 ");
    EXPECT_EQ(s[3].substr(0, 6), "65535 ");
    EXPECT_EQ(s[4].substr(0, 12), "-2000000000 ");
    EXPECT_EQ(s[5].substr(0, 21), "3.14                |");
    // The frame's rectangle comes bottom row first.
    EXPECT_EQ(s[10].substr(0, 9), "XXXXXXXX ");
    EXPECT_EQ(s[11].substr(0, 9), "XX   XXX ");
    EXPECT_EQ(s[12].substr(0, 9), "XX   XXX ");
    EXPECT_EQ(s[13].substr(0, 9), "XXXXXX   ");
    EXPECT_EQ(attr_at(r, "exit", 11, 2), "17");
    EXPECT_EQ(attr_at(r, "exit", 13, 6), "17");
}

TEST(FmxInputName, AskNameOnRow20) {
    const Result r = demo("askname", "my  order<snap ask><Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("RESULT.TXT"), "MY_ORDER\r\n13\r\n");
    const std::string row = screen_row(r, "ask", 20);
    EXPECT_NE(row.substr(0, 18).find("name"), std::string::npos) << row;
    EXPECT_EQ(row.substr(18, 10), "MY  ORDER ");
    EXPECT_EQ(attr_at(r, "ask", 20, 18), "70");
    EXPECT_EQ(attr_at(r, "ask", 20, 47), "70");
    EXPECT_EQ(screen_row(r, "exit", 20), std::string(80, ' '));
}

TEST(FmxMessages, HelpShowsTheNextMessageUntilEsc) {
    const Result r = demo("help 293", "<snap help>x<Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.screen("help").find("Before help"), std::string::npos);
    EXPECT_EQ(screen_row(r, "exit", 0).substr(0, 11), "Before help");
    EXPECT_EQ(r.beeps().size(), 1u);
}

} // namespace
