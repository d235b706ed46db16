// The form engine run headless through its harness program on the demo dictionary:
// system defaults on screen 1, extension values and the schema's change date on
// screen 2, the type-99 name check, and the loader's refusals. Every run compares the
// dictionary before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

namespace fs = std::filesystem;
using korv::test::Result;
using korv::test::RunSpec;

std::string demo() {
    return korv::test::read_file(korv::test::source_dir() / "data" / "demo" / "dictionary.txt");
}

// The demo with a few records more.
const std::string extra_defaults = R"(
record SYSPARAM X_KVDEL
  SYSKEY "KVDEL"
  SYSVAL "OLDVALUE"
  in V0300

record SYSPARAM X_KVWID
  SYSKEY "KVWID"
  SYSVAL "FORTY-CHARACTERS-OF-A-STORED-VALUE-12345"
  in V0300
)";
// A second element named CUST-NAME, last in CUSTOMER's PDGROUPS.
const std::string second_name = R"(
record PDGROUP X_TWIN
  PDGREF "  901"
  PDGNAME "CUST-NAME"
  in PDGROUPS R_CUSTOMER
  in PDGNAMES R_CUSTOMER
  in PDGREFS
)";

using Change = korv::test::DumpChange;

// The attribute of a cell in a dump (its second half: 80 hex pairs a row).
int attribute(const std::string& dump, int r, int c) {
    std::size_t at = dump.find("\n\n");
    if (at == std::string::npos) return -1;
    std::istringstream in(dump.substr(at + 2));
    std::string l;
    for (int i = 0; i <= r; ++i)
        if (!std::getline(in, l)) return -1;
    return static_cast<int>(l.size()) >= 2 * c + 2 ? std::stoi(l.substr(2 * c, 2), nullptr, 16)
                                                   : -1;
}

// Colour slot n as the built PARAMS.DAT sets it (S1 slots 0-8, S2 slots 9-17).
int slot(int n) {
    std::istringstream in(korv::test::read_file(korv::test::data_dir() / "PARAMS.DAT"));
    std::string l;
    while (std::getline(in, l))
        if (l.rfind(n < 9 ? "S1" : "S2", 0) == 0) {
            std::istringstream words(l.substr(2));
            int v = 0;
            for (int k = 0; k <= n % 9; ++k)
                words >> v;
            return v;
        }
    return -1;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct HarnessRun {
    Result result;
    std::string before, after, log;
    Change change;
};

// The harness in a work folder whose home/ holds the built data directory and the
// fixture form file.
HarnessRun run_harness(const std::string& steps, const std::string& keys,
                       const std::string& dictionary = demo()) {
    RunSpec job{.program = "kefu02_harness",
                .params = "home home/HARNESS.fdf " + steps,
                .keys = keys,
                .dictionary = dictionary};
    for (const auto& e : fs::directory_iterator(korv::test::data_dir()))
        if (e.is_regular_file())
            job.files["home/" + e.path().filename().string()] = korv::test::read_file(e.path());
    job.files["home/HARNESS.fdf"] = korv::test::read_file(korv::test::source_dir() / "pdeditor" /
                                                          "tests" / "fixtures" / "HARNESS.fdf");
    HarnessRun r;
    r.before = korv::test::fixture_dump(dictionary);
    r.result = korv::test::run(job);
    r.after = korv::test::dump_dictionary(r.result.dictionary());
    r.log = r.result.file("HARNESS.LOG");
    r.change = korv::test::dump_changes(r.before, r.after);
    return r;
}

} // namespace

TEST(FormEngine, ScreenOneStoresSystemDefaults) {
    HarnessRun r = run_harness("run 1 run 1",
                               // First run: a 7-character key, an emptied default, the wide value
                               // left as it is, a pick list filling the last field.
                               "<F1><snap help><Esc>V1<Tab><C-BS><Tab><snap wide><Tab><F2>"
                               // Second run: the stored values come back; F9 stores nothing new.
                               "<snap reload><F9>",
                               demo() + extra_defaults);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_TRUE(has(r.log, "loaded 1 count 4 listrow 9")) << r.log;
    EXPECT_TRUE(has(r.log, "ran 1 key 180 field 4")) << r.log; // F2 filled the last field
    EXPECT_TRUE(has(r.log, "field 3 KVWID=FORTY-CHARACTERS-OF-A-STORED-VALUE-12345 length 40"))
        << r.log;
    EXPECT_TRUE(has(r.log, "field 1 LONGK=V1 length 10")) << r.log;
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("wide"), 5),
              "  Wide      : FORTY-CHARACTERS-OF-A-STORED-VALUE-12345");
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("reload"), 3), "  Long key  : V1");
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("help"), 2), "  Help of screen 1");
    // Colours: H texts slot 5, K texts slot 3, other texts and the background slot 10,
    // stored values in the attribute the caller passed (slot 3).
    const std::string wide = r.result.dump("wide");
    ASSERT_TRUE(slot(3) > 0 && slot(5) > 0 && slot(10) > 0 && slot(3) != slot(10));
    EXPECT_EQ(attribute(wide, 1, 10), slot(5));
    EXPECT_EQ(attribute(wide, 3, 2), slot(3));
    EXPECT_EQ(attribute(wide, 0, 0), slot(10));
    EXPECT_EQ(attribute(wide, 5, 14), slot(3));
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("help"), 3), ""); // the entry form is covered
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("reload"), 4), "  Delete    :");
    // One record under the first 5 characters of the key, also after the second accept.
    EXPECT_EQ(occurrences(r.after, "SYSKEY \"LONGK\"\n  SYSVAL \"V1\""), 1) << r.after;
    EXPECT_TRUE(has(r.change.removed, "SYSKEY \"KVDEL\"")) << r.change.removed;
    EXPECT_TRUE(has(r.change.added, "SYSKEY \"PICK\"\n  SYSVAL \"PICKED\"")) << r.change.added;
    EXPECT_EQ(occurrences(r.change.removed, "record "), 1) << r.change.removed;
    EXPECT_EQ(occurrences(r.change.added, "record "), 2) << r.change.added;
    // The pick callback is called once at the end of every run.
    EXPECT_EQ(occurrences(r.log, "pick 4 1"), 2) << r.log;
}

TEST(FormEngine, ScreenTwoStoresExtensionValuesAndStampsTheObjectsSchema) {
    // Another schema is the current member of PDSNAMES: the date goes to ORDERS, which
    // owns the edited values. The first run is left with Esc.
    HarnessRun r = run_harness("schema ORDERS stale LEDGER run 2 run 2",
                               "XX<Esc>"
                               "<snap two><Tab><C-BS>A. JONES<Tab><C-BS><Tab>NEWVAL<Tab><F9>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_TRUE(has(r.log, "ran 2 key 27 field 1")) << r.log;
    EXPECT_TRUE(has(r.log, "pick 1 1")) << r.log;
    EXPECT_TRUE(has(r.log, "ran 2 key 187 field 5")) << r.log;
    // The display lines: the current member of PDSNAMES and an extension value.
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("two"), 2).substr(14),
              "LEDGER" + std::string(20, ' ') + "1");
    EXPECT_EQ(attribute(r.result.dump("two"), 2, 14), slot(5));
    const Change& c = r.change;
    EXPECT_TRUE(has(c.removed, "PDSCDATE \"03/05/1990\"")) << c.removed;
    EXPECT_TRUE(has(c.added, "PDSCNAME \"ORDERS\"\n  PDSCTYPE \"JEV\"\n  PDSCDATE \"01/15/2026\""))
        << c.added;
    EXPECT_TRUE(has(c.removed, "PDXVALUE \"J. SMITH\"")) << c.removed;
    EXPECT_TRUE(has(c.removed, "PDXVALUE \"NOTSECRET\"")) << c.removed;
    EXPECT_TRUE(has(c.added, "PDXTYPE \"IDSUSER\"\n  PDXVALUE \"A. JONES\"")) << c.added;
    EXPECT_TRUE(has(c.added, "PDXTYPE \"IDSNEW\"\n  PDXVALUE \"NEWVAL\"")) << c.added;
    EXPECT_FALSE(has(c.added, "NOTSECRET")) << c.added;
    EXPECT_EQ(occurrences(c.removed, "record "), 3) << c.removed;
    EXPECT_EQ(occurrences(c.added, "record "), 3) << c.added;
}

TEST(FormEngine, AcceptingUnchangedValuesOnlyStampsTheDate) {
    HarnessRun r = run_harness("schema ORDERS run 2", "<F9>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_EQ(occurrences(r.change.removed, "record "), 1) << r.change.removed;
    EXPECT_TRUE(has(r.change.added, "PDSCDATE \"01/15/2026\"")) << r.change.added;
}

TEST(FormEngine, NoCurrentObjectDrawsNothingAndStampsNoSchema) {
    HarnessRun r = run_harness("run 5", "<snap five><Enter>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_TRUE(has(r.log, "ran 5 key 13 field 1")) << r.log;
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("five"), 2), "");
    EXPECT_EQ(r.before, r.after);
}

TEST(FormEngine, NameItemChangesAreCheckedAndStoredOnTheEditedRecord) {
    // The edited element is the second of two named CUST-NAME.
    HarnessRun r = run_harness("schema ORDERS element CUSTOMER #0 run 4 current run 4 current",
                               // Left with Esc after the search for another member's name.
                               "<C-BS>CUST-NO<Tab><Esc>"
                               "<C-BS>CUST-NO<Tab>" // another member's name: 36
                               "<C-BS>12<Tab>"      // a number: 70
                               "<C-BS>FILLER<Tab>"  // shared on purpose
                               "<S-Tab><C-BS>NEW NAME<F9>",
                               demo() + second_name);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_TRUE(has(r.log, "message 36")) << r.log;
    EXPECT_TRUE(has(r.log, "message 70")) << r.log;
    EXPECT_EQ(occurrences(r.log, "message "), 3) << r.log;
    // The search moved the set's current member; the engine put it back on the edited one.
    EXPECT_TRUE(has(r.log, "current   901 CUST-NAME")) << r.log;
    EXPECT_TRUE(has(r.log, "field 1 =NEW-NAME")) << r.log;
    EXPECT_TRUE(has(r.log, "current   901 NEW-NAME")) << r.log;
    const Change& c = r.change;
    EXPECT_TRUE(has(c.added, "PDGREF \"  901\"\n  PDGNAME \"NEW-NAME\"")) << c.added;
    // The first CUST-NAME keeps its name (its block differs only in the dump's tie mark).
    EXPECT_TRUE(has(r.after, "PDGREF \"    2\"\n  PDGNAME \"CUST-NAME\"")) << r.after;
    EXPECT_TRUE(has(c.added, "PDSCDATE \"01/15/2026\"")) << c.added;
}

TEST(FormEngine, ADescriptionFieldEditsAndStoresTheObjectsDescription) {
    HarnessRun r = run_harness("schema LEDGER run 9", "NOTE<Tab>First line<F9>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_TRUE(has(r.log, "ran 9 key 187 field 2")) << r.log;
    EXPECT_TRUE(has(r.change.added, "record DESCLINE")) << r.change.added;
    EXPECT_TRUE(has(r.change.added, "DESCTEXT \"First line\"")) << r.change.added;
    EXPECT_TRUE(has(r.change.added, "PDXTYPE \"IDSNOTE\"\n  PDXVALUE \"NOTE\"")) << r.change.added;
}

TEST(FormEngine, InsertModeShowsTheNameButNeverEntersIt) {
    HarnessRun r =
        run_harness("schema ORDERS element CUSTOMER CUST-NO insert 4", "<snap ins><C-BS>9(8)<F9>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_TRUE(has(r.log, "loaded 4 count 1")) << r.log;
    EXPECT_TRUE(has(r.log, "field 1 IDGPIC=9(8)")) << r.log;
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("ins"), 3).substr(14), "CUST-NO");
    EXPECT_EQ(attribute(r.result.dump("ins"), 3, 14), slot(5));
    EXPECT_FALSE(has(r.change.removed, "PDGNAME")) << r.change.removed;
}

TEST(FormEngine, InvalidNamesShowTheEnginesOwnText) {
    // The engine's name rule and the program's check both give 393: the engine shows
    // it; the program's message routine never sees it.
    HarnessRun r = run_harness("schema ORDERS run 7",
                               "-AB<Tab><snap rule><Enter><C-BS>A B<Tab>BAD<Tab><snap program>"
                               "<Enter><C-BS>OK<F9>");
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err << r.log;
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("rule"), 22), "B 144 Invalid IDMS name ◄┘");
    EXPECT_EQ(attribute(r.result.dump("rule"), 22, 0), slot(0));
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("program"), 22),
              "B 144 Invalid IDMS name ◄┘");
    EXPECT_FALSE(has(r.log, "message")) << r.log;
    EXPECT_TRUE(has(r.log, "field 1 KVNAM=A-B")) << r.log;
}

TEST(FormEngine, TheLoaderRefusesMissingScreensAndMoreThanThirtyInputs) {
    HarnessRun r =
        run_harness("schema ORDERS run 8 run 6", "<snap missing><Enter><snap many><Enter>");
    ASSERT_EQ(r.result.exit_code, 2) << r.result.err << r.log;
    EXPECT_EQ(r.result.err,
              "B 146 Screen details not found in FDF\nB 149 More than 30 input fields in FDF\n");
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("missing"), 22),
              "B 146 Screen details not found in FDF ◄┘");
    EXPECT_EQ(korv::test::trimmed_row(r.result.screen("many"), 22),
              "B 149 More than 30 input fields in FDF ◄┘");
    EXPECT_TRUE(has(r.log, "loaded 8 count -1")) << r.log;
    EXPECT_TRUE(has(r.log, "ran 8 key 27")) << r.log;
    EXPECT_TRUE(has(r.log, "loaded 6 count 0")) << r.log; // found, but refused
    EXPECT_FALSE(has(r.log, "pick")) << r.log;            // no callback after a failed load
    EXPECT_EQ(r.before, r.after);
}
