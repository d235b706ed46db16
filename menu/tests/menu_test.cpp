// The menu as a user meets it, headless, with the stub program in place of the
// programs: its screen, tasks that are not available, the parameter line each
// program gets, the hand-over files, result slot 1, how a run ended, and the
// answers it refuses.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "menu/tests/menu_tree.h"
#include "tests/driver/driver.h"

namespace {

using korv::test::Result;
using korv::test::RunSpec;
using korv::test::screen_row;
using menutest::MenuTree;
using menutest::stub_log;
using Lines = std::vector<std::string>;

// Dictionary of the runs made through run_menu. The answers rest on what it holds: ORDERS must be
// a diagram in it and NOSUCH must not, or the A204 case and the hand-over cases fail.
const char* const kFixture = "menu/tests/fixtures/menu.txt";
const std::string kLds = "N 1,0,0,<a diagram file of the tests>,$\r\n";
// Printer definitions for the codes the tests answer (the stubs read none).
const std::map<std::string, std::string> kWork = {{"ORDERS.LDS", kLds},
                                                  {"TXT.PTR", "x\r\n"},
                                                  {"KV.PTR", "x\r\n"},
                                                  {"EPSON.PTR", "x\r\n"},
                                                  {"EPX.PTR", "x\r\n"}};

// Plays a key script on the copied menu. A test that passes its own files replaces kWork whole,
// nothing is merged, so it must name ORDERS.LDS again if its answers need it. An empty env leaves
// the stub without settings, and it then ends normally with code 0.
Result run_menu(const MenuTree& tree, const std::string& keys,
                std::map<std::string, std::string> env = {},
                std::map<std::string, std::string> files = kWork) {
    return korv::test::run(RunSpec{.program = tree.menu(),
                                   .keys = keys,
                                   .dictionary_file = kFixture,
                                   .files = files,
                                   .env = env});
}

// Makes a full screen row of a text, since the rows it is compared with are 80 columns wide. A
// longer text is cut: after the 17 columns of "    Data folder: " at most 63 characters of the
// path are compared.
std::string pad(std::string s) {
    s.resize(80, ' ');
    return s;
}

// The attribute of a cell in a dump.
std::string attr(const std::string& dump, int r, int c) {
    // The attributes start at row 26 of the dump and take two hex digits a cell, so attr(menu, 4,
    // 8) reads characters 16 and 17 of row 30. Rows and columns count from 0.
    return screen_row(dump, 26 + r).substr(static_cast<std::size_t>(2 * c), 2);
}

TEST(MenuScreen, ListsTheTasksWithTheFoldersAndTheBarOnTheFirst) {
    MenuTree tree(menutest::kAllPrograms);
    Result r = run_menu(tree, "<snap menu><Down><snap down><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Rows 0 to 24. Task n stands on row 2 + 2n, its availability mark on the row below; rows 18
    // to 21 are for the result lines of a run, row 22 asks and row 23 is for messages. Other tests
    // rely on these numbers, so moving a line here means changing them too.
    const Lines expected = {
        "  KORVELDIN  Data dictionary and design",
        "",
        "    Press a task's number, or move the bar with Up and Down and press Enter.",
        "",
        "    1   Synchronise an LDS diagram                qantor",
        "",
        "    2   Print normalisation reports               VELSAK",
        "",
        "    3   Maintain the physical design              kefu",
        "",
        "    4   Generate IDMS/R schema source             brontel",
        "",
        "    5   Draw the physical design                  vorel1, vorel2",
        "",
        "    6   Leave                                     or Esc",
        "",
        "    Data folder: " + tree.data().string(),
        "    Work folder: " + r.dir.string(),
        "",
        "",
        "",
        "",
        "  Choose a task: 1 to 6, or Esc to leave",
        "",
        "1Help   2       3       4       5       6       7       8       9       10",
    };
    std::string want;
    for (const std::string& l : expected)
        want += pad(l) + "\n";
    EXPECT_TRUE(korv::test::same_text(want, r.screen("menu")));
    // The colours of PARAMS.DAT: heading 3F, normal text 17, the bar 2F.
    const std::string menu = r.dump("menu"), down = r.dump("down");
    EXPECT_EQ(attr(menu, 0, 2), "3F");
    // The bar ends at column 47, short of the program names at column 50: column 47 has its colour
    // and column 48 is normal text again. After Down the two task rows have swapped colours.
    EXPECT_EQ(attr(menu, 4, 8), "2F");
    EXPECT_EQ(attr(menu, 4, 47), "2F");
    EXPECT_EQ(attr(menu, 4, 48), "17");
    EXPECT_EQ(attr(menu, 6, 8), "17");
    EXPECT_EQ(attr(down, 4, 8), "17");
    EXPECT_EQ(attr(down, 6, 8), "2F");
    EXPECT_TRUE(stub_log(r).empty());
}

TEST(MenuScreen, TasksWithoutTheirProgramAreNotAvailable) {
    MenuTree tree({"qantor", "vorel1"});
    Result r = run_menu(tree, "<snap menu>3<snap refused><Enter>5<Enter>2<Enter>4<Enter><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string menu = r.screen("menu");
    // The mark goes under the program's name, inside the help box's columns.
    EXPECT_EQ(screen_row(menu, 5), pad(""));
    for (int task_row : {6, 8, 10, 12})
        EXPECT_EQ(screen_row(menu, task_row + 1), pad(std::string(50, ' ') + "not available"))
            << task_row;
    // Messages start at column 35; the columns left of it can hold a list of printer codes. The
    // text compared is 44 characters long, so a reworded message needs a new length too.
    EXPECT_EQ(screen_row(r.screen("refused"), 23).substr(35, 44),
              "A200 Not available: its program is not built");
    EXPECT_TRUE(stub_log(r).empty());
}

TEST(MenuScreen, TheDrawTaskNeedsBothPhases) {
    MenuTree tree({"vorel2"});
    Result r = run_menu(tree, "<snap menu>5<snap refused><Enter><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r.screen("menu"), 13), pad(std::string(50, ' ') + "not available"));
    EXPECT_EQ(screen_row(r.screen("refused"), 23).substr(35, 44),
              "A200 Not available: its program is not built");
    EXPECT_TRUE(stub_log(r).empty());
}

TEST(MenuScreen, HelpOnTheTasksAndOnAQuestion) {
    MenuTree tree(menutest::kAllPrograms);
    // F1 opens the help for the place where it is pressed: first the task list, then the first
    // question of task 1. The three Esc at the end leave the help, the question and the menu, in
    // that order.
    Result r =
        run_menu(tree, "<F1><snap tasks><PgDn><snap keys><Esc>1<F1><snap lds><Esc><Esc><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(screen_row(r.screen("tasks"), 4).find("The tasks"), std::string::npos);
    EXPECT_NE(screen_row(r.screen("keys"), 4).find("Choosing and the result lines"),
              std::string::npos);
    EXPECT_NE(screen_row(r.screen("lds"), 4).find("Synchronising an LDS diagram"),
              std::string::npos);
}

TEST(MenuScreen, TheHelpBoxCoversTheTaskLinesAndItsFooterKeepsItsTextsApart) {
    // Tasks 2 to 5 not available: their marks reach column 78.
    MenuTree tree({"qantor"});
    Result r = run_menu(tree, "<F1><snap tasks><PgDn><snap keys><Esc><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (const char* snap : {"tasks", "keys"}) {
        const std::string s = r.screen(snap);
        for (int n = 2; n <= 21; ++n)
            EXPECT_TRUE(screen_row(s, n).ends_with("    ")) << snap << " row " << n << "\n" << s;
    }
    // The last page's footer: three texts, three columns or more apart.
    const std::string footer = r.screen("keys");
    EXPECT_NE(footer.find("Esc or End: leave help   PgUp: previous page        End of the topic"),
              std::string::npos)
        << footer;
    EXPECT_NE(r.screen("tasks").find("Esc or End: leave help"
                                     "                         Space/PgDn: next page"),
              std::string::npos)
        << r.screen("tasks");
}

// ---- What each program gets

struct TaskCase {
    const char* name;
    std::vector<std::string> programs;
    std::string keys;
    std::map<std::string, std::string> env;
    // One line for each start, in order, as NAME|TAIL|SLOTS. The data directory goes in at the
    // first capital D of the line, so a program's name must not contain one.
    Lines log; // D stands for the data directory, T for the token
    std::string handover, handover_text;
};

class MenuTask : public ::testing::TestWithParam<TaskCase> {};

// Plays a case's keys, then compares the stub's log line by line with the expected one, after
// filling in the two parts that differ from run to run: the temporary data directory and the
// token.
TEST_P(MenuTask, ProgramsGetTheirParameterLines) {
    const TaskCase& c = GetParam();
    // Adds the two forms that the cases answer; a form missing from the data folder would be
    // refused with A207 before kefu starts. The pdform typed in forms_other reaches kefu as
    // PDFORM.
    MenuTree tree(c.programs,
                  {{"PDFORM.FDF", "R   1 E\r\nE\r\n"}, {"PDELEM.FDF", "R   1 E\r\nE\r\n"}});
    Result r = run_menu(tree, c.keys + "<snap back><Esc>", c.env);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Lines log = stub_log(r);
    // Must stop the test on a mismatch, since the loop indexes both lists by the same number. It
    // is also what shows that vorel2 was not started in the draw_cancelled and draw_failed cases.
    ASSERT_EQ(log.size(), c.log.size()) << r.file("STUBLOG.TXT");
    std::string token;
    for (std::size_t i = 0; i < log.size(); ++i) {
        std::string want = c.log[i];
        want.replace(want.find('D'), 1, tree.data().string());
        // The token's value is not known beforehand, so it is taken from the log and its form
        // checked: M, four hex digits, a colon and four more. With M1000:0000 in the log, the "
        // T|" of "vorel1|D T|ok" becomes " M1000:0000|".
        if (std::size_t t = want.find(" T|"); t != std::string::npos) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(log[i], m, std::regex(" (M[0-9A-F]{4}:[0-9A-F]{4})\\|")))
                << log[i];
            if (token.empty()) token = m[1];
            EXPECT_EQ(m[1], token) << "one block of slots for the whole run";
            want.replace(t + 1, 1, token);
        }
        EXPECT_EQ(log[i], want);
    }
    if (!c.handover.empty()) {
        EXPECT_EQ(r.file(c.handover), c.handover_text);
    }
    EXPECT_EQ(screen_row(r.screen("back"), 0).substr(2, 9), "KORVELDIN") << "the menu came back";
}

// How some keys reach their lines. In bar_and_enter Down goes to task 2, and four Up go to 1,
// around to 6, then 5 and 4, where one Enter chooses and the next takes the offered TXT. In
// printer_edited the first key is an editing key, so TXT stays: EP goes in at its start for EPTXT,
// Del makes EPXT and BS at the end EPX. The three draw cases show the rule between the phases:
// vorel2 follows when vorel1 has filled slot 1 and ended with code 0; an empty slot or exit=1
// stops there.
INSTANTIATE_TEST_SUITE_P(
    EachTask, MenuTask,
    ::testing::Values(
        TaskCase{"lds",
                 menutest::kAllPrograms,
                 "1ORDERS<Enter>ORDERS.LDS<Enter>",
                 {},
                 {"qantor|D|none"},
                 "ENTPIC.DM",
                 "Y\r\nORDERS\r\nORDERS.LDS\r\n"},
        TaskCase{"report", menutest::kAllPrograms, "2<Enter>R<Enter>", {}, {"VELSAK|D TXT R|none"}},
        TaskCase{"report_printer",
                 menutest::kAllPrograms,
                 "2<BS><BS><BS>EPSON<Enter>U<Enter>",
                 {},
                 {"VELSAK|D EPSON U|none"}},
        // The kind's shipped form is offered; another one is typed over it.
        TaskCase{
            "forms", menutest::kAllPrograms, "3<BS>4<Enter><Enter>", {}, {"kefu|D 4 PDELEM|none"}},
        TaskCase{"forms_other",
                 menutest::kAllPrograms,
                 "3<BS>4<Enter><BS><BS><BS><BS><BS><BS>pdform<Enter>",
                 {},
                 {"kefu|D 4 PDFORM|none"}},
        TaskCase{"forms_typed_over",
                 menutest::kAllPrograms,
                 "35<Enter><BS><BS><BS><BS><BS>PDFORM<Enter>",
                 {},
                 {"kefu|D 5 PDFORM|none"}},
        TaskCase{"schema", menutest::kAllPrograms, "4<Enter>", {}, {"brontel|D TXT T|ok"}},
        TaskCase{"schema_printer",
                 menutest::kAllPrograms,
                 "4<BS><BS><BS>EPX<Enter>",
                 {},
                 {"brontel|D EPX T|ok"}},
        TaskCase{"draw",
                 menutest::kAllPrograms,
                 "5",
                 {{"KORVSTUB_vorel1", "slot=ORDOUT"}},
                 {"vorel1|D T|ok", "vorel2|D|none"}},
        TaskCase{"draw_cancelled", menutest::kAllPrograms, "5", {}, {"vorel1|D T|ok"}},
        TaskCase{"draw_failed",
                 menutest::kAllPrograms,
                 "5",
                 {{"KORVSTUB_vorel1", "slot=ORDOUT exit=1"}},
                 {"vorel1|D T|ok"}},
        TaskCase{"answers_kept",
                 menutest::kAllPrograms,
                 "1ORDERS<Enter>ORDERS.LDS<Enter>1<Enter><Enter>",
                 {},
                 {"qantor|D|none", "qantor|D|none"},
                 "ENTPIC.DM",
                 "Y\r\nORDERS\r\nORDERS.LDS\r\n"},
        // A question offers its last answer: Enter takes it, a typed character
        // replaces it, editing keys change it.
        TaskCase{"printer_typed",
                 menutest::kAllPrograms,
                 "2TXT<Enter>R<Enter>",
                 {},
                 {"VELSAK|D TXT R|none"}},
        TaskCase{"printer_edited",
                 menutest::kAllPrograms,
                 "2<Ins><C-Left>EP<Del><C-Right><BS><Enter>R<Enter>",
                 {},
                 {"VELSAK|D EPX R|none"}},
        TaskCase{"letter_typed_over",
                 menutest::kAllPrograms,
                 "2<Enter>R<Enter>2<Enter>N<Enter>",
                 {},
                 {"VELSAK|D TXT R|none", "VELSAK|D TXT N|none"}},
        TaskCase{"schema_printer_typed",
                 menutest::kAllPrograms,
                 "4KV<Enter>",
                 {},
                 {"brontel|D KV T|ok"}},
        TaskCase{"bar_and_enter",
                 menutest::kAllPrograms,
                 "<Down><Up><Up><Up><Up><Enter><Enter>",
                 {},
                 {"brontel|D TXT T|ok"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuTask, ABlankCannotSplitAWordOfTheParameterLine) {
    MenuTree tree(menutest::kAllPrograms);
    // The blank is refused as it is typed, with one beep, and the letters around it stay: K,
    // blank, V gives KV. Were it let through, the printer code would arrive as two words and R
    // would be the fourth word instead of the third.
    Result r = run_menu(tree, "2<BS><BS><BS>K V<Enter>R<Enter><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(stub_log(r), Lines{"VELSAK|" + tree.data().string() + " KV R|none"});
    EXPECT_EQ(r.beeps().size(), 1u);
}

// ---- How a run ended, and result slot 1

struct EndCase {
    const char* name;
    std::string program_keys; // keys that start the program
    // The setting is the stub's instruction, passed in the variable KORVSTUB_ plus the program's
    // name: exit= sets its exit code, slot= the text of result slot 1. Both can stand in one
    // setting, parted by a blank.
    std::string program, setting;
    std::string line20, line21;
};

class MenuEnding : public ::testing::TestWithParam<EndCase> {};

TEST_P(MenuEnding, TheResultLinesSayHowTheProgramEnded) {
    const EndCase& c = GetParam();
    MenuTree tree(menutest::kAllPrograms);
    Result r =
        run_menu(tree, c.program_keys + "<snap back><Esc>", {{"KORVSTUB_" + c.program, c.setting}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string back = r.screen("back");
    EXPECT_EQ(screen_row(back, 19), pad("    Last run: " + c.program));
    EXPECT_EQ(screen_row(back, 20), pad(c.line20));
    EXPECT_EQ(screen_row(back, 21), pad(c.line21));
}

// Codes 0, 1 and 3 have their own wording, while 7 is shown by its number. The slot is shown after
// a failed run too: slot_on_error ends with code 1 and still has ORDERS on row 21. A slot left
// empty is told as (empty), which differs from the blank row of a program that gets no token.
INSTANTIATE_TEST_SUITE_P(
    Endings, MenuEnding,
    ::testing::Values(EndCase{"normal", "1ORDERS<Enter>ORDERS.LDS<Enter>", "qantor", "",
                              "    Ended normally.", ""},
                      EndCase{"error_exit", "1ORDERS<Enter>ORDERS.LDS<Enter>", "qantor", "exit=1",
                              "    Ended through the error exit (code 1).", ""},
                      EndCase{"code3", "1ORDERS<Enter>ORDERS.LDS<Enter>", "qantor", "exit=3",
                              "    Stopped: the key script ran out (code 3)", ""},
                      EndCase{"other_code", "2<Enter>R<Enter>", "VELSAK", "exit=7",
                              "    Ended with exit code 7", ""},
                      EndCase{"slot", "4<Enter>", "brontel", "slot=ORDERS", "    Ended normally.",
                              "    Result slot 1: ORDERS"},
                      EndCase{"slot_empty", "4<Enter>", "brontel", "", "    Ended normally.",
                              "    Result slot 1: (empty)"},
                      EndCase{"slot_on_error", "4<Enter>", "brontel", "slot=ORDERS exit=1",
                              "    Ended through the error exit (code 1).",
                              "    Result slot 1: ORDERS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuEnding, ALineTheProgramToldStandsAboveTheResultLines) {
    // As the schema generator tells its report's counts, and where it went.
    MenuTree tree(menutest::kAllPrograms);
    // Settings are parted by blanks, so the note is written with underscores, and row 18 shows
    // them as blanks. The note must also reach the error output, where it can still be read after
    // the menu's screen has gone.
    Result r = run_menu(tree, "4<Enter><snap back><Esc>",
                        {{"KORVSTUB_brontel", "slot=ORDERS note=2_errors,_1_warning,_printed_to_"
                                              "PRN.TXT"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string back = r.screen("back");
    EXPECT_EQ(screen_row(back, 18), pad("    2 errors, 1 warning, printed to PRN.TXT"));
    EXPECT_EQ(screen_row(back, 19), pad("    Last run: brontel"));
    EXPECT_EQ(screen_row(back, 20), pad("    Ended normally."));
    EXPECT_EQ(screen_row(back, 21), pad("    Result slot 1: ORDERS"));
    EXPECT_NE(r.err.find("2 errors, 1 warning, printed to PRN.TXT\n"), std::string::npos)
        << "told again when the menu ends: " << r.err;
}

TEST(MenuEnding, AProgramKilledByASignal) {
    MenuTree tree(menutest::kAllPrograms);
    Result r = run_menu(tree, "2<Enter>R<Enter><snap back><Esc>", {{"KORVSTUB_VELSAK", "kill"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r.screen("back"), 20), pad("    Stopped by signal 9"));
}

TEST(MenuEnding, AProgramThatCannotBeStarted) {
    MenuTree tree({"VELSAK"});
    // Executable but no program: EXEC refuses its format.
    korv::test::write_file(tree.bin() / "qantor", "not a program\n");
    // The execute bit makes the task count as available, so the questions are asked and the
    // failure comes at the start itself; error 11 is DOS's invalid format.
    std::filesystem::permissions(tree.bin() / "qantor", std::filesystem::perms::owner_all);
    Result r = run_menu(tree, "1ORDERS<Enter>ORDERS.LDS<Enter><snap back><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r.screen("back"), 20), pad("    Could not be started, DOS error 11"));
}

TEST(MenuEnding, TheProgramsScreenShowsAndTheKeyScriptGoesOnInIt) {
    MenuTree tree(menutest::kAllPrograms);
    // Menu and program read one key script: the snapshot child and the Enter after it are used up
    // by the stub, which waits for a key, and the menu goes on from there with the snapshot back.
    Result r = run_menu(tree, "1ORDERS<Enter>ORDERS.LDS<Enter><snap child><Enter><snap back><Esc>",
                        {{"KORVSTUB_qantor", "key"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r.screen("child"), 1), pad(" STUB qantor"));
    EXPECT_EQ(screen_row(r.screen("back"), 20), pad("    Ended normally."));
}

TEST(MenuEnding, AKeyScriptRunOutInTheProgramEndsTheMenuToo) {
    MenuTree tree(menutest::kAllPrograms);
    // No key is left when the stub asks for one. The menu then ends with code 3 itself, unlike the
    // code3 case above, where the program returns 3 but the script still has keys and the menu
    // shows the result line.
    Result r = run_menu(tree, "1ORDERS<Enter>ORDERS.LDS<Enter>", {{"KORVSTUB_qantor", "key"}});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("key script exhausted"), std::string::npos) << r.err;
}

// ---- Answers the menu refuses: the message, and nothing written or started

struct RefusalCase {
    const char* name;
    std::vector<std::string> programs;
    std::string keys; // up to the refused answer
    std::string message;
};

class MenuRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MenuRefusal, ShowsItsMessageAndAsksAgain) {
    const RefusalCase& c = GetParam();
    MenuTree tree(c.programs);
    // The first Enter clears the message and leaves the question standing, the first Esc goes back
    // to the task list and the second ends the menu.
    Result r = run_menu(tree, c.keys + "<snap refused><Enter><snap again><Esc><snap back><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r.screen("refused"), 23).substr(35).find(c.message), 0u)
        << screen_row(r.screen("refused"), 23);
    EXPECT_EQ(screen_row(r.screen("again"), 23), pad("")) << "Enter clears the message";
    EXPECT_EQ(screen_row(r.screen("again"), 22), screen_row(r.screen("refused"), 22))
        << "the same question";
    EXPECT_EQ(screen_row(r.screen("back"), 22), pad("  Choose a task: 1 to 6, or Esc to leave"));
    EXPECT_TRUE(stub_log(r).empty());
    EXPECT_FALSE(r.has_file("ENTPIC.DM"));
    EXPECT_FALSE(r.has_file("GENPIC.DM"));
}

// Some cases need an accepted answer first. missing_lds_file gives a known diagram so that the
// second question is the one refused, and missing_form takes the offered kind with Enter.
// empty_printer has to delete the three letters of the offered TXT, since Enter alone would accept
// it.
INSTANTIATE_TEST_SUITE_P(
    Refusals, MenuRefusal,
    ::testing::Values(RefusalCase{"empty_diagram", menutest::kAllPrograms, "1<Enter>",
                                  "A203 An answer is needed here"},
                      RefusalCase{"unknown_diagram", menutest::kAllPrograms, "1NOSUCH<Enter>",
                                  "A204 No such diagram in the dictionary"},
                      RefusalCase{"missing_lds_file", menutest::kAllPrograms,
                                  "1ORDERS<Enter>MISSING.LDS<Enter>",
                                  "A205 No such file in the work folder"},
                      RefusalCase{"empty_printer", menutest::kAllPrograms, "2<BS><BS><BS><Enter>",
                                  "A203 An answer is needed here"},
                      RefusalCase{"missing_form", menutest::kAllPrograms, "3<Enter>NOFORM<Enter>",
                                  "A207 No such form file in the data folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// After the refusal Enter clears the message and NOSUCH stays as the offered answer, so typing TXT
// replaces it and the report runs. Task 4 then stops at ABC and is left with Esc; the log must
// therefore hold one line.
TEST(MenuRefusal, APrinterCodeWithoutItsDefinitionIsToldWithTheCodesThatAreThere) {
    MenuTree tree(menutest::kAllPrograms);
    // The schema generator's question lists only the codes it can take (3 letters).
    Result r = run_menu(tree, "2NOSUCH<Enter><snap report><Enter><snap again>TXT<Enter>R<Enter>"
                              "4ABC<Enter><snap schema><Enter><Esc><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string report = screen_row(r.screen("report"), 23);
    // The left 35 columns list the codes in alphabetical order and are compared with their
    // padding, so a code too many fails. EPSON has five letters and is missing from the schema
    // generator's list below.
    EXPECT_EQ(report.substr(0, 35), pad("Codes here: EPSON EPX KV TXT").substr(0, 35)) << report;
    EXPECT_EQ(report.substr(35).find("A208 No .PTR file for that code here"), 0u) << report;
    EXPECT_EQ(screen_row(r.screen("again"), 23), pad(""));
    EXPECT_EQ(screen_row(r.screen("again"), 22).substr(26, 8), "NOSUCH  ") << "offered again";
    EXPECT_EQ(screen_row(r.screen("schema"), 23).substr(0, 35),
              pad("Codes here: EPX KV TXT").substr(0, 35));
    // Typing replaced the refused answer.
    EXPECT_EQ(stub_log(r), Lines{"VELSAK|" + tree.data().string() + " TXT R|none"});
}

TEST(MenuRefusal, WithoutPrinterDefinitionsThePrinterQuestionSaysSo) {
    MenuTree tree(menutest::kAllPrograms);
    Result r =
        run_menu(tree, "4<Enter><snap refused><Enter><Esc><Esc>", {}, {{"ORDERS.LDS", kLds}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r.screen("refused"), 23).substr(0, 35),
              pad("No .PTR file here").substr(0, 35));
    EXPECT_TRUE(stub_log(r).empty());
}

TEST(MenuTask, ThePrinterQuestionOffersACodeOfTheWorkFolder) {
    // No TXT.PTR: the first code there is offered in its place.
    MenuTree tree(menutest::kAllPrograms);
    Result r = run_menu(tree, "4<snap asked><Enter><Esc>", {},
                        {{"ORDERS.LDS", kLds}, {"KV.PTR", "x\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_row(r.screen("asked"), 22).substr(26, 3), "KV ");
    const Lines log = stub_log(r);
    ASSERT_EQ(log.size(), 1u);
    // A test for the beginning of the line: it stops at the M of the token, whose digits vary.
    EXPECT_EQ(log[0].rfind("brontel|" + tree.data().string() + " KV M", 0), 0u) << log[0];
}

TEST(MenuRefusal, AHandOverFileThatCannotBeWrittenStartsNothing) {
    MenuTree tree(menutest::kAllPrograms);
    // A file placed below ENTPIC.DM makes that name a folder, so the menu cannot open it for
    // writing. The hand-over comes before the start of qantor, and its failure ends the task
    // there.
    Result r = run_menu(tree, "1ORDERS<Enter>ORDERS.LDS<Enter><snap refused><Enter><Esc>", {},
                        {{"ORDERS.LDS", kLds}, {"ENTPIC.DM/in-the-way", ""}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(
        screen_row(r.screen("refused"), 23).substr(35).find("A206 Cannot write the hand-over file"),
        0u);
    EXPECT_TRUE(stub_log(r).empty());
}

// ---- Start-up refusals

TEST(MenuStart, WithoutADictionaryTheMenuSaysSoAndEnds) {
    MenuTree tree(menutest::kAllPrograms);
    Result r = korv::test::run(RunSpec{.program = tree.menu(), .keys = "<Esc>"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("201 No dictionary: see KORVELDIN_DICTIONARY"), std::string::npos)
        << r.err;
}

TEST(MenuStart, ADataFolderWhosePathHoldsABlankIsRefused) {
    // The data directory is the first word of every parameter line.
    korv::test::TempDir t;
    const std::filesystem::path prefix = t.path() / "with blank";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::copy_file(korv::test::bin_dir() / "korveldin", prefix / "bin" / "korveldin");
    // The link's own path holds the blank even if the folder it leads to has none, so the refusal
    // depends on the menu using the path beside its bin folder as it is.
    std::filesystem::create_directory_symlink(korv::test::data_dir(), prefix / "data");
    Result r = korv::test::run(RunSpec{.program = (prefix / "bin" / "korveldin").string(),
                                       .keys = "<Esc>",
                                       .dictionary_file = kFixture});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("202 The data folder's path cannot be used"), std::string::npos) << r.err;
}

} // namespace
