// brontel headless. The generation run through brngen (no form) on the demo
// dictionary and a fault fixture against golden files: schema source, structure
// file and the printed report (ESC codes shown as <ESC>, form feed as <FF>). Then
// the program itself: its input form, the overwrite question, the messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

namespace fs = std::filesystem;
using korv::test::Result;
using korv::test::RunSpec;

// Paths are relative to the source tree, so fixtures and goldens are found whatever folder the
// test binary is started from.
std::string source(const std::string& rel) {
    return korv::test::read_file(korv::test::source_dir() / rel);
}
std::string demo() {
    return source("data/demo/dictionary.txt");
}
std::string faults() {
    return source("schemagen/tests/fixtures/faults.txt");
}

// A golden text file (LF) as the program writes it (CR LF).
std::string golden_crlf(const std::string& name) {
    // The goldens must hold bare line feeds: "a\nb\n" becomes "a\r\nb\r\n", while a golden saved
    // with CR LF would come out with two carriage returns a line and match nothing.
    std::string out;
    for (char c : source("schemagen/tests/golden/" + name)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The printer's bytes in the goldens' form.
std::string visible(const std::string& bytes) {
    // Carriage returns are dropped, so report goldens are compared as they stand, without
    // golden_crlf. Other control bytes pass through unchanged, which is why the printer definition
    // test can still look for a bare bell after "<FF>". Example: the bytes 1B 46 followed by CR LF
    // become "<ESC>F" and a line feed.
    std::string out;
    for (char c : bytes) {
        if (c == '\x1B')
            out += "<ESC>";
        else if (c == '\f')
            out += "<FF>";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// The temporaries a run left in its work folder (files being written whole), sorted.
std::vector<std::string> temporaries(const fs::path& dir) {
    // The mark ".new-" is looked for anywhere in the name, because the process id that follows it
    // differs from run to run. The iterator does not enter subfolders, so a temporary inside one
    // would not be listed.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".new-") != std::string::npos)
            left.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets a caller compare the list with a literal
    // vector.
    std::sort(left.begin(), left.end());
    return left;
}

// These are the three words BRN_STARTUP reads: data directory, printer code and mailbox token.
// "NOSLOT" is shorter than the ten characters MNU_SETMAILBOX asks for, so no mailbox is set and
// slot writes do nothing. The extra text is appended as it is and must bring its own leading
// blank.
std::string params(const std::string& extra = "") {
    return korv::test::data_dir().string() + " KV NOSLOT" + extra;
}

// The generation of schema into base.CSF through brngen.
Result generate(const std::string& dictionary, const std::string& schema, const std::string& base,
                bool structure, std::map<std::string, std::string> files = {},
                const std::string& keys = "") {
    // Schema, base name and flag become words 4 to 6 of the line, the ones brngen passes to
    // BRN_GENERATE. Neither name may hold a blank, or the later words would shift. Keys are needed
    // just where the run stops for one, such as after a file error or at the printer prompt.
    return korv::test::run(
        RunSpec{.program = KORVELDIN_BRNGEN,
                .params = params(" " + schema + " " + base + (structure ? " Y" : " N")),
                .keys = keys,
                .dictionary = dictionary,
                .files = std::move(files)});
}

// brontel with its form.
Result brontel(const std::string& keys, std::map<std::string, std::string> files = {},
               const std::string& dictionary = demo()) {
    // The parameter line ends after the token here: schema, base name and structure flag come from
    // the keys typed into the form. A key script therefore has to answer the overwrite question
    // too whenever the files given include the text file it names.
    return korv::test::run(RunSpec{.program = "brontel",
                                   .params = params(),
                                   .keys = keys,
                                   .dictionary = dictionary,
                                   .files = std::move(files)});
}

// One row of the golden table. The schema name doubles as the base name, so ORDERS gives
// ORDERS.CSF. An empty idd or report is a check of its own: the test then requires that the run
// left no such file.
struct GoldenCase {
    std::string name;
    bool demo;
    std::string schema;
    bool structure;
    std::string csf, idd, report; // golden files; "" for none
};

class BrontelGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(BrontelGolden, OutputsMatchByteForByte) {
    const GoldenCase& c = GetParam();
    Result r = generate(c.demo ? demo() : faults(), c.schema, c.schema, c.structure);
    // An assertion and not an expectation: after a failed run the comparisons below would only add
    // noise. The program's output goes into the message because it usually names the cause.
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(golden_crlf(c.csf), r.file(c.schema + ".CSF")));
    if (c.idd.empty())
        EXPECT_FALSE(r.has_file(c.schema + ".IDD"));
    else
        EXPECT_TRUE(korv::test::same_text(golden_crlf(c.idd), r.file(c.schema + ".IDD")));
    // A run with the structure flag writes this file's lines into the structure file and discards
    // it in join; a run without the flag never assigns it. Either way nothing of that name may
    // remain.
    EXPECT_FALSE(r.has_file(c.schema + ".$$A")) << "the temporary file is deleted";
    if (c.report.empty()) {
        EXPECT_FALSE(r.has_file("PRN.TXT"));
    } else {
        EXPECT_TRUE(korv::test::same_text(source("schemagen/tests/golden/" + c.report),
                                          visible(r.file("PRN.TXT"))));
        // Row 22 carries two texts at once. The first 25 columns hold the report message, exactly
        // the length of "Printing error report ...", so the cut keeps the status text further
        // right out of this comparison.
        EXPECT_EQ(korv::test::trimmed_row(r.screen("exit"), 22).substr(0, 25),
                  "Printing error report ...");
    }
    // BRN_STATUS writes from column 40 on. "Finishing ..." is the last status BRN_GENERATE sets,
    // so finding it on the final screen shows that the sections were all walked. A row shorter
    // than 40 columns makes substr throw, which fails the test as well.
    EXPECT_EQ(korv::test::trimmed_row(r.screen("exit"), 22).substr(40), "Finishing ...");
}

// Both dictionaries are run with and without the structure flag against the same report golden:
// the flag changes the files written, not the faults reported. A change to a report text therefore
// has to show up in one golden for two cases. The last argument turns the row's name into the
// test's name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Designs, BrontelGolden,
    ::testing::Values(
        GoldenCase{"orders", true, "ORDERS", false, "orders.CSF", "", "orders.report"},
        GoldenCase{"orders_struct", true, "ORDERS", true, "orders_struct.CSF", "orders_struct.IDD",
                   "orders.report"},
        GoldenCase{"faults", false, "FAULTS", false, "faults.CSF", "", "faults.report"},
        GoldenCase{"faults_struct", false, "FAULTS", true, "faults_struct.CSF", "faults_struct.IDD",
                   "faults.report"},
        GoldenCase{"bare", false, "BARE", false, "bare.CSF", "", "bare.report"}),
    [](const auto& info) { return info.param.name; });

// A design without a fault: one area, a CALC owner, a VIA member, one set.
const char* kClean = R"fx(dictionary 1
record PDSCHEMA SC
  PDSCNAME "CLEAN"
  PDSCTYPE "JEV"
  in PDSNAMES
record PDAREA A
  PDFNAME "DATA-AREA"
  in PDARES SC
  in PDANAMES
record PDEXTEN
  PDXTYPE "IDAPAGE"
  PDXVALUE "1 THRU 99"
  in PDEXTENS A
record PDRECORD OWNR
  PDRREF "    1"
  PDRNAME "OWNR"
  PDRTYPE "RECORD"
  in PDRECS SC
record PDEXTEN
  PDXTYPE "IDRLOC"
  PDXVALUE "CALC"
  in PDEXTENS OWNR
record PDEXTEN
  PDXTYPE "IDRVSET"
  PDXVALUE "O-KEY"
  in PDEXTENS OWNR
record PDEXTEN
  PDXTYPE "IDRDUP"
  PDXVALUE "DN"
  in PDEXTENS OWNR
record PDGROUP G1
  PDGREF "    1"
  PDGNAME "O-KEY"
  in PDGROUPS OWNR
  in PDGNAMES OWNR
record PDEXTEN
  PDXTYPE "IDGLEVL"
  PDXVALUE "02"
  in PDEXTENS G1
record PDEXTEN
  PDXTYPE "IDGPIC"
  PDXVALUE "X(4)"
  in PDEXTENS G1
record PDRECORD MEMB
  PDRREF "    2"
  PDRNAME "MEMB"
  PDRTYPE "RECORD"
  in PDRECS SC
record PDEXTEN
  PDXTYPE "IDRLOC"
  PDXVALUE "VIA"
  in PDEXTENS MEMB
record PDEXTEN
  PDXTYPE "IDRVSET"
  PDXVALUE "OWN_MEM"
  in PDEXTENS MEMB
record PDGROUP G2
  PDGREF "    2"
  PDGNAME "M_TEXT"
  in PDGROUPS MEMB
  in PDGNAMES MEMB
record PDEXTEN
  PDXTYPE "IDGLEVL"
  PDXVALUE "2"
  in PDEXTENS G2
record PDEXTEN
  PDXTYPE "IDGPIC"
  PDXVALUE "X(40)"
  in PDEXTENS G2
record PDSET S1
  PDSREF "    1"
  PDSNAME "OWN_MEM"
  in PDSETS SC
  in PDRFROM OWNR
  in PDRTO MEMB
record PDEXTEN
  PDXTYPE "IDSTYPE"
  PDXVALUE "N"
  in PDEXTENS S1
record PDEXTEN
  PDXTYPE "IDSMODE"
  PDXVALUE "CP"
  in PDEXTENS S1
record PDEXTEN
  PDXTYPE "IDSCMO"
  PDXVALUE "M"
  in PDEXTENS S1
record PDEXTEN
  PDXTYPE "IDSCAM"
  PDXVALUE "A"
  in PDEXTENS S1
)fx";

// The counterpart of the fault reports: BRN_GENERATE still ends with BRN_REPORTCLOSE, but with
// nothing reported no printer output may appear. "Working..." standing at the start of row 22
// shows that the printing message never replaced it.
TEST(BrontelReport, AFaultlessDesignPrintsNothing) {
    Result r = generate(kClean, "CLEAN", "CLEAN", false);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_FALSE(r.has_file("PRN.TXT")) << "the printer is never set up";
    EXPECT_EQ(korv::test::trimmed_row(r.screen("exit"), 22).substr(0, 10), "Working...");
    const std::string csf = r.file("CLEAN.CSF");
    // These lines cover three conversions. The area has no file name of its own, so its own name
    // is used for the file. Underscores become hyphens, as in OWN_MEM to OWN-MEM and M_TEXT to
    // M-TEXT. The level is written as stored, "2" and not "02".
    for (const char* line : {"ADD AREA NAME IS DATA-AREA\r\n", "    WITHIN FILE DATA-AREA\r\n",
                             "    LOCATION MODE IS VIA OWN-MEM SET\r\n", "    2 M-TEXT\r\n",
                             "ADD SET NAME IS OWN-MEM\r\n", "VALIDATE\r\n    .\r\n"})
        EXPECT_NE(csf.find(line), std::string::npos) << line;
}

TEST(BrontelReport, TheDefaultSameAsSchemaIsTheWholeName) {
    // A schema name longer than 8: the OF SCHEMA line names all of it, and the
    // area is looked for in this schema.
    std::string text = kClean;
    // The seven characters replaced are CLEAN with its two quotes. The first match is the schema's
    // name, which stands at the top of the dictionary text, so nothing else in the design changes.
    text.replace(text.find("\"CLEAN\""), 7, "\"CLEAN-SCHEMA-1\"");
    // An area to copy from is named, but no schema for it. That leads to two entries: the schema
    // name taken by default is the warning, and the area not found in that schema is the error,
    // hence one of each below.
    text += "record PDEXTEN\n  PDXTYPE \"IDASAMEA\"\n  PDXVALUE \"NO-SUCH-AREA\"\n"
            "  in PDEXTENS A\n";
    // The base name stays CLEAN while the schema name has 14 characters, so the file name looked
    // up below does not depend on the longer name.
    Result r = generate(text, "CLEAN-SCHEMA-1", "CLEAN", false);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string csf = r.file("CLEAN.CSF");
    EXPECT_NE(csf.find("*   TAKING DEFAULT SCHEMA NAME\r\n    SAME AS AREA NO-SUCH-AREA\r\n"
                       "        OF SCHEMA CLEAN-SCHEMA-1\r\n*   AREA DOES NOT EXIST\r\n"),
              std::string::npos)
        << csf;
    const std::string report = visible(r.file("PRN.TXT"));
    EXPECT_NE(report.find("does not exist in this schema."), std::string::npos) << report;
    EXPECT_NE(report.find("Number of Errors:   <ESC>F<ESC>P   1"), std::string::npos) << report;
    EXPECT_NE(report.find("Number of Warnings: <ESC>F<ESC>P   1"), std::string::npos) << report;
}

TEST(BrontelReport, ATextOfTheWrapWidthTakesOneLine) {
    // 70 characters stand on one line; 71 are cut after the last blank.
    std::string text = kClean;
    // The two area names differ by one character. "Record OWNR is specified as WITHIN AREA
    // NOAREA-1 which does not exist." has 70 characters, and the text for MEMB with NOAREA-12 has
    // 71. A change to the message's wording moves both off the edge and needs new names here.
    text += "record PDEXTEN\n  PDXTYPE \"IDRAREA\"\n  PDXVALUE \"NOAREA-1\"\n"
            "  in PDEXTENS OWNR\nrecord PDEXTEN\n  PDXTYPE \"IDRAREA\"\n"
            "  PDXVALUE \"NOAREA-12\"\n  in PDEXTENS MEMB\n";
    Result r = generate(text, "CLEAN", "CLEAN", false);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string report = visible(r.file("PRN.TXT"));
    EXPECT_NE(report.find("<ESC>PRecord OWNR is specified as WITHIN AREA NOAREA-1 which does not "
                          "exist.\n\n"),
              std::string::npos)
        << report;
    // The cut comes after the blank, so the first line keeps it at its end ("not ") and the rest
    // starts after nine blanks of indentation. report_text relies on this same form to undo the
    // wrapping.
    EXPECT_NE(report.find("<ESC>PRecord MEMB is specified as WITHIN AREA NOAREA-12 which does "
                          "not \n         exist.\n\n"),
              std::string::npos)
        << report;
}

// A printer definition in the work folder naming the folder of its PARAMS.DAT.
std::map<std::string, std::string> printer(const std::string& dir, const std::string& params) {
    // The file is named after the printer code in params, KV. Its first line is the folder in
    // which PARAMS.DAT is looked for. With an empty params argument no such file is made, and the
    // definition then points at a folder without one.
    std::map<std::string, std::string> files{{"KV.PTR", dir + "\r\nprinter\r\nTest printer\r\n"}};
    if (!params.empty()) files[dir + "/PARAMS.DAT"] = params;
    return files;
}

TEST(BrontelReport, AMissingParamsFileGivesTheBuiltInPrinterValues) {
    // The first fault would otherwise end the run with the text file half written.
    Result r = generate(demo(), "ORDERS", "ORDERS", true, printer("nowhere", ""));
    // Source, structure file and report must equal the goldens of an ordinary run, so the built-in
    // values have to give the same page layout and codes as the normal printer definition.
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders_struct.CSF"), r.file("ORDERS.CSF")));
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders_struct.IDD"), r.file("ORDERS.IDD")));
    EXPECT_FALSE(r.has_file("ORDERS.$$A"));
    EXPECT_TRUE(korv::test::same_text(source("schemagen/tests/golden/orders.report"),
                                      visible(r.file("PRN.TXT"))));
}

TEST(BrontelReport, APageTenColumnsWideStillEnds) {
    // Wrap width 0 would never shorten the text; it is at least 1.
    Result r = generate(demo(), "ORDERS", "ORDERS", false,
                        printer("prt", "PC 010\r\nPL 066\r\nNL 013 010\r\nTF 012\r\n"));
    // The text width is the page width less ten columns: 80 leaves the 70 of the wrap test, and 10
    // would leave 0, which is raised to 1. The warning then runs down the page one character a
    // line, each behind the nine-blank indentation. Reaching the totals shows that the wrapping
    // came to an end.
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string report = visible(r.file("PRN.TXT"));
    EXPECT_NE(report.find("Warning: A\n         s\n         s\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Number of Warnings:"), std::string::npos);
}

TEST(BrontelReport, APrinterDefinitionSetsThePageAndTheCodes) {
    // 20 lines a page: the fault report runs over several pages, each with its heading.
    Result r = generate(faults(), "FAULTS", "FAULTS", false,
                        printer("prt", "PC 080\r\nPL 020\r\nNL 013 010\r\nTF 012\r\nPI 027 064\r\n"
                                       "BO 027 069\r\nBX 027 070\r\nNT 027 080\r\nPX 007\r\n"));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string report = visible(r.file("PRN.TXT"));
    // The codes are given as decimal bytes: 027 064 is ESC @, shown as "<ESC>@", and 027 080 is
    // ESC P. The 16 characters compared are those two sequences and the first four dashes of the
    // heading.
    EXPECT_EQ(report.substr(0, 16), "<ESC>@<ESC>P----") << "initialisation, normal print";
    // The page number is set in three columns, so the ninth page reads "  9". With 20 lines a page
    // the report has to reach at least that page.
    EXPECT_NE(report.find("Page <ESC>E  9"), std::string::npos) << report;
    // The last five characters are the four of "<FF>" and the bell from the PX line, which visible
    // passes through as it is. The final page is thus ejected before the exit sequence is sent.
    EXPECT_EQ(report.substr(report.size() - 5), "<FF>\a") << "the exit sequence last";
}

// The attribute of a cell in a screen dump (25 text lines, an empty line, 25 lines
// of hexadecimal attributes).
int attr_at(const std::string& dump, int r, int c) {
    std::istringstream in(dump);
    std::string l;
    for (int i = 0; i <= 26 + r; ++i)
        std::getline(in, l);
    return std::stoi(l.substr(static_cast<std::size_t>(c) * 2, 2), nullptr, 16);
}

TEST(BrontelReport, EscAtThePrinterFaultShowsTheReportOnTheScreen) {
    // The environment variable makes the printer fail, so the first fault stops at the prompt. Esc
    // there sends the report to the screen; the Enter after the page snapshot leaves that page.
    // The snapshots must stand before the key that removes what they show.
    Result r = korv::test::run(RunSpec{.program = KORVELDIN_BRNGEN,
                                       .params = params(" ORDERS ORDERS N"),
                                       .keys = "<snap fault><Esc><snap page><Enter><snap end>",
                                       .dictionary = demo(),
                                       .env = {{"KORVELDIN_PRINTER", "fail"}}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // Colour slots of the data directory's PARAMS.DAT: 2 = 17h, 5 = 1Fh, 6 = 1Eh, 7 = 3Fh.
    const std::string fault = r.dump("fault");
    EXPECT_EQ(korv::test::trimmed_row(r.screen("fault"), 22),
              "Please check the printer  (\u25C4\u2518 - Continue/Esc - Output to screen)");
    // The prompt's visible text fills columns 0 to 63, so column 64 is the blank after the closing
    // bracket. trimmed_row cuts that blank off, which leaves its attribute as the way to prove it
    // was written.
    EXPECT_EQ(attr_at(fault, 22, 64), 0x1E) << "the trailing blank is part of the prompt";
    const std::string page = r.dump("page");
    const std::string shown = r.screen("page");
    EXPECT_EQ(korv::test::trimmed_row(shown, 0), " OUTPUT REDIRECTED FROM PRINTER");
    EXPECT_EQ(attr_at(page, 0, 0), 0x3F);
    EXPECT_EQ(korv::test::trimmed_row(shown, 4), "Schema Name: ORDERS");
    EXPECT_EQ(attr_at(page, 4, 0), 0x17) << "normal text";
    // "Schema Name: " is 13 characters long, so column 13 is the first letter of the name. The
    // printer's bold codes have become a colour here, and the label before it keeps the normal
    // one.
    EXPECT_EQ(attr_at(page, 4, 13), 0x1F) << "bold";
    EXPECT_EQ(korv::test::trimmed_row(shown, 8).substr(0, 8), "Warning:");
    EXPECT_EQ(korv::test::trimmed_row(shown, 23), " \u25C4\u2518 to continue");
    EXPECT_EQ(attr_at(page, 23, 1), 0x1E);
    EXPECT_EQ(korv::test::trimmed_row(r.screen("end"), 0), "") << "the screen is restored";
    // Once the output goes to the screen nothing may reach the printer file, and the comparison
    // after this shows that the schema source does not depend on where the report went.
    EXPECT_FALSE(r.has_file("PRN.TXT"));
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file("ORDERS.CSF")));
}

TEST(BrontelFiles, FromTheFiftiethFileNameOnNamesMayRepeat) {
    // 52 areas: 51 files, the last area on the 51st file again. The 50th name fills
    // the table; later ones share slot 50, which is no longer compared.
    std::string text = "dictionary 1\nrecord PDSCHEMA SC\n  PDSCNAME \"MANY\"\n"
                       "  PDSCTYPE \"JEV\"\n  in PDSNAMES\n";
    // The areas are A01 to A52 with files F01 to F51; the last area takes F51 again, a repeat that
    // comes after the table is full. The areas are otherwise alike, with the same page range, so
    // the file name is what varies.
    for (int a = 1; a <= 52; ++a) {
        char area[8], file[8];
        std::snprintf(area, sizeof area, "A%02d", a);
        std::snprintf(file, sizeof file, "F%02d", a == 52 ? 51 : a);
        text += std::string("record PDAREA ") + area + "\n  PDFNAME \"" + area +
                "\"\n  in PDARES SC\n  in PDANAMES\nrecord PDEXTEN\n  PDXTYPE \"IDAFNAME\"\n"
                "  PDXVALUE \"" +
                file + "\"\n  in PDEXTENS " + area +
                "\nrecord PDEXTEN\n  PDXTYPE \"IDAPAGE\"\n  PDXVALUE \"1 THRU 2\"\n"
                "  in PDEXTENS " +
                area + "\n";
    }
    Result r = generate(text, "MANY", "MANY", false);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string csf = r.file("MANY.CSF");
    auto count = [&](const std::string& what) {
        int n = 0;
        // The search goes on one character behind the last hit, so a text that occurs several
        // times is counted at each place.
        for (std::size_t at = csf.find(what); at != std::string::npos; at = csf.find(what, at + 1))
            ++n;
        return n;
    };
    // There are 51 different names but 52 definitions: the repeated F51 is no longer recognised
    // and is written a second time. The search below for "F51\r\n" counts exactly those two.
    EXPECT_EQ(count("ADD FILE NAME IS "), 52);
    EXPECT_EQ(count("ADD FILE NAME IS F51\r\n"), 2);
    // The notice must stand after the 50th definition and before the 51st, the first one whose
    // name can no longer be checked. It appears once, however many files follow it.
    EXPECT_NE(csf.find("ADD FILE NAME IS F50\r\n    ASSIGN TO F50\r\n    .\r\n"
                       "*   FOLLOWING FILES MAY NOT BE UNIQUE\r\n\r\nADD FILE NAME IS F51\r\n"),
              std::string::npos)
        << csf;
    EXPECT_EQ(count("*   FOLLOWING FILES MAY NOT BE UNIQUE"), 1);
    const std::string report = visible(r.file("PRN.TXT"));
    EXPECT_NE(report.find("Reached file count limit (50) cannot ensure further file names are "),
              std::string::npos)
        << report;
}

TEST(BrontelFiles, WithoutTheStructureFlagAnOldStructureFileIsDeleted) {
    // The deletion happens in putinplace, after the new text file has been put in place. Without
    // it a structure file of an earlier run would stand beside a source it does not belong to.
    Result r = generate(demo(), "ORDERS", "ORDERS", false, {{"ORDERS.IDD", "old\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_FALSE(r.has_file("ORDERS.IDD"));
}

TEST(BrontelFiles, ATextFileThatCannotBeCreatedIsReportedAndNothingElseIsTouched) {
    // The base name leads through a folder NOPE that the run is not given, so text.rewrite fails.
    // BRN_GENERATE then reports the error before the structure file is even assigned. The Enter in
    // the keys answers the message; without it the program would wait for a key.
    Result r = generate(demo(), "ORDERS", "NOPE\\ORDERS", true, {{"ORDERS.IDD", "old\r\n"}},
                        "<snap error><Enter>");
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    // BRN_FILEERROR pads its text to 33 columns, here 24 characters and nine blanks. The bytes 11h
    // and D9h that it appends are the two glyphs of the Enter key in the PC character set.
    EXPECT_EQ(korv::test::trimmed_row(r.screen("error"), 22),
              "Error opening text file.         \u25C4\u2518");
    EXPECT_NE(r.err.find("Error opening text file.\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.file("ORDERS.IDD"), "old\r\n");
    // The text file has no lines at this point, so BRN_REPORTCLOSE is called with false and no
    // report is printed.
    EXPECT_FALSE(r.has_file("PRN.TXT"));
}

TEST(BrontelFiles, AStructureFileThatCannotBeCreatedLeavesNoTemporaryFile) {
    // A folder in the way of ORDERS.IDD: the run stops after the message; the text
    // file stays as it was and the temporary files it had made are gone.
    Result r = generate(demo(), "ORDERS", "ORDERS", true,
                        {{"ORDERS.IDD/in-the-way", "x"}, {"ORDERS.CSF", "old\r\n"}},
                        "<snap error><Enter>");
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    // Both files are attempted before a message is chosen, and a failure of the temporary would be
    // named first. This text therefore also shows that the temporary was opened without trouble,
    // which is what makes the check for leftovers below meaningful.
    EXPECT_EQ(korv::test::trimmed_row(r.screen("error"), 22),
              "Error opening structure file.    \u25C4\u2518");
    EXPECT_EQ(r.file("ORDERS.CSF"), "old\r\n");
    EXPECT_TRUE(temporaries(r.dir).empty());
    EXPECT_FALSE(r.has_file("PRN.TXT"));
}

// The keys of a run over an existing ORDERS.CSF with the structure flag.
const std::string kOverOld = "ORDERS<Enter><Enter>Y<Enter>Y<Enter>";

// The setup is shell text placed directly in front of exec, so one that is not empty has to end in
// "&& " to join on to it and to stop the run if it fails.
struct UnusableCase {
    std::string name, keys, setup;
    std::map<std::string, std::string> files;
};

class BrontelCannotCreate : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(BrontelCannotCreate, EndsWithTheFailuresCode) {
    // ORDERS.CSF cannot be replaced: the message, exit code 2 with the message on
    // standard error, and the folder as it was.
    const UnusableCase& c = GetParam();
    // The program is started through a shell so that the setup can change the work folder after
    // the files are laid out and before brontel runs.
    RunSpec s{.program = "/bin/sh",
              .keys = c.keys + "<snap error><Enter>",
              .dictionary = demo(),
              .files = c.files};
    // The arguments after the -c text become $0 and $1: the program's path and its whole parameter
    // line. The quotes around "$1" keep that line one argument, although it holds blanks.
    s.args = {"-c", c.setup + "exec \"$0\" \"$1\"", (korv::test::bin_dir() / "brontel").string(),
              params()};
    Result r = korv::test::run(s);
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("error"), 22),
              "Error opening text file.         \u25C4\u2518");
    // Standard error is compared whole, not searched: one failure must give one message and
    // nothing from later steps.
    EXPECT_EQ(r.err, "Error opening text file.\n");
    EXPECT_TRUE(temporaries(r.dir).empty());
    EXPECT_FALSE(r.has_file("ORDERS.IDD"));
}

// The two cases differ in their keys because a folder named ORDERS.CSF does not bring up the
// overwrite question, while a read-only file does. The first script thus has one answer Y, for the
// structure flag, and the second has two.
INSTANTIATE_TEST_SUITE_P(Files, BrontelCannotCreate,
                         ::testing::Values(UnusableCase{"folder",
                                                        "ORDERS<Enter><Enter>Y<Enter>",
                                                        "",
                                                        {{"ORDERS.CSF/in-the-way", "x"}}},
                                           UnusableCase{"read_only",
                                                        kOverOld,
                                                        "chmod a-w ORDERS.CSF && ",
                                                        {{"ORDERS.CSF", "old source\r\n"}}}),
                         [](const auto& info) { return info.param.name; });

TEST(BrontelFiles, AFileThatIsNoFormEndsWithTheFailure) {
    // A copy of the data directory in which the form file is replaced, so the shared one stays
    // untouched. BRN_STARTUP builds the form's path from word 1 of the parameters, which is why
    // the line is put together here and not taken from params. The copy has to live until the run
    // has ended.
    const korv::test::DataCopy copy({}, {{"brontel.FDF", "This is no form file.\r\n"}});
    Result r = korv::test::run(RunSpec{.program = "brontel",
                                       .params = copy.path() + " KV NOSLOT",
                                       .keys = "<snap none><Enter>",
                                       .dictionary = demo()});
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("none"), 22),
              "B 146 Screen details not found in FDF \u25C4\u2518");
    EXPECT_EQ(r.err, "B 146 Screen details not found in FDF\n");
}

// ---- The files written whole ----------------------------------------------------------

const std::map<std::string, std::string> kOldPair = {{"ORDERS.CSF", "old source\r\n"},
                                                     {"ORDERS.IDD", "old structure\r\n"}};

// Used after runs that must fail. These are expectations, so one call shows the state of both
// files and any temporary left behind, and does not stop at the first difference.
void expect_old_pair(const Result& r) {
    EXPECT_EQ(r.file("ORDERS.CSF"), kOldPair.at("ORDERS.CSF"));
    EXPECT_EQ(r.file("ORDERS.IDD"), kOldPair.at("ORDERS.IDD"));
    EXPECT_TRUE(temporaries(r.dir).empty()) << ::testing::PrintToString(temporaries(r.dir));
}

// The field full is the final name of the file whose temporary is to fail; the test adds ".new-"
// and the process id itself.
struct FullCase {
    std::string name, full, message;
};

class BrontelFullDisk : public ::testing::TestWithParam<FullCase> {};

TEST_P(BrontelFullDisk, LeavesTheOldFilesAndNoTemporary) {
    // The disk fills while one of the files is written (the file written beside it is
    // /dev/full): the message, exit code 2, both old files byte for byte.
    const FullCase& c = GetParam();
    // The single quotes keep the $$ in "ORDERS.$$A" as two characters, while the $$ outside them
    // is replaced by the shell's process id. For id 4711 the link is "ORDERS.$$A.new-4711", the
    // name brontel then opens. Swapping the quotes would link a name that is never used, and the
    // run would succeed.
    RunSpec s{.program = "/bin/sh",
              .keys = kOverOld + "<snap error><Enter>",
              .dictionary = demo(),
              .files = kOldPair};
    // exec keeps the process id that the temporary is named by.
    s.args = {"-c", "ln -s /dev/full '" + c.full + ".new-'$$ && exec \"$0\" \"$1\"",
              (korv::test::bin_dir() / "brontel").string(), params()};
    Result r = korv::test::run(s);
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    std::string shown = c.message;
    shown.resize(33, ' ');
    // rfind with position 0 tests whether the row starts with the text. What stands further right
    // does not matter, so the status text from column 40 on may still be there.
    EXPECT_EQ(korv::test::screen_row(r.screen("error"), 22).rfind(shown + "\u25C4\u2518", 0), 0u)
        << r.screen("error");
    EXPECT_NE(r.err.find(c.message + "\n"), std::string::npos) << r.err;
    expect_old_pair(r);
}

// The structure file and its temporary share one message because BRN_GENERATE tests both results
// in one condition after the sections. With the text file full, the structure file may still be
// joined, but ok is already false, so putinplace is not reached and neither old file is replaced.
INSTANTIATE_TEST_SUITE_P(
    Files, BrontelFullDisk,
    ::testing::Values(FullCase{"text", "ORDERS.CSF", "Error writing to file."},
                      FullCase{"structure", "ORDERS.IDD", "Error writing temporary file."},
                      FullCase{"temporary", "ORDERS.$$A", "Error writing temporary file."}),
    [](const auto& info) { return info.param.name; });

TEST(BrontelWhole, TheFatalBannerMidRunLeavesTheOldFiles) {
    // A key usage of a sorted set that no element owns: the fatal banner in the set
    // section, after most of both files is written.
    const std::string dict = demo() + "\nrecord PDKUSAGE\n  in PDSK S_ORDER-ORDLINE\n";
    // The old pair is given so that there is something to lose: the run is stopped long after both
    // outputs were begun, and expect_old_pair shows that they were still under their temporary
    // names.
    Result r = brontel(kOverOld + "<snap banner><Enter>", kOldPair, dict);
    // Exit code 1 belongs to the fatal banner; the file errors above end with 2. A caller can tell
    // the two apart by it.
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("Error Code6490, Status 255"), std::string::npos) << r.err;
    expect_old_pair(r);
}

TEST(BrontelWhole, TheNextRunRemovesWhatAKilledRunLeft) {
    // A run killed while writing left its temporaries (process 99999999 cannot
    // exist); the next run removes them. A live process's temporary (process 1) and
    // another name's stay.
    std::map<std::string, std::string> files = kOldPair;
    // The lower-case name is meant to go as well: names are matched without regard to case, as the
    // list of survivors shows. The structure flag in the keys matters, because it makes the run
    // work with all three names and so with the leftovers of each.
    for (const char* left :
         {"ORDERS.CSF.new-99999999", "ORDERS.IDD.new-99999999", "ORDERS.$$A.new-99999999",
          "orders.csf.new-99999998", "ORDERS.CSF.new-1", "OTHER.CSF.new-99999999"})
        files[left] = "partial";
    Result r = brontel(kOverOld, files);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders_struct.CSF"), r.file("ORDERS.CSF")));
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders_struct.IDD"), r.file("ORDERS.IDD")));
    // The two survivors show the limits of the clean-up: one belongs to a process that is running,
    // the other to a base name this run does not write. Removing either could destroy another
    // program's work.
    EXPECT_EQ(temporaries(r.dir),
              (std::vector<std::string>{"ORDERS.CSF.new-1", "OTHER.CSF.new-99999999"}));
}

TEST(BrontelFiles, GenerationOnlyReadsTheDictionary) {
    // The fault fixture with the structure flag takes the generation through its error paths too,
    // where a stray change to the dictionary would be easiest to miss.
    Result r = generate(faults(), "FAULTS", "FAULTS", true);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The fixture is loaded afresh and both databases are dumped as text. The dumps are compared
    // and not the database files, so a difference in storage alone does not count as a change.
    korv::test::TempDir t;
    std::string error;
    ASSERT_TRUE(korv::test::load_dictionary(faults(), t.path() / "d.db", error)) << error;
    EXPECT_TRUE(korv::test::same_text(korv::test::dump_dictionary(t.path() / "d.db"),
                                      korv::test::dump_dictionary(r.dictionary())));
}

// ---- The program with its input form -------------------------------------------------

TEST(BrontelForm, TheSchemaNameFillsTheTextFileName) {
    // The first Enter leaves the schema field and copies the name into the next one, which the
    // snapshot catches. The second Enter accepts it, and N declines the structure file. There is
    // no overwrite question, since the folder starts without ORDERS.CSF.
    Result r = brontel("ORDERS<Enter><snap filled><Enter>N<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("filled"), 9),
              "    Text file name ............ ORDERS");
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file("ORDERS.CSF")));
    EXPECT_FALSE(r.has_file("ORDERS.IDD"));
    EXPECT_FALSE(r.has_file("ORDERS.$$A"));
}

TEST(BrontelForm, UpFromTheSchemaNameDoesNotFillIt) {
    // Leaving the field upwards is a correction, not an acceptance, so neither the check of the
    // schema name nor the copy may be relied on to have run. The run ends with Esc and exit code
    // 0.
    Result r = brontel("ORDERS<Up><snap up><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("up"), 9), "    Text file name ............");
}

TEST(BrontelForm, EscLeavesWithoutTouchingAnyFile) {
    // The old structure file is the sensitive point: a run without the structure flag would delete
    // it. After Esc brontel_main does not call BRN_GENERATE at all, so neither that deletion nor a
    // report can happen.
    Result r = brontel("ORDERS<Enter><Esc>", {{"ORDERS.IDD", "old\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("ORDERS.IDD"), "old\r\n");
    EXPECT_FALSE(r.has_file("ORDERS.CSF"));
    EXPECT_FALSE(r.has_file("PRN.TXT"));
}

struct SchemaCase {
    std::string name, typed, message;
};

class BrontelSchemaCheck : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(BrontelSchemaCheck, RefusedWithItsMessage) {
    // The first Enter submits the name and brings up the message, and the second takes the message
    // away. The snapshot after it shows row 22 cleared and the file name still empty, so a refused
    // schema name is not copied. Esc then leaves the form normally.
    Result r =
        brontel(GetParam().typed + "<Enter><snap msg><Enter><snap after><Esc>", {}, faults());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("msg"), 22), GetParam().message + " \u25C4\u2518");
    EXPECT_EQ(korv::test::trimmed_row(r.screen("after"), 22), "");
    EXPECT_EQ(korv::test::trimmed_row(r.screen("after"), 9), "    Text file name ............")
        << "not filled";
}

INSTANTIATE_TEST_SUITE_P(Names, BrontelSchemaCheck,
                         ::testing::Values(SchemaCase{"unknown", "NOPE", "G 0  No such Schema"},
                                           SchemaCase{"not_idms", "LEDGER",
                                                      "G 1  Must be an IDMS/R schema"}),
                         [](const auto& info) { return info.param.name; });

TEST(BrontelForm, AnExistingTextFileAnsweredYIsAskedOnce) {
    // The script holds one answer to the overwrite question and then the Y for the structure flag.
    // Were the question put again, that second Y would be used up as its answer and the run would
    // lack its last key.
    Result r = brontel("ORDERS<Enter><Enter><snap ask>Y<Enter>Y<Enter>",
                       {{"ORDERS.CSF", "old\r\n"}, {"ORDERS.IDD", "old\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("ask"), 22), "Overwrite existing text file ? (Y/N)");
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders_struct.CSF"), r.file("ORDERS.CSF")));
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders_struct.IDD"), r.file("ORDERS.IDD")));
    EXPECT_FALSE(r.has_file("ORDERS.$$A"));
}

TEST(BrontelForm, AnswerNEmptiesTheNameAndKeepsTheFile) {
    // After the N the cursor is back in the emptied field, so OTHER can be typed at once without
    // rubbing anything out. That file does not exist, so the next answer N is already the
    // structure flag.
    Result r = brontel("ORDERS<Enter><Enter>N<Enter><snap kept>OTHER<Enter>N<Enter>",
                       {{"ORDERS.CSF", "old\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("kept"), 9), "    Text file name ............");
    EXPECT_EQ(r.file("ORDERS.CSF"), "old\r\n");
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file("OTHER.CSF")));
}

TEST(BrontelForm, ANameChangedAfterConfirmingIsAskedAgain) {
    // ORDERS is allowed; back in field 2 the name becomes B, whose file exists too.
    Result r = brontel("ORDERS<Enter><Enter>Y<Enter><Up><BS><BS><BS><BS><BS><BS>B<Enter>"
                       "<snap again>N<Enter>N<Enter><snap after><Esc>",
                       {{"ORDERS.CSF", "old\r\n"}, {"B.CSF", "old B\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("again"), 22),
              "Overwrite existing text file ? (Y/N)");
    EXPECT_EQ(r.file("B.CSF"), "old B\r\n");
    EXPECT_EQ(r.file("ORDERS.CSF"), "old\r\n") << "Esc: nothing written";
}

TEST(BrontelForm, F2ListsTheSchemasAndTheTextFiles) {
    // F2 in field 1 picks ORDERS from KAR's list; F2 in field 3 picks B.CSF from
    // KAV's list into field 2, and that name is asked about again.
    Result r = brontel("<F2><snap kar><Down><Enter><Enter>Y<Enter><F2><snap kav><Enter>"
                       "<snap again>Y<Enter>",
                       {{"ORDERS.CSF", "old\r\n"}, {"B.CSF", "old B\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.screen("kar").find("\u2551 ORDERS "), std::string::npos) << r.screen("kar");
    EXPECT_NE(r.screen("kav").find("\u2551 B.CSF "), std::string::npos) << r.screen("kav");
    EXPECT_EQ(korv::test::trimmed_row(r.screen("again"), 9), "    Text file name ............ B");
    EXPECT_EQ(korv::test::trimmed_row(r.screen("again"), 22),
              "Overwrite existing text file ? (Y/N)");
    // ORDERS had been allowed to be overwritten, yet it stays as it was: permission alone writes
    // nothing, and the run uses the name in the field at the end.
    EXPECT_EQ(r.file("ORDERS.CSF"), "old\r\n");
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file("B.CSF")));
}

TEST(BrontelForm, AnEmptyTextFileNameIsRefused) {
    // The six backspaces empty the name that the form filled in. The form stops this before
    // BRN_GENERATE is called, which has its own guard against an empty base because the hidden
    // file ".CSF" would result.
    Result r = brontel("ORDERS<Enter><BS><BS><BS><BS><BS><BS><Enter><snap msg><Enter><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("msg"), 22), " This field must be filled in");
    EXPECT_FALSE(r.has_file(".CSF"));
}

// Field 2 after ORDERS filled it: the schema name rubbed out, then typed.
std::string typed_name(const std::string& name) {
    // The number of backspaces is the length of ORDERS. A different schema name here would leave
    // characters in front of the typed name.
    return "ORDERS<Enter><BS><BS><BS><BS><BS><BS>" + name;
}

class BrontelTypedExtension : public ::testing::TestWithParam<std::string> {};

TEST_P(BrontelTypedExtension, IsTakenOffTheName) {
    // The snapshot is taken after the field is left, so it shows the form's result: "ord2.csf"
    // comes out as "ORD2", with the extension gone and the letters in upper case.
    Result r = brontel(typed_name(GetParam()) + "<Enter><snap left>N<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("left"), 9), "    Text file name ............ ORD2");
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file("ORD2.CSF")));
    // The two names tested are what half a conversion would give: ORD2CSF.CSF if the dot alone
    // were dropped, and ORD2.CSF.CSF if the extension were added to a name that still had one.
    EXPECT_FALSE(r.has_file("ORD2CSF.CSF"));
    EXPECT_FALSE(r.has_file("ORD2.CSF.CSF"));
    // The dot is accepted silently while it is part of the extension; the bell is kept for names
    // that are refused.
    EXPECT_TRUE(r.beeps().empty());
}

INSTANTIATE_TEST_SUITE_P(AnyCase, BrontelTypedExtension,
                         ::testing::Values("ORD2.CSF", "ord2.csf", "Ord2.Csf"));

TEST(BrontelForm, AnExistingFileOfTheNameWithoutItsExtensionIsAskedAbout) {
    // The existence check has to use the name after the extension is taken off. Looking for
    // ORD2.CSF.CSF would find nothing, and the old file would be replaced without a question.
    Result r = brontel(typed_name("ORD2.CSF") + "<Enter><snap ask>Y<Enter>N<Enter>",
                       {{"ORD2.CSF", "old\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("ask"), 22), "Overwrite existing text file ? (Y/N)");
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file("ORD2.CSF")));
}

TEST(BrontelForm, TheNameTakesNoOtherCharacterThanBefore) {
    // "-" and "*" are refused as they are typed; "_" is taken.
    Result r = brontel(typed_name("O-R*D_2.CSF") + "<Enter>N<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // One beep for "-" and one for "*". The refused characters are not entered, so "O-R*D_2.CSF"
    // arrives as ORD_2.CSF and ends as the base ORD_2.
    EXPECT_EQ(r.beeps().size(), 2u);
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file("ORD_2.CSF")));
}

class BrontelDotInName : public ::testing::TestWithParam<std::string> {};

TEST_P(BrontelDotInName, IsRefusedWithTheBellAndTheCursorStays) {
    // After the bell the name is edited in place: the dot and what follows go.
    const std::string& name = GetParam();
    // One backspace for the first dot and one for each character after it. "ORD2.CSF.CSF" has 12
    // characters with the first dot at position 4, so eight are needed to get back to ORD2. This
    // works only if the cursor is still at the end of the field.
    std::string rub;
    for (std::size_t i = name.find('.'); i < name.size(); ++i)
        rub += "<BS>";
    Result r = brontel(typed_name(name) + "<Enter><snap refused>" + rub + "<Enter>N<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The single beep comes from leaving the field, not from typing the dot, and the shortened
    // name is then taken without another.
    EXPECT_EQ(r.beeps().size(), 1u);
    EXPECT_EQ(korv::test::trimmed_row(r.screen("refused"), 22), "") << "no message";
    EXPECT_EQ(korv::test::trimmed_row(r.screen("refused"), 9),
              "    Text file name ............ " + name);
    const std::string base = name.substr(0, name.find('.'));
    EXPECT_TRUE(korv::test::same_text(golden_crlf("orders.CSF"), r.file(base + ".CSF")));
    EXPECT_FALSE(r.has_file(name + ".CSF"));
}

INSTANTIATE_TEST_SUITE_P(Names, BrontelDotInName,
                         ::testing::Values("OR.D2", "ORD2.", "ORD2.IDD", "ORD2.CSF.CSF"),
                         [](const auto& info) {
                             std::string n = info.param;
                             // A dot is not allowed in a test's name. The four names stay
                             // different after the change, for example "ORD2_" and "ORD2_IDD", as
                             // they must be.
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

TEST(BrontelForm, F1ShowsTheFormsHelp) {
    // The first Esc closes the help and the second leaves the form; with just one the run would
    // still be waiting in the form.
    Result r = brontel("<F1><snap help><Esc><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.screen("help").find("brontel - help"), std::string::npos) << r.screen("help");
}

TEST(BrontelForm, TheFormStoresNothing) {
    // The same comparison as for the generation alone, this time with the form in use, so that the
    // typed schema name, file name and flag are shown not to reach the dictionary.
    Result r = brontel("ORDERS<Enter><Enter>N<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    korv::test::TempDir t;
    std::string error;
    ASSERT_TRUE(korv::test::load_dictionary(demo(), t.path() / "d.db", error)) << error;
    EXPECT_TRUE(korv::test::same_text(korv::test::dump_dictionary(t.path() / "d.db"),
                                      korv::test::dump_dictionary(r.dictionary())));
}

// ---- Names, value sizes, long lines and boundaries, through the program ----------------

// brontel with its form on a fixture of schemagen/tests/fixtures: the schema
// (typed, or "<F2>" for the first of the list: the field takes no "_"), the
// text-file name it fills in, the structure flag.
Result design(const std::string& fixture, const std::string& schema, bool structure) {
    // The first Enter leaves the schema field, or takes the first entry when the list was opened,
    // and the second accepts the file name. The work folder starts without output files, so no
    // overwrite question comes between that and the flag.
    return korv::test::run(
        RunSpec{.program = "brontel",
                .params = params(),
                .keys = schema + "<Enter><Enter>" + (structure ? "Y" : "N") + "<Enter>",
                .dictionary = source("schemagen/tests/fixtures/" + fixture)});
}

// The lines of a file the program wrote, without their CR LF.
std::vector<std::string> file_lines(const std::string& text) {
    std::vector<std::string> lines = korv::test::text_lines(text);
    // Taking the carriage return off matters for the length checks: a line of 72 columns would
    // otherwise measure 73 and count as too long.
    for (std::string& line : lines)
        if (line.ends_with('\r')) line.pop_back();
    return lines;
}

// The report's entries as one text each, their wrapping undone.
std::string report_text(const Result& r) {
    std::string text = visible(r.file("PRN.TXT"));
    // The ten characters erased are the line feed and the nine blanks of indentation. The blank at
    // the end of the cut line stays and separates the words: "does not \n         exist." becomes
    // "does not exist.". Entries themselves end in a line feed without that indentation and so
    // remain separate.
    for (std::size_t at; (at = text.find("\n         ")) != std::string::npos;)
        text.erase(at, 10);
    return text;
}

bool holds(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

TEST(BrontelHalfSets, ASetWithoutOwnerOrMemberIsAnErrorAndTheRunGoesOn) {
    // NO_OWNER and NO_MEMBER lose the clause of their missing side; TO_X's member X
    // is a BLOB record, of whose sets FROM_X has no member: B's clause alone. A is
    // stored VIA NO_OWNER, which has no owner to store it under.
    Result r = design("halfsets.txt", "HALF", true);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string csf = r.file("HALF.CSF");
    // The text runs from the first set to the end of the file, so the comparison below also proves
    // that no further set, such as FROM-X, is written and that VALIDATE follows directly.
    const std::string sets = csf.substr(csf.find("ADD SET NAME IS "));
    const char* defaults = "*   DEFAULT ORDER TAKEN\r\n    ORDER IS NEXT\r\n"
                           "*   DEFAULT MODE TAKEN\r\n    MODE IS CHAIN LINKED TO PRIOR\r\n";
    const char* member = "*   TAKING DEFAULT MANDATORY CONNECTION\r\n"
                         "        MANDATORY AUTOMATIC\r\n"
                         "*   TAKEN DEFAULT AUTOMATIC CONNECTION\r\n";
    EXPECT_TRUE(korv::test::same_text(
        std::string("ADD SET NAME IS NO-MEMBER\r\n") + defaults + "    OWNER IS B\r\n    .\r\n" +
            "ADD SET NAME IS NO-OWNER\r\n" + defaults + "    MEMBER IS A\r\n" + member +
            "    .\r\nADD SET NAME IS TO-X\r\n" + defaults + "    OWNER IS A\r\n" +
            "    MEMBER IS B\r\n" + member + "    .\r\nVALIDATE\r\n    .\r\n",
        sets));
    EXPECT_TRUE(holds(csf, "    LOCATION MODE IS VIA NO-OWNER SET\r\n*   INVALID VIA SET\r\n"))
        << csf;
    const std::string report = report_text(r);
    for (const char* error :
         {"Record A specified as access VIA set NO-OWNER which is not a valid owner.",
          "Set NO-MEMBER has no member. No MEMBER clause written.",
          "Set NO-OWNER has no owner. No OWNER clause written.",
          "Set FROM-X has no member. No MEMBER clause written."})
        EXPECT_TRUE(holds(report, std::string("Error:   <ESC>F<ESC>P") + error)) << error << "\n"
                                                                                 << report;
    // The total equals the number of texts checked above, so an additional error caused by a
    // missing side would be noticed.
    EXPECT_TRUE(holds(report, "Number of Errors:   <ESC>F<ESC>P   4")) << report;
    // The two lines must be adjacent; a DEL line for the BLOB record between them would break the
    // match.
    EXPECT_TRUE(holds(r.file("HALF.IDD"), "DEL RECORD NAME IS A.\r\nDEL RECORD NAME IS B.\r\n"));
}

TEST(BrontelNames, EveryReferenceNamesWhatTheSourceDefines) {
    Result r = design("underscores.txt", "<F2>", false);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The file name keeps the underscore of the schema's name, while inside the file the
    // underscores have become hyphens.
    const std::string csf = r.file("PAY_SCHEMA.CSF");
    EXPECT_FALSE(holds(csf, "_")) << csf;
    // What the source defines, and where it refers to it.
    std::map<std::string, std::vector<std::string>> defined;
    const std::pair<std::string, std::string> kDefines[] = {{"ADD SCHEMA NAME IS ", "schema"},
                                                            {"ADD AREA NAME IS ", "area"},
                                                            {"ADD RECORD NAME IS ", "record"},
                                                            {"ADD SET NAME IS ", "set"}};
    // The order counts, as the first matching prefix wins. The form with the bracket must come
    // before the one without: otherwise "ASCENDING KEY IS (A" would match the shorter prefix and
    // give the name "(A". The prefix of blanks at the end catches the further lines of a key list,
    // which carry nothing but a name.
    const std::pair<std::string, std::string> kRefers[] = {
        {"DELETE SCHEMA NAME IS ", "schema"},
        {"OF SCHEMA ", "schema"},
        {"SAME AS AREA ", "area"},
        {"WITHIN AREA ", "area"},
        {"LOCATION MODE IS VIA ", "set"},
        {"LOCATION MODE IS CALC USING ", "element"},
        {"OWNER IS ", "record"},
        {"MEMBER IS ", "record"},
        {"REDEFINES ", "element"},
        {"ASCENDING KEY IS (", "element"},
        {"DESCENDING KEY IS (", "element"},
        {"ASCENDING KEY IS ", "element"},
        {"                           ", "element"}};
    std::vector<std::pair<std::string, std::string>> refs; // kind, name
    for (const std::string& line : file_lines(csf)) {
        for (const auto& [prefix, kind] : kDefines)
            if (line.starts_with(prefix)) defined[kind].push_back(line.substr(prefix.size()));
        const std::size_t first = line.find_first_not_of(' ');
        // A blank line has no first character; going on with npos would make the substr calls
        // below throw.
        if (first == std::string::npos) continue;
        const std::size_t blank = line.find(' ', first);
        // An indented line that starts with a digit is an element: in "    02 DEPT-NAME" the level
        // ends at the blank and the rest of the line is the name.
        if (first > 0 && blank != std::string::npos && line[first] >= '0' && line[first] <= '9')
            defined["element"].push_back(line.substr(blank + 1));
        for (const auto& [prefix, kind] : kRefers) {
            // The prefix of blanks has to be tried on the line as written, because its indentation
            // is all that marks it. The other prefixes are tried on the text after the
            // indentation.
            const std::string body = prefix.starts_with(' ') ? line : line.substr(first);
            if (!body.starts_with(prefix)) continue;
            std::string name = body.substr(prefix.size());
            // The name ends at a blank or a closing bracket, so "OWN-MEM SET" gives OWN-MEM. Where
            // neither follows, find_first_of returns npos and the whole rest is kept.
            name = name.substr(0, name.find_first_of(" )"));
            // SYSTEM can stand as an owner without being a record of the schema. An empty name
            // comes from a line indented deeper than the list prefix.
            if (name != "SYSTEM" && !name.empty()) refs.emplace_back(kind, name);
            break;
        }
    }
    // The exact number keeps the loop below from passing on too few references, for instance when
    // a changed wording no longer matches a prefix. A new reference in the fixture changes it.
    EXPECT_EQ(refs.size(), 21u);
    for (const auto& [kind, name] : refs) {
        if (name == "OLD-AREA" || name == "OLD-PAY") continue; // another schema's
        // Looked up after the whole file is read, since a reference may stand before its
        // definition. A kind with no definition gives an empty list, and its references then fail.
        const auto& names = defined[kind];
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
            << kind << " " << name << " is not defined";
    }
    for (const char* line : {"    SAME AS AREA OLD-AREA\r\n        OF SCHEMA OLD-PAY\r\n",
                             "ADD FILE NAME IS XXX-XXXX\r\n", "    WITHIN FILE XXX-XXXX\r\n",
                             "    MEMBER IS NOTE-LINE\r\n"})
        EXPECT_TRUE(holds(csf, line)) << line;
    // The one entry: the SAME AS schema taken by default.
    const std::string report = report_text(r);
    EXPECT_TRUE(holds(report, "Area DEPT-AREA specified as being SAME AS AREA EMP-AREA, but no "
                              "corresponding SCHEMA name specified."))
        << report;
    EXPECT_TRUE(holds(report, "Number of Errors:   <ESC>F<ESC>P   0")) << report;
    EXPECT_TRUE(holds(report, "Number of Warnings: <ESC>F<ESC>P   1")) << report;
}

TEST(BrontelNames, TheStructureFileNamesTheRecordsAsTheSourceDoes) {
    Result r = design("underscores.txt", "<F2>", true);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string csf = r.file("PAY_SCHEMA.CSF");
    const std::string idd = r.file("PAY_SCHEMA.IDD");
    EXPECT_FALSE(holds(csf, "_")) << csf;
    EXPECT_FALSE(holds(idd, "_")) << idd;
    // The source takes each record's structure from the record of that name which the structure
    // file defines, so the two spellings must agree. A hyphen in one file and an underscore in the
    // other would leave the reference without a target.
    for (const char* record : {"DEPT-MAST", "EMP-REC", "NOTE-LINE"}) {
        const std::string name(record);
        EXPECT_TRUE(holds(csf, "ADD RECORD NAME IS " + name + "\r\n    SHARE STRUCTURE OF RECORD " +
                                   name + "\r\n"))
            << name;
        EXPECT_TRUE(holds(idd, "DEL RECORD NAME IS " + name + ".\r\n")) << name;
        EXPECT_TRUE(holds(idd, "ADD RECORD NAME IS " + name + ".\r\n")) << name;
    }
    EXPECT_TRUE(holds(idd, "    02 DEPT-ALT-NAME\r\n        REDEFINES DEPT-NAME\r\n"));
    EXPECT_TRUE(holds(idd, "        ASCENDING KEY IS SKILL-CODE\r\n"));
}

struct SizeCase {
    std::string key, object, size, written; // written: a line that holds the whole value
};

class BrontelValueSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BrontelValueSize, ALongerValueIsWrittenWholeWithAWarning) {
    const SizeCase& c = GetParam();
    Result r = design("longvalues.txt", "SIZES", false);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string report = report_text(r);
    const std::string tail = " is longer than " + c.size + " characters.";
    EXPECT_TRUE(
        holds(report, "Warning: <ESC>F<ESC>PValue of " + c.key + " of " + c.object + tail + "\n"))
        << report;
    // The fixture has a partner object for the one named, with FULL in place of LONG: "area
    // LONG-AREA" is checked against "area FULL-AREA". Its value has exactly the permitted length,
    // which puts the limit between the two.
    std::string full = c.object;
    full.replace(full.find("LONG"), 4, "FULL");
    EXPECT_FALSE(holds(report, "Value of " + c.key + " of " + full))
        << "a value of exactly the size fits";
    // An empty field means that the value is not looked for in the source; the warning alone is
    // checked for that key.
    if (!c.written.empty()) {
        EXPECT_TRUE(holds(r.file("SIZES.CSF"), c.written + "\r\n")) << r.file("SIZES.CSF");
    }
    // Eight such warnings and two for the invalid order; the two errors are the
    // invalid area types.
    EXPECT_TRUE(holds(report, "Number of Errors:   <ESC>F<ESC>P   2")) << report;
    EXPECT_TRUE(holds(report, "Number of Warnings: <ESC>F<ESC>P  10")) << report;
}

// The values written out are one character over their limit: LONG-FILE-XXXXXXX has 17 for a limit
// of 16, LSCH-XXXX has 9 for 8, and 12345 has 5 for 4. They appear uncut in the source.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrontelValueSize,
    ::testing::Values(
        SizeCase{"IDAFNAME", "area LONG-AREA", "16", "    WITHIN FILE LONG-FILE-XXXXXXX"},
        SizeCase{"IDASAMEA", "area LONG-AREA", "16", "    SAME AS AREA LONG-SAME-XXXXXXX"},
        SizeCase{"IDASAMES", "area LONG-AREA", "8", "        OF SCHEMA LSCH-XXXX"},
        SizeCase{"IDASAMEV", "area LONG-AREA", "8", "            VERSION IS 123456789"},
        SizeCase{"IDATYPE", "area LONG-AREA", "8", ""},
        SizeCase{"IDRECID", "record LONG-REC", "4", "    RECORD ID IS 12345"},
        SizeCase{"IDRLOC", "record LONG-REC", "16", ""},
        SizeCase{"IDSTYPE", "set LONG-SET", "33", ""}),
    [](const auto& info) { return info.param.key; });

class BrontelLongLines : public ::testing::TestWithParam<bool> {};

TEST_P(BrontelLongLines, EveryLinePastColumn72IsNamedByItsNumber) {
    const bool structure = GetParam();
    Result r = design("longlines.txt", "NOTES", structure);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The lines as they stand in the files, and the warnings they should give.
    std::string expected;
    int count = 0;
    for (const char* file : {"NOTES.CSF", "NOTES.IDD"}) {
        if (!r.has_file(file)) continue;
        const auto lines = file_lines(r.file(file));
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (lines[n].size() <= 72) continue;
            // The owner of a long line is told by its content. A line with neither mark belongs to
            // the record, and doubled quotes are tested last, so they win over VALUE IS when a
            // line has both.
            std::string object = "record NOTE-REC";
            if (holds(lines[n], "VALUE IS")) object = "element LONG-VAL of record NOTE-REC";
            if (holds(lines[n], "''")) object = "element TEXT-EL of record NOTE-REC";
            // One column past the limit, so the test would notice a check that starts at 74.
            EXPECT_EQ(lines[n].size(), 73u) << lines[n];
            // The index counts from 0 and the report counts lines from 1.
            expected += "Line " + std::to_string(n + 1) + " of " + file + ", for " + object +
                        ", is longer than 72 columns. The schema source ends at column 72.\n";
            ++count;
        }
    }
    // The number is the same for both parameter values: with the structure flag the long lines are
    // spread over the files differently or not at all, but none is lost or cut.
    EXPECT_EQ(count, 3) << "the three long lines are written as they are";
    std::string reported;
    for (const std::string& line : korv::test::text_lines(report_text(r)))
        if (line.starts_with("<ESC>EWarning: <ESC>F<ESC>PLine "))
            reported += line.substr(std::string("<ESC>EWarning: <ESC>F<ESC>P").size()) + "\n";
    // Comparing the joined text also fixes the order, with the source's lines before those of the
    // structure file, and shows that no shorter line is reported.
    EXPECT_EQ(reported, expected);
    // And the warning that the design has no sets.
    EXPECT_TRUE(holds(report_text(r), "Number of Warnings: <ESC>F<ESC>P   4"));
}

INSTANTIATE_TEST_SUITE_P(Files, BrontelLongLines, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "structure" : "source"; });

struct ProgressCase {
    std::string name, from, to, tail; // the name replaced, its long form, row 23
};

class BrontelProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(BrontelProgress, TheWholeStatusTextIsShown) {
    // 18 or 15 characters and a 33-character name: the text goes on from row 22,
    // column 79 at row 23.
    const ProgressCase& c = GetParam();
    std::string text = kClean;
    // The quotes are part of the search, so labels such as "record MEMB" keep their short form and
    // the links of the design stay intact. The loop ends because the new name between quotes no
    // longer matches. For OWN_MEM both the set's name and the member's VIA value are replaced and
    // still agree.
    for (std::size_t at; (at = text.find("\"" + c.from + "\"")) != std::string::npos;)
        text.replace(at + 1, c.from.size(), c.to);
    Result r = korv::test::run(RunSpec{.program = "brontel",
                                       .params = params(),
                                       .keys = "CLEAN<Enter><Enter>N<Enter>",
                                       .dictionary = text});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("exit"), 23), c.tail);
}

// The status text starts at column 40, which leaves 40 columns on row 22. For the record that is
// 18 + 33 = 51 characters, so the last 11, "ET-OWN-MEMB", go to row 23; for the set 15 + 33 = 48
// leaves 8, "E-SCHEMA". Names of another length need a new tail.
INSTANTIATE_TEST_SUITE_P(
    Texts, BrontelProgress,
    ::testing::Values(
        ProgressCase{"record", "MEMB", "MEMBER-RECORD-OF-THE-SET-OWN-MEMB", "ET-OWN-MEMB"},
        ProgressCase{"set", "OWN_MEM", "OWNER-TO-MEMBER-SET-OF-THE-SCHEMA", "E-SCHEMA"}),
    [](const auto& info) { return info.param.name; });

// One fixture, one edge each: the last value inside its range, or the exact fit.
Result edges() {
    // The tests below share this fixture and its report, so a fault added for one of them changes
    // the totals that another checks.
    return design("edges.txt", "EDGES", false);
}

TEST(BrontelEdges, AKeyMustBeBelowItsElementNotBesideIt) {
    Result r = edges();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string csf = r.file("EDGES.CSF");
    EXPECT_TRUE(
        holds(csf, "        OCCURS 3\r\n        ASCENDING KEY IS CHILD-KEY\r\n        .\r\n"))
        << "one level down is found";
    // A key that is not found is still written, with the notice in front of it. The sibling stands
    // at the element's own level and therefore does not count as part of it.
    EXPECT_TRUE(holds(csf, "        OCCURS 3\r\n*   KEY DOES NOT EXIST\r\n        ASCENDING KEY IS "
                           "SIB-KEY\r\n"))
        << csf;
    const std::string report = report_text(r);
    EXPECT_TRUE(holds(report, "Key SIB-KEY specified for element SIB-TAB of record EDGE-REC does "
                              "not exist as a subordinate element."))
        << report;
    EXPECT_FALSE(holds(report, "Key CHILD-KEY")) << report;
}

TEST(BrontelEdges, TwoAreasNextToEachOtherShareOneFile) {
    Result r = edges();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string csf = r.file("EDGES.CSF");
    // SHARED is defined once and OTHER follows directly, so the second area using SHARED adds no
    // further definition. The match runs from the schema's line to the first area to exclude a
    // repeat anywhere between.
    EXPECT_TRUE(holds(csf, "ADD SCHEMA NAME IS EDGES\r\n    .\r\n"
                           "ADD FILE NAME IS SHARED\r\n    ASSIGN TO SHARED\r\n    .\r\n"
                           "ADD FILE NAME IS OTHER\r\n    ASSIGN TO OTHER\r\n    .\r\n"
                           "ADD AREA NAME IS AREA-A\r\n"))
        << csf;
    EXPECT_TRUE(holds(csf, "ADD AREA NAME IS AREA-B\r\n    PAGE RANGE IS 1 THRU 9\r\n"
                           "    WITHIN FILE SHARED\r\n"));
}

TEST(BrontelEdges, Level49IsALevel) {
    Result r = edges();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The indentation shows the nesting: DEEP-49 stands four columns further in than the group
    // above it, although its level jumps from 02 to 49.
    EXPECT_TRUE(holds(r.file("EDGES.CSF"),
                      "    02 DEEP-GROUP\r\n        .\r\n        49 DEEP-49\r\n"
                      "            PICTURE IS X\r\n"));
    EXPECT_FALSE(holds(report_text(r), "DEEP-49")) << "no message";
}

TEST(BrontelEdges, AnIndexBlockHoldsUpTo8180Keys) {
    Result r = edges();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string csf = r.file("EDGES.CSF");
    EXPECT_TRUE(holds(csf, "ADD SET NAME IS BIG-IX\r\n    ORDER IS NEXT\r\n"
                           "    MODE IS INDEX BLOCK CONTAINS 8180 KEYS\r\n"))
        << csf;
    // OVER-IX comes out with 3 keys and without a warning, as the total of 0 below confirms.
    EXPECT_TRUE(holds(csf, "ADD SET NAME IS OVER-IX\r\n    ORDER IS NEXT\r\n"
                           "    MODE IS INDEX BLOCK CONTAINS 3 KEYS\r\n"))
        << csf;
    const std::string report = report_text(r);
    // The fixture's one error comes from the key test above, so neither index set adds any.
    EXPECT_TRUE(holds(report, "Number of Errors:   <ESC>F<ESC>P   1")) << "the sibling key only";
    EXPECT_TRUE(holds(report, "Number of Warnings: <ESC>F<ESC>P   0")) << report;
}

} // namespace

// ---- From the menu: result slot 1 --------------------------------------------------

namespace {

struct MenuCase {
    std::string name, keys, slot;
    bool csf, idd;
};

class BrontelFromTheMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(BrontelFromTheMenu, SlotOneHoldsTheTextFileName) {
    const MenuCase& c = GetParam();
    // The menu itself is started here and runs brontel as its child, which then gets a real
    // mailbox token in place of NOSLOT. The menu needs the printer definition in its work folder,
    // so KV.PTR is copied there from the data directory.
    Result r = korv::test::run(
        RunSpec{.program = "korveldin",
                .keys = c.keys + "<snap back><Esc>",
                .dictionary = demo(),
                .files = {{"KV.PTR", korv::test::read_file(korv::test::data_dir() / "KV.PTR")}}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("back"), 19), "    Last run: brontel");
    // BRN_STARTUP clears slot 1 and BRN_GENERATE fills it with the base name. A run left with Esc
    // does not get that far, so the menu shows the slot as empty and cannot mistake an earlier
    // result for a new one.
    EXPECT_EQ(korv::test::trimmed_row(r.screen("back"), 21), "    Result slot 1: " + c.slot);
    EXPECT_EQ(r.has_file("ORDERS.CSF"), c.csf);
    EXPECT_EQ(r.has_file("ORDERS.IDD"), c.idd);
    EXPECT_FALSE(r.has_file("ORDERS.$$A"));
    if (c.idd) {
        EXPECT_TRUE(korv::test::same_text(golden_crlf("orders_struct.IDD"), r.file("ORDERS.IDD")));
    }
}

TEST(BrontelFromTheMenu, AFileErrorIsShownInTheResultLines) {
    // The last Enter before the snapshot answers brontel's error message. The folder named
    // ORDERS.CSF makes the text file fail to open without an overwrite question, so the Y is the
    // structure flag.
    Result r = korv::test::run(
        RunSpec{.program = "korveldin",
                .keys = "4<Enter>ORDERS<Enter><Enter>Y<Enter><Enter><snap back><Esc>",
                .dictionary = demo(),
                .files = {{"ORDERS.CSF/in-the-way", "x"},
                          {"KV.PTR", korv::test::read_file(korv::test::data_dir() / "KV.PTR")}}});
    // This is the menu's own exit code. The child's code 2 is shown on row 20 and does not end the
    // menu.
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string back = r.screen("back");
    EXPECT_EQ(korv::test::trimmed_row(back, 18), "    Error opening text file.") << back;
    EXPECT_EQ(korv::test::trimmed_row(back, 19), "    Last run: brontel");
    EXPECT_EQ(korv::test::trimmed_row(back, 20), "    Ended with exit code 2");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BrontelFromTheMenu,
    ::testing::Values(MenuCase{"structure", "4<Enter>ORDERS<Enter><Enter>Y<Enter>", "ORDERS", true,
                               true},
                      MenuCase{"esc", "4<Enter><Esc>", "(empty)", false, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
