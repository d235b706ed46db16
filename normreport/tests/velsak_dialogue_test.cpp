// VELSAK's selection dialogue driven headless by key scripts: choosing with the
// bar and by typing a reference or a name, the 101st selection, Esc, F2, the
// refusals, the cancel typed ahead, and the demo dictionary from the menu's
// parameter line.
#include "normreport/tests/velsak_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korv::test::screen_row;
using velsaktest::Call;
using velsaktest::count;
using velsaktest::velsak;

// The relation names in the headings of the first page of each report in the
// printer capture (the first page's "Con" has no number), in order.
std::vector<std::string> headings(const korv::test::Result& r) {
    std::vector<std::string> names;
    const std::string page = velsaktest::printed(r);
    const std::string label = "Relation Name      <ESC>H<ESC>P";
    for (std::size_t at = page.find(label); at != std::string::npos;
         at = page.find(label, at + 1)) {
        const std::size_t from = at + label.size();
        const std::string line = page.substr(from, page.find('\n', from) - from);
        if (line.ends_with("Con|")) names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

// The rows of a screen whose list entry carries the selection mark.
int marks(const std::string& screen) {
    int n = 0;
    for (int r = 4; r <= 18; ++r)
        n += count(screen_row(screen, r), "►");
    return n;
}

std::string ref(int n) {
    char r[16];
    std::snprintf(r, sizeof r, "%5d", n);
    return r;
}

// n raw relations RAW_001 ... each with its unnormalised relation (reference 1000 + i).
std::string raw_relations(int n) {
    std::string t = "dictionary 1\n";
    for (int i = 1; i <= n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "RAW_%03d", i);
        const std::string r = "R" + std::to_string(i), u = "U" + std::to_string(i);
        t += "record RELATION " + r + "\n  RLREF \"" + ref(i) + "\"\n  RLNSET \"R\"\n  RLNAME \"" +
             name + "\"\n  in RLNREFS\n  in RLNTYPE\n  in RLNFROM " + u + "\n";
        t += "record RELATION " + u + "\n  RLREF \"" + ref(1000 + i) +
             "\"\n  RLNSET \"U\"\n  RLNAME \"" + name + "\"\n  RLNORMLV 1\n  in RLNREFS\n" +
             "  in RLNTYPE\n  in RLNTO " + r + "\n";
    }
    return t;
}

// In name order the raw relations of the fixture with derived relations are:
// 1 LONG_RELATION, 2 NO_DERIVATION, 3 NO_FIELDS, 4 ONE_SPLIT, 5 SIMPLE_CASE,
// 6 SKIPPED_LEVEL, 7 TWO_LEVELS.
const std::vector<std::string> kAll{"LONG_RELATION", "NO_DERIVATION", "NO_FIELDS", "ONE_SPLIT",
                                    "SIMPLE_CASE",   "SKIPPED_LEVEL", "TWO_LEVELS"};

TEST(Selection, TheListHoldsTheRawRelationsWithDerivedOnes) {
    auto r = velsak(Call{.keys = "<snap list><Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string s = r.screen("list");
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(screen_row(s, 4 + i).find(kAll[static_cast<std::size_t>(i)]), std::string::npos)
            << s;
    EXPECT_EQ(screen_row(s, 11).find_first_not_of(' '), std::string::npos) << s;
    EXPECT_NE(screen_row(s, 24).find("2Goto"), std::string::npos);
}

TEST(Selection, PrintsTheSelectionInTheOrderChosen) {
    auto r = velsak(Call{.keys = "<Down><Down><Down><Enter><Up><Up><Enter><snap chosen><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(marks(r.screen("chosen")), 2);
    EXPECT_EQ(headings(r), (std::vector<std::string>{"ONE_SPLIT", "NO_DERIVATION"}));
}

TEST(Selection, ChoosingTwiceDeselectsAndEndThenPrintsTheWholeList) {
    auto r = velsak(Call{.keys = "<Down><Enter><snap one><Enter><snap none><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(marks(r.screen("one")), 1);
    EXPECT_EQ(marks(r.screen("none")), 0);
    EXPECT_EQ(headings(r), kAll);
}

// A reference typed as "3" is the key "    3": it takes out the relation that the
// bar selected, and "5" is found and printed.
TEST(Selection, TypedReferencesAreRightAlignedKeys) {
    auto r = velsak(Call{.keys = "<Down><Down><Down><Down><Enter>5<Enter>3<snap typing><Enter>"
                                 "<snap typed><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(screen_row(r.screen("typing"), 23).substr(0, 2), "3 ");
    EXPECT_EQ(marks(r.screen("typed")), 1);
    EXPECT_EQ(headings(r), (std::vector<std::string>{"ONE_SPLIT"}));
}

TEST(Selection, ANameTypedWithBlanksIsFoundWithUnderscores) {
    auto r = velsak(Call{.keys = "TWO<Space>LEVELS<Enter>skipped<Space>level<Enter><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(headings(r), (std::vector<std::string>{"TWO_LEVELS", "SKIPPED_LEVEL"}));
}

TEST(Selection, UnknownReferencesAndNamesAreReported) {
    // Ctrl-Backspace clears the field between the two.
    auto r = velsak(Call{.keys = "999<Enter><snap noref><Enter><C-BS>NOSUCH<Enter><snap noname>"
                                 "<Enter><Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(screen_row(r.screen("noref"), 23).find("A50 "), std::string::npos)
        << r.screen("noref");
    EXPECT_NE(screen_row(r.screen("noname"), 23).find("A28 "), std::string::npos);
    EXPECT_EQ(r.beeps().size(), 2u);
    EXPECT_FALSE(r.has_file("PRN.TXT"));
}

// Typed references reach relations the list does not show: a raw relation without
// derived relations is refused with message 8, one that is not raw with 70.
TEST(Selection, RelationsThatCannotBeReportedAreRefused) {
    auto r = velsak(Call{.keys = "29<Enter><snap notderived><Enter>30<Enter><snap notraw><Enter>"
                                 "<snap after><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(screen_row(r.screen("notderived"), 23).find("A08 Nothing is derived"),
              std::string::npos)
        << r.screen("notderived");
    EXPECT_NE(screen_row(r.screen("notraw"), 23).find("A70 This is not a raw relation"),
              std::string::npos);
    EXPECT_EQ(marks(r.screen("after")), 0);
    // Nothing was selected: End prints the whole list.
    EXPECT_EQ(headings(r), kAll);
}

TEST(Selection, TheHundredAndFirstIsRefused) {
    std::string keys;
    for (int i = 1; i <= 101; ++i)
        keys += std::to_string(i) + "<Enter>";
    keys += "<snap full><Enter><snap hundred><Esc><snap cleared><Esc>";
    auto r = velsak(Call{.keys = keys, .dictionary = raw_relations(101)});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(screen_row(r.screen("full"), 23).find("A02 No more than 100"), std::string::npos)
        << r.screen("full");
    EXPECT_EQ(r.beeps().size(), 1u);
    // The first page shows 30 entries, all selected; Esc takes every mark off.
    EXPECT_EQ(marks(r.screen("hundred")), 30);
    EXPECT_EQ(marks(r.screen("cleared")), 0);
    EXPECT_FALSE(r.has_file("PRN.TXT"));
}

TEST(Selection, EscClearsTheSelectionAndASecondEscLeaves) {
    auto r = velsak(Call{.keys = "<Enter><Down><Enter><Down><Enter><snap three><Esc><snap cleared>"
                                 "<Esc><snap end>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(marks(r.screen("three")), 3);
    EXPECT_EQ(marks(r.screen("cleared")), 0);
    // The printer is never touched.
    EXPECT_FALSE(r.has_file("PRN.TXT"));
    EXPECT_FALSE(r.has_file("UNF.DM"));
}

// Esc typed while the first relation prints: the report stops after it, with the
// cancel notice once the operator has answered prompt 171.
TEST(Selection, EscTypedAheadCancelsAfterTheCurrentRelation) {
    auto r = velsak(Call{.keys = "<Down><Enter><Down><Down><Down><Enter><typeahead><End><Esc><wait>"
                                 "<snap cancelled><Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(headings(r), (std::vector<std::string>{"NO_DERIVATION"}));
    EXPECT_NE(screen_row(r.screen("cancelled"), 20).find("Printing was stopped with Esc."),
              std::string::npos)
        << r.screen("cancelled");
    const std::string page = velsaktest::printed(r);
    EXPECT_NE(page.find("****    Report cancelled by user    ****"), std::string::npos) << page;
}

// The scan of the whole list polls before each relation: an Esc already waiting
// stops it before the first one.
TEST(Selection, EscTypedAheadStopsTheScanOfTheWholeList) {
    auto r = velsak(Call{.keys = "<typeahead><End><Esc><wait><Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(headings(r).empty());
    EXPECT_NE(velsaktest::printed(r).find("Report cancelled by user"), std::string::npos);
}

// An Esc that comes while the last relation of the scan prints (typed at the
// printer's fault prompt, behind the Enter that retries) still cancels: the report
// ends with the notice, not as if it had run through.
TEST(Selection, EscDuringTheLastRelationOfTheScanCancels) {
    auto r = velsak(Call{.keys = "<F2>SIMP<Enter><End><typeahead><Enter><Esc><wait>"
                                 "<snap cancelled><Enter>",
                         .env = {{"KORVELDIN_PRINTER", "fail-at:200"}}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(headings(r), (std::vector<std::string>{"SIMPLE_CASE"}));
    EXPECT_NE(screen_row(r.screen("cancelled"), 20).find("Printing was stopped with Esc."),
              std::string::npos)
        << r.screen("cancelled");
    EXPECT_NE(velsaktest::printed(r).find("Report cancelled by user"), std::string::npos);
}

// ---- F2: go to a name ------------------------------------------------------------

TEST(GoToName, EndPrintsTheRelationsThatBeginWithTheName) {
    auto r = velsak(Call{.keys = "<F2><snap asking>S<Enter><snap narrowed><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(screen_row(r.screen("asking"), 20).find("Type the start of the names"),
              std::string::npos);
    const std::string s = r.screen("narrowed");
    EXPECT_NE(screen_row(s, 4).find("SIMPLE_CASE"), std::string::npos) << s;
    EXPECT_NE(screen_row(s, 5).find("SKIPPED_LEVEL"), std::string::npos);
    EXPECT_EQ(screen_row(s, 6).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(headings(r), (std::vector<std::string>{"SIMPLE_CASE", "SKIPPED_LEVEL"}));
}

TEST(GoToName, TheBarStandsOnTheFirstNameFound) {
    auto r = velsak(Call{.keys = "<Down><Down><F2>T<Enter><Enter><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(headings(r), (std::vector<std::string>{"TWO_LEVELS"}));
}

TEST(GoToName, NoMatchEmptiesTheListAndTheMovesBeep) {
    auto r = velsak(Call{.keys = "<F2>ZZ<Enter><snap nomatch><Enter><Down><Enter><snap empty>"
                                 "<Enter><Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(screen_row(r.screen("nomatch"), 23).find("A27 "), std::string::npos)
        << r.screen("nomatch");
    EXPECT_NE(screen_row(r.screen("empty"), 23).find("A16 "), std::string::npos)
        << r.screen("empty");
    EXPECT_EQ(screen_row(r.screen("empty"), 4).find_first_not_of(' '), std::string::npos);
    // Message 27, the refused Down, message 16.
    EXPECT_EQ(r.beeps().size(), 3u);
    EXPECT_FALSE(r.has_file("PRN.TXT"));
}

TEST(GoToName, EscLeavesTheListAsItWas) {
    auto r = velsak(Call{.keys = "<Down><F2>S<Esc><snap back><Enter><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(screen_row(r.screen("back"), 4).find("LONG_RELATION"), std::string::npos);
    EXPECT_EQ(headings(r), (std::vector<std::string>{"NO_DERIVATION"}));
}

// ---- The bar across the columns ------------------------------------------------------

struct ColumnMove {
    int filled; // raw relations in the list
    int entry;  // the bar's entry before the key
    const char* key;
    int expected; // the bar's entry after it; 0: a beep and no move
};

class BarMoves : public ::testing::TestWithParam<ColumnMove> {};

// The bar's entry from the attributes of the dump (entries 1-15 at rows 4-18,
// column 0; 16-30 at column 40).
int bar_entry(const std::string& dump) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < dump.size()) {
        const std::size_t end = dump.find('\n', at);
        lines.push_back(dump.substr(at, end - at));
        at = end == std::string::npos ? dump.size() : end + 1;
    }
    for (int e = 1; e <= 30; ++e) {
        const int r = (e <= 15 ? e : e - 15) + 3, c = e <= 15 ? 0 : 40;
        const std::string& attrs = lines.at(26 + static_cast<std::size_t>(r));
        if (attrs.substr(static_cast<std::size_t>(2 * c), 2) == "2F") return e;
    }
    return 0;
}

TEST_P(BarMoves, LeftAndRightJumpFifteenEntries) {
    const ColumnMove& m = GetParam();
    std::string keys;
    for (int i = 1; i < m.entry; ++i)
        keys += "<Down>";
    keys += "<snap before><" + std::string(m.key) + "><snap after><Esc>";
    auto r = velsak(Call{.keys = keys, .dictionary = raw_relations(m.filled)});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(bar_entry(r.dump("before")), m.entry);
    EXPECT_EQ(bar_entry(r.dump("after")), m.expected ? m.expected : m.entry);
    EXPECT_EQ(r.beeps().size(), m.expected ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BarMoves,
    ::testing::Values(ColumnMove{24, 5, "Right", 20}, ColumnMove{20, 10, "Right", 20},
                      ColumnMove{24, 16, "Right", 0}, ColumnMove{12, 5, "Right", 0},
                      ColumnMove{24, 12, "Left", 0}, ColumnMove{24, 20, "Left", 5},
                      ColumnMove{24, 1, "Up", 0}, ColumnMove{24, 24, "Down", 0}));

// ---- Other relation types ---------------------------------------------------------

TEST(Types, ATypeWithoutRelationsShowsPrompt216AndEnds) {
    for (const char* words : {"LP X", "LP"}) {
        auto r = velsak(Call{.words = words, .keys = "<snap none><Esc>"});
        ASSERT_EQ(r.exit_code, 0) << words << r.err;
        EXPECT_NE(screen_row(r.screen("none"), 20).find("There is no relation of this type."),
                  std::string::npos)
            << words;
        EXPECT_FALSE(r.has_file("PRN.TXT")) << words;
    }
}

// ---- The demo dictionary, from the menu's parameter line ------------------------------

Call demo(const std::string& words, const std::string& keys) {
    return Call{.words = words, .keys = keys, .dictionary_file = "data/demo/dictionary.txt"};
}

TEST(Demo, RawOrderFormPrintsItsDerivationToThirdNormalForm) {
    auto r = velsak(demo("LP R", "ORDER<Space>FORM<Enter><End>"));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(headings(r), (std::vector<std::string>{"ORDER_FORM"}));
    // ORDER_FORM's unnormalised form 12 into ORDER 13 (split again into 15 and 16)
    // and ORDER_ITEM 14, which passes through to 3NF.
    EXPECT_EQ(r.file("REFS.DM"), "    12      13      15   ---->    \r\n"
                                 "                    16   ---->    \r\n"
                                 "            14   ---->  [---->]   \r\n");
    const std::string page = velsaktest::printed(r);
    EXPECT_NE(page.find("<ESC>-<01>PRODUCT_NO<ESC>-<00>"), std::string::npos);
}

TEST(Demo, AnotherTypeLetterListsTheRelationsSplitFromAndIntoSeveral) {
    auto r = velsak(demo("LP N", "<snap list><Enter><End>"));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string s = r.screen("list");
    EXPECT_NE(screen_row(s, 4).find("PRODUCT"), std::string::npos) << s;
    EXPECT_EQ(screen_row(s, 5).find_first_not_of(' '), std::string::npos) << s;
    // PRODUCT comes from two relations: its own name, reference and state head it.
    EXPECT_EQ(headings(r), (std::vector<std::string>{"PRODUCT"}));
    EXPECT_NE(velsaktest::printed(r).find("<ESC>GRef  <ESC>H<ESC>P   21"), std::string::npos);
}

TEST(Demo, AfterAPrinterFaultTheReportGoesToTheScreen) {
    auto r = velsak(Call{.words = "LP R",
                         .keys = "PRICE<Space>LIST<Enter><End><Esc><snap page><Enter>",
                         .dictionary_file = "data/demo/dictionary.txt",
                         .env = {{"KORVELDIN_PRINTER", "fail"}}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string s = r.screen("page");
    EXPECT_NE(screen_row(s, 0).find("OUTPUT REDIRECTED FROM PRINTER"), std::string::npos) << s;
    EXPECT_NE(screen_row(s, 8).find("PRICE_LIST"), std::string::npos) << s;
    EXPECT_NE(screen_row(s, 11).find("PRODUCT_NO"), std::string::npos) << s;
}

} // namespace
