// VELSAK's reports as a user meets them: one raw relation chosen by typing its
// reference, printed to the printer capture; the work files kept for the check.
// Golden texts (golden/*.txt) hold the five work files and the printer bytes with
// the control codes shown. Also the screen fall-back and the walk's fatal guards.
#include "normreport/tests/velsak_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velsaktest::Call;
using velsaktest::count;
using velsaktest::velsak;

struct GoldenCase {
    const char* name;
    const char* ref; // the raw relation of the fixture
};

class ReportGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ReportGolden, WorkFilesAndPrintedPages) {
    const GoldenCase& c = GetParam();
    auto r = velsak(Call{.keys = std::string(c.ref) + "<Enter><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(velsaktest::matches_golden(c.name, velsaktest::report_text(r)));
}

INSTANTIATE_TEST_SUITE_P(
    Derivations, ReportGolden,
    ::testing::Values(GoldenCase{"no_derivation", "1"}, GoldenCase{"simple_case", "3"},
                      GoldenCase{"one_split", "5"}, GoldenCase{"two_levels", "9"},
                      GoldenCase{"no_fields", "15"}, GoldenCase{"page_break", "17"},
                      GoldenCase{"skipped_level", "21"}),
    [](const auto& info) { return std::string(info.param.name); });

// The points of the golden pages that matter most, stated on their own.
TEST(Report, FieldlessRelationStillPrintsItsArrows) {
    auto r = velsak(Call{.keys = "15<Enter><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("UNF.DM"), "");
    EXPECT_EQ(r.file("FNF.DM"), "P\r\n");
    // The UNF column is empty, yet the arrows of columns 1 and 2 are printed.
    const std::string page = velsaktest::printed(r);
    EXPECT_EQ(count(page, "-------------->"), 2) << page;
    EXPECT_NE(page.find("    16   ---->  [---->]"), std::string::npos);
}

TEST(Report, LongBodyBreaksThePageWithContinuedMarks) {
    auto r = velsak(Call{.keys = "17<Enter><End>"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string page = velsaktest::printed(r);
    // Two pages: the second header counts on ("Con" and 1).
    EXPECT_EQ(count(page, "<FF>"), 2);
    EXPECT_EQ(count(page, "NORMALISATION DETAILS"), 2);
    EXPECT_NE(page.find("<ESC>GCon  <ESC>H<ESC>P 1|"), std::string::npos) << page;
    // The UNF and 1NF columns continue; the arrow columns do not.
    EXPECT_EQ(count(page, "  - Continued -                  - Continued - "), 2);
    EXPECT_EQ(count(page, "- Continued -"), 4);
}

// Printer faults at once: Esc sends the report to the screen, 20 lines a page,
// one Enter per page; the 3NF column lies beyond the screen's 80 columns.
TEST(Report, ScreenFallBackAfterAPrinterFault) {
    auto r = velsak(Call{.keys = "9<Enter><End><snap fault><Esc>"
                                 "<snap page1><Enter><snap page2><Enter><snap page3><Enter>",
                         .env = {{"KORVELDIN_PRINTER", "fail"}}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_FALSE(r.has_file("PRN.TXT"));
    EXPECT_NE(korv::test::screen_row(r.screen("fault"), 22).find("Please check the printer"),
              std::string::npos);
    std::string pages;
    for (const char* p : {"page1", "page2", "page3"})
        pages += std::string("== ") + p + "\n" + r.screen(p);
    EXPECT_TRUE(velsaktest::matches_golden("screen_fallback", pages));
    // The report ends with the screen as it was before the redirection.
    EXPECT_NE(korv::test::screen_row(r.screen("exit"), 4).find("LONG_RELATION"), std::string::npos);
}

// ---- The walk's guards -----------------------------------------------------------

// A raw relation 1 with its unnormalised relation 2 at level 1; body adds the rest.
std::string relation(int ref, const std::string& name, char set, int level,
                     const std::vector<int>& to = {}, const std::vector<int>& from = {}) {
    char r[16];
    std::snprintf(r, sizeof r, "%5d", ref);
    std::string t = "record RELATION L" + std::to_string(ref) + "\n  RLREF \"" + r +
                    "\"\n  RLNSET \"" + std::string(1, set) + "\"\n  RLNAME \"" + name +
                    "\"\n  RLNORMLV " + std::to_string(level) + "\n  in RLNREFS\n  in RLNTYPE\n";
    for (int o : to)
        t += "  in RLNTO L" + std::to_string(o) + "\n";
    for (int o : from)
        t += "  in RLNFROM L" + std::to_string(o) + "\n";
    return t;
}

// relation p split into a and b (a as the first): a is in p's RLNTO, p in a's RLNFROM.
struct Split {
    int p, a, b;
};

std::string dictionary(const std::vector<Split>& splits,
                       const std::vector<std::pair<int, int>>& levels) {
    std::string t = "dictionary 1\n" + relation(1, "CHAIN", 'R', 0, {}, {2});
    for (const auto& [ref, level] : levels) {
        std::vector<int> to, from;
        if (ref == 2) to.push_back(1);
        for (const Split& s : splits) {
            if (s.a == ref || s.b == ref) to.push_back(s.p);
            if (s.p == ref) {
                from.push_back(s.a);
                from.push_back(s.b);
            }
        }
        t += relation(ref, "R" + std::to_string(ref), ref == 2 ? 'U' : 'N', level, to, from);
    }
    return t;
}

// A chain of n relations split again through their first derived relation:
// 2 -> (100, 200), 100 -> (101, 201), ... each split relation at level 2.
std::string chain(int n) {
    std::vector<Split> splits{{2, 100, 200}};
    std::vector<std::pair<int, int>> levels{{2, 1}};
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n) splits.push_back({100 + i, 101 + i, 201 + i});
        levels.push_back({100 + i, i + 1 < n ? 2 : 7});
        levels.push_back({200 + i, 7});
    }
    return dictionary(splits, levels);
}

TEST(Walk, NineteenRelationsWaitingFitTheStack) {
    // 2 and 100..117 are split: 19 second relations wait at the deepest point.
    auto r = velsak(Call{.keys = "1<Enter><End>", .dictionary = chain(19)});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(count(r.file("REFS.DM"), "\r\n"), 20);
}

// Pages of 20 lines from a printer definition: eleven reference lines (n at least
// the page length - 9) start five lines below the body and run on to a new page.
TEST(Report, AReferenceBlockLongerThanThePageStartsFiveLinesBelowTheBody) {
    auto r = velsak(Call{.keys = "1<Enter><End>",
                         .dictionary = chain(10),
                         .files = {{"LP.PTR", ".\r\nShort pages of the tests\r\nShort pages\r\n"},
                                   {"PARAMS.DAT", "PC 080\r\nPL 020\r\nNL 013 010\r\nTF 012\r\n"
                                                  "UO 027 045 001\r\nUX 027 045 000\r\n"}}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(count(r.file("REFS.DM"), "\r\n"), 11);
    EXPECT_TRUE(velsaktest::matches_golden("long_reference_block", velsaktest::report_text(r)));
}

TEST(Walk, ADerivationDeeperThanTheStackIsFatal) {
    auto r = velsak(Call{.keys = "1<Enter><End><Enter>", .dictionary = chain(20)});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("Error code    : 401"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Derivation deeper than the stack"), std::string::npos);
    EXPECT_NE(r.err.find("Error Code3401, Status 118"), std::string::npos) << r.err;
}

TEST(Walk, ACyclicDerivationIsFatal) {
    // 2 -> (3, 4), 3 -> (2, 5): relation 2 is derived from itself.
    const std::string dict = dictionary({{2, 3, 4}, {3, 2, 5}}, {{2, 1}, {3, 2}, {4, 7}, {5, 7}});
    auto r = velsak(Call{.keys = "1<Enter><End><Enter>", .dictionary = dict});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("Error code    : 402"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Cyclic derivation chain"), std::string::npos);
    EXPECT_NE(r.err.find("Error Code3402, Status 2"), std::string::npos) << r.err;
}

TEST(Walk, ACycleThroughASecondRelationIsFatal) {
    // 2 -> (3, 4), 4 -> (5, 2): 4, the second relation of 2, leads back to 2 through
    // its own second relation (5 is written first, so it stands first in 4's RLNTO).
    const std::string dict = dictionary({{2, 3, 4}, {4, 5, 2}}, {{5, 7}, {3, 7}, {4, 2}, {2, 1}});
    auto r = velsak(Call{.keys = "1<Enter><End><Enter>", .dictionary = dict});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("Error Code3402, Status 2"), std::string::npos) << r.err;
}

// Without a selection the scan goes on by database key: two raw relations of one
// name are each reported once, and the run ends.
TEST(Scan, TwoRelationsOfOneNameArePrintedOnceEach) {
    std::string dict = "dictionary 1\n";
    dict += relation(1, "TWIN", 'R', 0, {}, {2}) + relation(2, "TWIN", 'U', 1, {1});
    dict += relation(3, "TWIN", 'R', 0, {}, {4}) + relation(4, "TWIN", 'U', 1, {3});
    dict += relation(5, "UNIQUE", 'R', 0, {}, {6}) + relation(6, "UNIQUE", 'U', 1, {5});
    auto r = velsak(Call{.keys = "<End>", .dictionary = dict});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The heading references, in order: the raw relations 1, 3, 5.
    const std::string page = velsaktest::printed(r);
    const std::string label = "<ESC>GRef  <ESC>H<ESC>P";
    std::vector<std::string> refs;
    for (std::size_t at = page.find(label); at != std::string::npos; at = page.find(label, at + 1))
        refs.push_back(page.substr(at + label.size(), 5));
    EXPECT_EQ(refs, (std::vector<std::string>{"    1", "    3", "    5"}));
}

} // namespace

namespace {

// KORVELDIN_KEEPWORK is read as every program reads it: "0" and empty delete.
TEST(Report, WorkFilesAreKeptOnlyWhenTheSettingSaysSo) {
    for (const char* value : {"0", ""}) {
        auto r = velsak(Call{.keys = "3<Enter><End>", .env = {{"KORVELDIN_KEEPWORK", value}}});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(r.has_file("PRN.TXT"));
        for (const char* name : {"UNF.DM", "FNF.DM", "SNF.DM", "TNF.DM", "REFS.DM"})
            EXPECT_FALSE(r.has_file(name)) << name << " with " << value;
    }
    auto r = velsak(Call{.keys = "3<Enter><End>", .env = {{"KORVELDIN_KEEPWORK", "yes"}}});
    EXPECT_TRUE(r.has_file("UNF.DM"));
}

} // namespace
