// The menu with the real programs of the bin folder, headless on the demo
// dictionary: each task runs its program from the menu, the program's files are
// written and the menu comes back. A task whose program is not built is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

using korv::test::trimmed_row;

namespace fs = std::filesystem;
using korv::test::Result;
using korv::test::RunSpec;

bool built(const std::string& program) {
    return fs::exists(korv::test::bin_dir() / program);
}

std::string demo(const std::string& name) {
    return korv::test::read_file(korv::test::source_dir() / "data" / "demo" / name);
}

std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> v;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        v.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return v;
}

// The menu in a work folder with the demo's diagram file and the printer definition.
Result run_menu(const std::string& keys, const std::string& dictionary = demo("dictionary.txt"),
                std::map<std::string, std::string> env = {},
                std::map<std::string, std::string> files = {}) {
    files.emplace("ORDERS.LDS", demo("ORDERS.LDS"));
    for (const char* ptr : {"TXT.PTR", "KV.PTR"})
        files.emplace(ptr, korv::test::read_file(korv::test::data_dir() / ptr));
    return korv::test::run(RunSpec{.program = "korveldin",
                                   .keys = keys + "<snap back><Esc>",
                                   .dictionary = dictionary,
                                   .files = files,
                                   .env = env});
}

void expect_normal_end(const Result& r, const std::string& ran) {
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string back = r.screen("back");
    EXPECT_EQ(trimmed_row(back, 19), "    Last run: " + ran);
    EXPECT_EQ(trimmed_row(back, 20), "    Ended normally.");
    EXPECT_EQ(trimmed_row(back, 22), "  Choose a task: 1 to 6, or Esc to leave")
        << "the menu came back";
}

TEST(MenuEndToEnd, SynchronisesTheDemoDiagram) {
    if (!built("qantor")) GTEST_SKIP() << "qantor is not built";
    // A new entity of the diagram, which qantor places in the file.
    const std::string dictionary = demo("dictionary.txt") + "\nrecord ENTITY E_WAREHOUSE\n"
                                                            "  ENREF \"   99\"\n"
                                                            "  ENNAME \"WAREHOUSE\"\n"
                                                            "  ENOPMAS \"N\"\n"
                                                            "  in ENTITIES D_ORDERS\n"
                                                            "  in ENTREFS\n";
    Result r = run_menu("1ORDERS<Enter>ORDERS.LDS<Enter>", dictionary);
    expect_normal_end(r, "qantor");
    EXPECT_FALSE(r.has_file("ENTPIC.DM")) << "qantor read and deleted its task";
    const std::string lds = r.file("ORDERS.LDS");
    EXPECT_NE(lds, demo("ORDERS.LDS"));
    EXPECT_NE(lds.find("<WAREHOUSE>"), std::string::npos) << lds;
}

TEST(MenuEndToEnd, TheDemoDiagramInStepStaysAsItIs) {
    if (!built("qantor")) GTEST_SKIP() << "qantor is not built";
    Result r = run_menu("1ORDERS<Enter>ORDERS.LDS<Enter>");
    expect_normal_end(r, "qantor");
    EXPECT_FALSE(r.has_file("ENTPIC.DM"));
    EXPECT_TRUE(korv::test::same_text(demo("ORDERS.LDS"), r.file("ORDERS.LDS")));
}

TEST(MenuEndToEnd, AProgramsErrorReportIsShownAndToldAgainAtTheEnd) {
    if (!built("qantor")) GTEST_SKIP() << "qantor is not built";
    // A diagram file that is no diagram: the fatal banner, Enter, the error exit.
    Result r = run_menu("1ORDERS<Enter>BAD.LDS<Enter><Enter>", demo("dictionary.txt"), {},
                        {{"BAD.LDS", "not a diagram\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string back = r.screen("back");
    EXPECT_EQ(trimmed_row(back, 20), "    Ended through the error exit (code 1).");
    const std::string told = trimmed_row(back, 18);
    ASSERT_EQ(told.rfind("    ? Error: ", 0), 0u) << back;
    // On standard error once more when the menu has ended: its last line.
    const std::string report = told.substr(4);
    ASSERT_GE(r.err.size(), report.size() + 1) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - report.size() - 1), report + "\n") << r.err;
}

TEST(MenuEndToEnd, AFailedLpIsShownAndTheOutputKeptInAFileOfItsOwn) {
    if (!built("VELSAK")) GTEST_SKIP() << "VELSAK is not built";
    // No lp on the path; an earlier report in PRN.TXT stays.
    Result r = run_menu("2<Enter>R<Enter><End>", demo("dictionary.txt"),
                        {{"KORVELDIN_PRINTER", "lp:"}, {"PATH", "/nonexistent"}},
                        {{"PRN.TXT", "an earlier report\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("PRN.TXT"), "an earlier report\r\n");
    const std::string told = trimmed_row(r.screen("back"), 18);
    const std::string lead = "    lp could not take the printer output; it is kept in ";
    ASSERT_EQ(told.rfind(lead, 0), 0u) << r.screen("back");
    const std::string spool = told.substr(lead.size());
    EXPECT_NE(r.file(spool).find("CATALOGUE"), std::string::npos) << spool;
    EXPECT_EQ(r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1), told.substr(4) + "\n")
        << r.err;
}

bool draw_built() {
    return built("vorel1") && built("vorel2");
}

// The default schema "QXPDS" in the dictionary the run left; empty when there is none.
std::string default_schema(const Result& r) {
    const std::string dump = korv::test::dump_dictionary(r.dictionary());
    const std::string key = "SYSKEY \"QXPDS\"\n  SYSVAL \"";
    const std::size_t at = dump.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return dump.substr(from, dump.find('"', from) - from);
}

TEST(MenuEndToEnd, DrawsTheDefaultSchema) {
    if (!draw_built()) GTEST_SKIP() << "vorel1 or vorel2 is not built";
    // vorel1's form: the schema preset from the default, Enter fills the output name,
    // Enter accepts; then vorel2.
    Result r = run_menu("5<Enter><Enter>");
    expect_normal_end(r, "vorel1, vorel2");
    EXPECT_EQ(trimmed_row(r.screen("back"), 21), "    Result slot 1: ORDERS");
    EXPECT_EQ(default_schema(r), "ORDERS");
    EXPECT_FALSE(r.has_file("GENPIC.DM")) << "vorel2 read and deleted it";
    const std::vector<std::string> picgen = crlf_lines(r.file("PICGEN.DM"));
    ASSERT_EQ(picgen.size(), 6u) << r.file("PICGEN.DM");
    EXPECT_EQ(picgen[0], "ORDERS.JEV");
    EXPECT_EQ(picgen[1], "ORDERS");
    EXPECT_NE(picgen[2], "0");
    EXPECT_TRUE(r.has_file("ENTFILE.DM"));
    EXPECT_GT(r.file("ENTFILE.DM").size(), 0u);
}

TEST(MenuEndToEnd, ATypedSchemaIsDrawnAndBecomesTheDefault) {
    if (!draw_built()) GTEST_SKIP() << "vorel1 or vorel2 is not built";
    Result r = run_menu("5<C-BS>STOCK<Enter><C-BS>STOCKS<Enter>");
    expect_normal_end(r, "vorel1, vorel2");
    EXPECT_EQ(trimmed_row(r.screen("back"), 21), "    Result slot 1: STOCKS");
    EXPECT_EQ(default_schema(r), "STOCK");
    const std::vector<std::string> picgen = crlf_lines(r.file("PICGEN.DM"));
    ASSERT_EQ(picgen.size(), 6u) << r.file("PICGEN.DM");
    EXPECT_EQ(picgen[0], "STOCKS.JEV");
    EXPECT_EQ(picgen[1], "STOCK");
}

TEST(MenuEndToEnd, EscInTheSchemaChooserStartsNoSecondPhase) {
    if (!draw_built()) GTEST_SKIP() << "vorel1 or vorel2 is not built";
    Result r = run_menu("5<Esc>");
    expect_normal_end(r, "vorel1");
    EXPECT_EQ(trimmed_row(r.screen("back"), 21), "    Result slot 1: (empty)");
    EXPECT_EQ(r.file("GENPIC.DM"), "N\r\n") << "no vorel2 read it";
    EXPECT_FALSE(r.has_file("PICGEN.DM"));
    EXPECT_EQ(default_schema(r), "ORDERS");
}

TEST(MenuEndToEnd, PrintsTheNormalisationReports) {
    if (!built("VELSAK")) GTEST_SKIP() << "VELSAK is not built";
    // End in the selection screen reports every raw relation.
    Result r = run_menu("2<Enter>R<Enter><snap select><End>");
    expect_normal_end(r, "VELSAK");
    EXPECT_NE(trimmed_row(r.screen("select"), 0), "  KORVELDIN  Data dictionary and design")
        << "VELSAK's own screen";
    const std::string printed = r.file("PRN.TXT");
    EXPECT_NE(printed.find("CATALOGUE"), std::string::npos) << "a raw relation printed";
    // The printer the menu offers first prints plain text: lines ending in CR LF,
    // pages ending in a form feed, no other control character.
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto c = static_cast<unsigned char>(printed[i]);
        if (c == '\r') {
            EXPECT_EQ(printed.substr(i, 2), "\r\n") << "at " << i;
            continue;
        }
        EXPECT_TRUE(c >= 32 || c == '\n' || c == '\f') << "control " << int(c) << " at " << i;
        if (c < 32 && c != '\n' && c != '\f') break;
    }
    EXPECT_NE(printed.find('\f'), std::string::npos) << "a form feed ends the page";
}

TEST(MenuEndToEnd, EachTypeLetterTheReadmeOffersListsRelations) {
    if (!built("VELSAK")) GTEST_SKIP() << "VELSAK is not built";
    const std::string readme = korv::test::read_file(korv::test::source_dir() / "README.md");
    ASSERT_NE(readme.find("the relation type letter (demo: `R` or `N`)"), std::string::npos);
    for (const char* letter : {"R", "N"}) {
        Result r = run_menu(std::string("2<Enter>") + letter + "<Enter><snap list><Esc>");
        expect_normal_end(r, "VELSAK");
        const std::string list = r.screen("list");
        EXPECT_EQ(list.find("There is no relation of this type"), std::string::npos)
            << letter << "\n"
            << list;
        EXPECT_NE(list.find(letter[0] == 'R' ? "CATALOGUE" : "PRODUCT"), std::string::npos)
            << letter << "\n"
            << list;
    }
}

TEST(MenuEndToEnd, TheSecondPrinterCodePrintsTheControlCodes) {
    if (!built("VELSAK")) GTEST_SKIP() << "VELSAK is not built";
    Result r = run_menu("2<BS><BS><BS>KV<Enter>R<Enter><End>");
    expect_normal_end(r, "VELSAK");
    EXPECT_NE(r.file("PRN.TXT").find("\x1b@"), std::string::npos) << "the Epson reset";
}

TEST(MenuEndToEnd, GeneratesTheSchemaSource) {
    if (!built("brontel")) GTEST_SKIP() << "brontel is not built";
    // Schema ORDERS; the text-file name follows it; no structure file.
    Result r = run_menu("4<Enter><snap form>ORDERS<Enter><Enter>N<Enter>");
    expect_normal_end(r, "brontel");
    EXPECT_EQ(trimmed_row(r.screen("back"), 21), "    Result slot 1: ORDERS");
    EXPECT_GT(r.file("ORDERS.CSF").size(), 0u);
}

TEST(MenuEndToEnd, ATypedPrinterCodeReplacesTheOfferedOneForTheSchemaReport) {
    if (!built("brontel")) GTEST_SKIP() << "brontel is not built";
    // KV over the offered TXT: the demo's warning is printed with the Epson codes.
    Result r = run_menu("4KV<Enter>ORDERS<Enter><Enter><Enter>");
    expect_normal_end(r, "brontel");
    const std::string printed = r.file("PRN.TXT");
    EXPECT_NE(printed.find("\x1b@"), std::string::npos) << "the Epson reset";
    EXPECT_NE(printed.find("CUST-CLOSED"), std::string::npos) << printed;
}

// Task 4 with the offered printer code: the schema, its name as the text-file
// name, no structure file.
const std::string kGenerate = "4<Enter>ORDERS<Enter><Enter>N<Enter>";

// The demo with the pictures of its first two elements taken away: two errors.
std::string demo_with_errors() {
    std::string text = demo("dictionary.txt");
    const std::string picture = "PDXTYPE \"IDGPIC\"";
    for (int i = 0; i < 2; ++i)
        text.replace(text.find(picture), picture.size(), "PDXTYPE \"UNUSED\"");
    return text;
}

struct ReportLineCase {
    std::string name, keys, dictionary, printer, line;
};

class MenuReportLine : public ::testing::TestWithParam<ReportLineCase> {};

TEST_P(MenuReportLine, GivesTheCountsAndWhereTheReportWent) {
    if (!built("brontel")) GTEST_SKIP() << "brontel is not built";
    const ReportLineCase& c = GetParam();
    std::map<std::string, std::string> env;
    // Unset, the printer is PRN.TXT in the work folder (as the user has it).
    env["KORVELDIN_PRINTER"] = c.printer;
    Result r = run_menu(c.keys, c.dictionary.empty() ? demo("dictionary.txt") : c.dictionary, env);
    expect_normal_end(r, "brontel");
    EXPECT_EQ(trimmed_row(r.screen("back"), 18), "    " + c.line) << r.screen("back");
}

INSTANTIATE_TEST_SUITE_P(
    Task4, MenuReportLine,
    ::testing::Values(ReportLineCase{"default", kGenerate, "", "",
                                     "0 errors, 1 warning, printed to PRN.TXT"},
                      ReportLineCase{"file", kGenerate, "", "file:REPORT.TXT",
                                     "0 errors, 1 warning, printed to REPORT.TXT"},
                      ReportLineCase{"errors", kGenerate, demo_with_errors(), "",
                                     "2 errors, 1 warning, printed to PRN.TXT"},
                      // No printer: Esc at the fault prompt sends the report to the screen,
                      // Enter ends its page.
                      ReportLineCase{"screen", kGenerate + "<Esc><Enter>", "", "fail",
                                     "0 errors, 1 warning, shown on the screen"},
                      ReportLineCase{"clean", "4<Enter>STOCK<Enter><Enter>N<Enter>", "", "",
                                     "No errors or warnings"}),
    [](const auto& info) { return info.param.name; });

TEST(MenuEndToEnd, AReportForLpSaysSoAndLpsFailureFollows) {
    if (!built("brontel")) GTEST_SKIP() << "brontel is not built";
    Result r = run_menu(kGenerate, demo("dictionary.txt"),
                        {{"KORVELDIN_PRINTER", "lp:"}, {"PATH", "/nonexistent"}});
    expect_normal_end(r, "brontel");
    EXPECT_EQ(trimmed_row(r.screen("back"), 18), "    0 errors, 1 warning, sent to lp");
    EXPECT_NE(r.err.find("0 errors, 1 warning, sent to lp\nlp could not take the printer output"),
              std::string::npos)
        << r.err;
}

TEST(MenuEndToEnd, ASchemaSourceThatCouldNotBeWrittenIsNotCalledFaultless) {
    if (!built("brontel")) GTEST_SKIP() << "brontel is not built";
    // A folder in the way of ORDERS.CSF: the message, a key, and no design walked.
    Result r = run_menu(kGenerate + "<Enter>", demo("dictionary.txt"), {},
                        {{"ORDERS.CSF/in-the-way", "x"}});
    EXPECT_NE(trimmed_row(r.screen("back"), 19), "") << r.screen("back");
    EXPECT_NE(trimmed_row(r.screen("back"), 18), "    No errors or warnings");
}

TEST(MenuEndToEnd, OpensTheSchemaFormAndStoresAnOption) {
    if (!built("kefu")) GTEST_SKIP() << "kefu is not built";
    // Kind 1 and its shipped form PDSCHEMA are the answers offered; ORDERS' version is
    // changed and stored, and the next run of the task shows it.
    Result r = run_menu("3<snap kind><Enter><snap form><Enter><snap schema>ORDERS<Enter>"
                        "<snap two><C-BS>NL<F9><Esc><snap between>"
                        "3<Enter><Enter><Enter><snap again><Esc><Esc>");
    expect_normal_end(r, "kefu");
    EXPECT_EQ(trimmed_row(r.screen("form"), 22).substr(0, 34), "  Form name:              PDSCHEMA")
        << r.screen("form");
    EXPECT_EQ(trimmed_row(r.screen("schema"), 1),
              "                  KEFU   Physical design   -   Schemas");
    EXPECT_EQ(trimmed_row(r.screen("two"), 2).substr(0, 28), "    Schema .......... ORDERS");
    EXPECT_EQ(trimmed_row(r.screen("between"), 19), "    Last run: kefu");
    EXPECT_EQ(trimmed_row(r.screen("again"), 4).substr(0, 24), "    Version ......... NL");
}

} // namespace
