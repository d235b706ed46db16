// picktest run as a user meets it, headless: the printer byte stream goldens
// (no definition, a definition, attribute changes, page breaks, a fault then
// retry, a fault then the screen, a cancel), and screen dumps of the list panel
// in each display mode, of the name entry and of the field editor.
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "tests/driver/driver.h"

namespace {

using korv::test::screen_row;
using korv::test::trimmed;

using korv::test::Result;
using korv::test::RunSpec;
using korv::test::same_text;

const std::string ESC = "\x1B";

// The data directory becomes parameter word 1, so rest begins at word 2, where picktest looks for
// the task name. picktest splits its words at spaces, so a directory path with a space in it would
// shift them.
std::string params(const std::string& rest) {
    return korv::test::data_dir().string() + " " + rest;
}

// Runs the print task; rest starts with the printer code, "-" for none, then the scenario. Printer
// faults are injected through env, definitions come in through files.
Result print(const std::string& rest, const std::string& keys = "",
             std::map<std::string, std::string> files = {},
             std::map<std::string, std::string> env = {}) {
    return korv::test::run(RunSpec{.program = "picktest",
                                   .params = params("print " + rest),
                                   .keys = keys,
                                   .dictionary = "dictionary 1\n",
                                   .files = std::move(files),
                                   .env = std::move(env)});
}

// The frame report's bytes through a printer with the given codes.
struct Codes {
    // The initialisers below are positional, so the order of these members matters. An empty
    // string stands for a code the printer is not sent.
    std::string start, bold_on, bold_off, cond_on, cond_off, under_on, under_off, normal, nl, ff;
};

// Mirrors the calls of report_frame in picktest.cpp; a change to that report has to be made here
// too.
std::string frame(const Codes& c) {
    // Columns count from 1: column 5 gives four spaces, "bold" ends in column 8, and three spaces
    // lead to column 12. Those three go out before bold is switched off. Centring 6 letters in 20
    // leaves 7 spaces on each side, and -42 in a width of 6 adds 3 more, hence the 10 between
    // them. The second of the two page breaks in a row adds no form feed.
    return c.start + "Line one" + c.nl + "    " + c.bold_on + "bold" + "   " + c.bold_off +
           c.normal + " plain" + c.nl + c.cond_on + c.under_on + "cu" + c.under_off + "c" +
           c.cond_off + c.normal + c.nl + "       centre          -42" + c.nl + c.ff + "Page two" +
           c.nl + c.ff;
}

TEST(Printer, NoDefinitionUsesTheBuiltInCodes) {
    Result r = print("- frame");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The zero byte is built with std::string(1, '\0') because a "\0" literal would be taken as an
    // empty C string and the byte lost.
    const Codes c{ESC + "@" + ESC + "C\x42" + ESC + "P",
                  ESC + "E",
                  ESC + "F",
                  "\x0F",
                  "\x12",
                  ESC + "-" + std::string(1, '\1'),
                  ESC + "-" + std::string(1, '\0'),
                  ESC + "P",
                  "\r\n",
                  "\f"};
    EXPECT_TRUE(same_text(frame(c), r.file("PRN.TXT")));
}

TEST(Printer, ADefinitionSendsOnlyItsCodes) {
    // The first line of EP.PTR names the folder that holds PARAMS.DAT. The codes there are decimal
    // bytes: NL 010 gives "\n", TF 012 013 gives "\f\r", BO 027 069 gives ESC E.
    const std::map<std::string, std::string> files{
        {"EP.PTR", "DEF\r\nline two is ignored\r\nTest printer\r\n"},
        {"DEF/PARAMS.DAT", "S1 007 007 007 007 007 007 007 007 007\r\nPI 027 064 027 082 000\r\n"
                           "NL 010\r\nTF 012 013\r\nBO 027 069\r\nBX 027 070\r\nPX 027 064\r\n"}};
    Result r = print("EP frame", "", files);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // No page-length command (no PT), no normal code, no condensed or underline codes.
    const Codes c{ESC + "@" + ESC + "R" + std::string(1, '\0'),
                  ESC + "E",
                  ESC + "F",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "\n",
                  "\f\r"};
    // PX (027 064) is expected once more at the very end, after the last form feed.
    EXPECT_TRUE(same_text(frame(c) + ESC + "@", r.file("PRN.TXT")));
}

TEST(Printer, PageBreaksOnThePageLengthOfTheDefinition) {
    const std::map<std::string, std::string> files{{"EP.PTR", "DEF\r\n\r\n\r\n"},
                                                   {"DEF/PARAMS.DAT", "PL 005\r\nPT Y\r\n"}};
    Result r = print("EP long 7", "", files);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The built-in codes for what the definition leaves out of the page frame.
    EXPECT_TRUE(same_text(ESC + "C\x05" + "Page 1\r\nLine   1\r\nLine   2\r\nLine   3\r\nLine   4" +
                              "Page 2\r\nLine   5\r\nLine   6\r\nLine   7\r\n",
                          r.file("PRN.TXT")));
}

// The same report is run without and with a fault. Equal files mean that the retry neither loses
// nor repeats a byte.
TEST(Printer, AFaultThenRetryPrintsWhatACleanRunPrints) {
    Result clean = print("- long 30");
    ASSERT_EQ(clean.exit_code, 0) << clean.err;
    // A snap is taken when the program waits for a key, so "fault" catches the prompt before Enter
    // answers it.
    Result r = print("- long 30", "<snap fault><Enter>", {}, {{"KORVELDIN_PRINTER", "fail-at:40"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("PRN.TXT"), clean.file("PRN.TXT"));
    const std::string s = r.dump("fault");
    EXPECT_EQ(trimmed(screen_row(s, 22)),
              "Please check the printer  (◄┘ - Continue/Esc - Output to screen)");
    EXPECT_EQ(screen_row(s, 26 + 22).substr(0, 4), "0F0F");
    EXPECT_EQ(trimmed(screen_row(r.dump("exit"), 22)), ""); // the prompt is cleared
    EXPECT_EQ(r.beeps().size(), 1u);
}

TEST(Printer, AFaultThenTheScreenShowsTheRestInPagesOf20Lines) {
    // Esc picks the screen, then each page takes one Enter. A missing Enter would end the run with
    // the key script exhausted, exit code 3.
    Result r = print("- long 45", "<Esc><snap p1><Enter><snap p2><Enter><snap p3><Enter>", {},
                     {{"KORVELDIN_PRINTER", "fail"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("PRN.TXT"), "");
    const std::string p1 = r.screen("p1");
    EXPECT_EQ(trimmed(screen_row(p1, 0)), " OUTPUT REDIRECTED FROM PRINTER");
    std::string banner_attrs;
    // The banner is 32 cells wide, counting a blank at its end that trimmed() drops from the text.
    // The 33rd cell must be back at 07.
    for (int i = 0; i < 32; ++i)
        banner_attrs += "70";
    EXPECT_EQ(screen_row(r.dump("p1"), 26).substr(0, 66), banner_attrs + "07");
    EXPECT_EQ(trimmed(screen_row(p1, 1)), "");
    EXPECT_EQ(trimmed(screen_row(p1, 2)), "Page 1");
    EXPECT_EQ(trimmed(screen_row(p1, 3)), "Line   1");
    // Rows 2 to 21 hold the heading and 19 numbered lines, so page two runs from 20 to 38 and page
    // three from 39 to 45, ending on row 9.
    EXPECT_EQ(trimmed(screen_row(p1, 21)), "Line  19"); // 20 lines a page
    EXPECT_EQ(trimmed(screen_row(p1, 22)), "");
    EXPECT_EQ(trimmed(screen_row(p1, 23)), " ◄┘ to continue");
    const std::string p2 = r.screen("p2");
    EXPECT_EQ(trimmed(screen_row(p2, 2)), "Page 2");
    EXPECT_EQ(trimmed(screen_row(p2, 3)), "Line  20");
    EXPECT_EQ(trimmed(screen_row(p2, 21)), "Line  38");
    const std::string p3 = r.screen("p3");
    EXPECT_EQ(trimmed(screen_row(p3, 2)), "Page 3");
    EXPECT_EQ(trimmed(screen_row(p3, 9)), "Line  45");
    // A blank row 10 shows that page two was wiped before page three was drawn.
    EXPECT_EQ(trimmed(screen_row(p3, 10)), "");
    // At the end the screen as it was before the report.
    const std::string end = r.screen("exit");
    EXPECT_EQ(trimmed(screen_row(end, 0)), "");
    // picktest wrote this text at row 5, column 10 before the report began; trimmed() keeps the
    // leading blanks.
    EXPECT_EQ(trimmed(screen_row(end, 5)), "          Before the report");
}

// report_long polls before it prints a line, so the waiting Esc stops it ahead of "Page 1" and
// only the start codes and the banner come out.
TEST(Printer, EscWaitingForTheCancelPollEndsWithTheBanner) {
    // Enter answers the question before the report; the Esc typed ahead waits for the poll.
    Result r = print("- long 30 wait", "<typeahead><Enter><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The middle line is as wide as the star lines: 24 stars, 32 characters of text with its
    // blanks, 24 stars, 80 in all.
    const std::string stars(80, '*');
    const std::string mid =
        std::string(24, '*') + "    Report cancelled by user    " + std::string(24, '*');
    EXPECT_TRUE(same_text(ESC + "@" + ESC + "C\x42" + ESC + "P" + "\r\n\r\n" + stars + "\r\n" +
                              mid + "\r\n" + stars + "\r\n\f",
                          r.file("PRN.TXT")));
}

} // namespace

namespace {

// The screens of the list panel, the name entry and the field editor, against
// the expected dumps in golden/ (text lines and attributes).
Result panel(const std::string& task, const std::string& keys,
             std::map<std::string, std::string> files = {}) {
    // Unlike print(), this needs records to list, so it loads the dictionary from a fixture file.
    return korv::test::run(RunSpec{.program = "picktest",
                                   .params = params(task),
                                   .keys = keys,
                                   .dictionary_file = "picklist/tests/fixtures/panel.txt",
                                   .files = std::move(files)});
}

std::string golden(const std::string& name) {
    return korv::test::read_file(korv::test::source_dir() / "picklist/tests/golden" /
                                 (name + ".txt"));
}

// Compares a dump with its expected file; KORVELDIN_UPDATE_GOLDEN=1 writes it.
::testing::AssertionResult matches(const Result& r, const std::string& snap,
                                   const std::string& name) {
    const std::string got = r.dump(snap);
    // Only the presence of the variable counts, so setting it to 0 rewrites the files as well. The
    // write comes before golden() reads, so such a run compares the dump with itself.
    if (std::getenv("KORVELDIN_UPDATE_GOLDEN"))
        korv::test::write_file(korv::test::source_dir() / "picklist/tests/golden" / (name + ".txt"),
                               got);
    return same_text(golden(name), got);
}

TEST(ListPanel, OneLineModeWithNameEntryPagingAndTheBar) {
    // The name is typed in two parts with PgDn between them, which shows that paging keeps what
    // has been entered.
    Result r = panel("list 1 T 0 RLNTYPE 0 -",
                     "<snap first>or<PgDn><snap paged>der_q33<Enter><snap bar><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(matches(r, "first", "oneline_first"));
    EXPECT_TRUE(matches(r, "paged", "oneline_paged"));
    EXPECT_TRUE(matches(r, "bar", "oneline_bar"));
    // The typed name comes back in capitals. Esc then returns an empty name, which leaves "no" and
    // a space, and ends the entry loop.
    EXPECT_EQ(r.file("RESULT.TXT"), "ok ORDER_Q33\r\nno \r\n");
}

TEST(ListPanel, ReferenceOrder) {
    Result r = panel("list 1 - 0 RLNREFS 1 -", "<snap first><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(matches(r, "first", "refs_first"));
}

TEST(ListPanel, RelationshipModeByNameAndOfAnEntity) {
    // Form 0 passes the last word as the name to list from, here empty. Form 1 below looks that
    // word up as an entity instead.
    Result byname = panel("relships 0 SALES -", "<snap first>replaces<Enter><snap bar><Esc>");
    ASSERT_EQ(byname.exit_code, 0) << byname.err;
    EXPECT_TRUE(matches(byname, "first", "relships_byname"));
    EXPECT_TRUE(matches(byname, "bar", "relships_bar"));
    Result entity = panel("relships 1 SALES ORDER", "<snap first><Esc>");
    ASSERT_EQ(entity.exit_code, 0) << entity.err;
    EXPECT_TRUE(matches(entity, "first", "relships_entity"));
}

TEST(ListPanel, FieldColumnMode) {
    // This task has no name entry: PgDn moves column 1 alone, and Esc leaves the browse loop.
    Result r = panel("fields 1 2", "<snap first><PgDn><snap paged><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(matches(r, "first", "fields_first"));
    EXPECT_TRUE(matches(r, "paged", "fields_paged"));
}

TEST(ListPanel, UsageMode) {
    // picktest expects status 0 when it looks up ADDRESS and its first member in the set, so the
    // fixture must keep both.
    Result r = panel("usages EDISYN ADDRESS -", "<snap first><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(matches(r, "first", "usages_first"));
}

TEST(FieldEditor, EditingOnTheMessageLine) {
    // The picktest loop reopens the editor after Enter with the same value and position, so Esc is
    // needed to end it.
    Result r = panel("edit 30 0", "<snap start><C-Left><Ins>new_<snap typed><Enter><Esc>",
                     {{"VALUE.TXT", "  ORDER_LINE\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(matches(r, "start", "edit_start"));
    EXPECT_TRUE(matches(r, "typed", "edit_typed"));
    // Each line holds key code, position, value and clipboard. The four letters went in at
    // position 1 and pushed the old text right, leaving the cursor at 5.
    EXPECT_EQ(r.file("RESULT.TXT"), "13 5 [NEW_  ORDER_LINE] []\r\n27 5 [NEW_  ORDER_LINE] []\r\n");
}

} // namespace
