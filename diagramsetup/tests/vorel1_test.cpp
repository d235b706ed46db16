// vorel1 headless on the demo dictionary: the form's checks and refusals, the
// default schema, GENPIC.DM, the two F2 lists through the real KAR and KAV, and a
// 33-character schema through both layout phases from the menu.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "tests/driver/driver.h"

namespace {

using korv::test::Result;
using korv::test::RunSpec;

using korv::test::screen_row;

// 33 characters, the longest schema name.
const std::string kLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-123456";

// The text is read again on each call, so a test may edit its copy without changing the dictionary
// another test starts from.
std::string demo() {
    return korv::test::read_file(korv::test::source_dir() / "data/demo/dictionary.txt");
}

// The demo with the default schema set to name.
std::string with_default(std::string text, const std::string& name) {
    // The pattern spans two lines of the dictionary text, so the line break and the two spaces
    // before SYSVAL must match exactly. Taking the key and its value together keeps a SYSVAL of
    // some other key from being changed.
    const std::string from = "SYSKEY \"QXPDS\"\n  SYSVAL \"ORDERS\"";
    const std::size_t at = text.find(from);
    // Without a match the text comes back unchanged and nothing is reported here. A test that
    // asked for another default would then fail later, when GENPIC.DM names ORDERS.
    if (at != std::string::npos)
        text.replace(at, from.size(), "SYSKEY \"QXPDS\"\n  SYSVAL \"" + name + "\"");
    return text;
}

// The demo with a schema of that name (33 characters unless given) holding two
// records and no set, the default schema.
std::string with_long_schema(const std::string& name = kLong) {
    // The raw string is closed and reopened around name, which puts it between the quotes of
    // PDSCNAME. PDSCTYPE must be "JEV", since check_schema refuses any other type with message
    // 350. SC_LONG is the label by which both records join the schema's PDRECS set.
    return with_default(demo(), name) + R"(
record PDSCHEMA SC_LONG
  PDSCNAME ")" +
           name + R"("
  PDSCTYPE "JEV"
  in PDSNAMES

record PDRECORD R_LONGA
  PDRREF "   91"
  PDRNAME "LONG-OWNER"
  PDRTYPE "RECORD"
  in PDRECS SC_LONG
  in PDRREFS

record PDRECORD R_LONGB
  PDRREF "   92"
  PDRNAME "LONG-MEMBER"
  PDRTYPE "RECORD"
  in PDRECS SC_LONG
  in PDRREFS
)";
}

// Empty params stand for the usual line, the data folder and the word NOSLOT. A test that needs
// another line must therefore pass a text that is not empty, and must add NOSLOT itself if it
// wants it.
Result vorel1(const std::string& keys, std::map<std::string, std::string> files = {},
              const std::string& dictionary = demo(), const std::string& params = "") {
    return korv::test::run(
        RunSpec{.program = "vorel1",
                .params = params.empty() ? korv::test::data_dir().string() + " NOSLOT" : params,
                .keys = keys,
                .dictionary = dictionary,
                .files = std::move(files)});
}

// The 8 cells of field 1 (row 3) or field 2 (row 5).
std::string field(const std::string& screen, int n) {
    // These places repeat the field table in VO1_RUNFORM: rows 3 and 5, column 34, width 8. A
    // longer value shows only its first 8 characters, so the whole name has to be checked in
    // GENPIC.DM.
    return screen_row(screen, n == 1 ? 3 : 5).substr(34, 8);
}

std::string genpic(const std::string& schema, const std::string& output) {
    return "Y\r\n" + schema + "\r\n" + output + ".JEV\r\n";
}

// The default schema as the run left it; "(none)" when there is no QXPDS record.
std::string qxpds(const Result& r) {
    // Searches the dumped dictionary for the same two-line pattern that with_default edits, so the
    // dump has to lay out a record as the demo text does.
    const std::string dump = korv::test::dump_dictionary(r.dictionary());
    const std::size_t at = dump.find("SYSKEY \"QXPDS\"\n  SYSVAL \"");
    if (at == std::string::npos) return "(none)";
    // The 8 skips SYSVAL, the space and the opening quote, so from stands on the first character
    // of the value. The value then runs up to the next quote.
    const std::size_t from = dump.find("SYSVAL \"", at) + 8;
    return dump.substr(from, dump.find('"', from) - from);
}

// ---- Accepting --------------------------------------------------------------------

TEST(Vorel1, EnterEnterDrawsTheDefaultSchema) {
    // The first Enter passes check_schema, which copies the schema's name into the still empty
    // output. The second Enter only accepts that offer, so no name is typed at all.
    Result r = vorel1("<snap form><Enter><snap second><Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(field(r.screen("form"), 1), "ORDERS  ");
    EXPECT_EQ(field(r.screen("form"), 2), "        ");
    EXPECT_EQ(field(r.screen("second"), 2), "ORDERS  ") << "the schema's name is offered";
    EXPECT_EQ(r.file("GENPIC.DM"), genpic("ORDERS", "ORDERS"));
    EXPECT_EQ(qxpds(r), "ORDERS");
    EXPECT_NE(screen_row(r.screen("exit"), 22).find("Working"), std::string::npos);
}

TEST(Vorel1, TheFormCarriesItsLabels) {
    // Esc ends the form as a cancel, which still exits with code 0, so the labels can be read
    // without accepting anything.
    Result r = vorel1("<snap form><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(screen_row(r.screen("form"), 3).substr(4, 14), "Schema to draw");
    EXPECT_EQ(screen_row(r.screen("form"), 5).substr(4, 11), "Output name");
}

TEST(Vorel1, F9InFieldOneAcceptsAtOnce) {
    // One key is enough because the loop runs both checks in the same pass: check_schema fills the
    // output with ORDERS, current becomes 2, and check_output then tests that name.
    Result r = vorel1("<F9>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("GENPIC.DM"), genpic("ORDERS", "ORDERS"));
}

TEST(Vorel1, TypedNamesAreUpperCase) {
    // Ctrl-Backspace empties the offered text before the new name is typed. Both character sets of
    // the form hold capitals only, so small letters get in just because VO1_RUNFORM switches upper
    // case on before each input.
    Result r = vorel1("<C-BS>stock<Tab><C-BS>abc<Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("GENPIC.DM"), genpic("STOCK", "ABC"));
    EXPECT_EQ(qxpds(r), "STOCK");
}

// ---- Refusals: the message on row 22, then the same field is edited again -----------

struct Refusal {
    // Also used as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores. The number at its end is the message number in vo1form.cpp.
    std::string name;
    std::string keys;    // up to the refusal
    std::string message; // part of row 22
    // 1 for the schema, 2 for the output. After F9 in field 1 this can still be 2, when the schema
    // was good and the offered output was refused.
    int field;           // where the fix is typed
    // fix is typed after the refusal, while schema and output are what GENPIC.DM must hold at the
    // end, the output without ".JEV".
    std::string fix, schema, output;
    // Files that are there before the run starts, by name and content. The "exists already" cases
    // need them.
    std::map<std::string, std::string> files;
    bool long_schema = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Failure messages then show the case's name instead of the raw bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class Vorel1Refuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(Vorel1Refuses, AndKeepsTheCursorInTheField) {
    const Refusal& c = GetParam();
    // Space answers the message, Ctrl-Backspace and Del empty the field, and the fix goes in
    // without any key that changes fields. It can land in the right place only if the form stayed
    // there. The closing F9 then runs the checks that remain, from either field.
    Result r = vorel1(c.keys + "<snap refused><Space><C-BS><Del>" + c.fix + "<snap fixed><F9>",
                      c.files, c.long_schema ? with_long_schema() : demo());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(screen_row(r.screen("refused"), 22).find(c.message), std::string::npos)
        << screen_row(r.screen("refused"), 22);
    EXPECT_EQ(screen_row(r.screen("fixed"), 22), std::string(80, ' ')) << "the message is cleared";
    // The fix is padded and cut to the field's 8 cells, so "W1" is compared as W1 and six blanks.
    EXPECT_EQ(field(r.screen("fixed"), c.field), (c.fix + "        ").substr(0, 8))
        << "the keys after the refusal went to the same field";
    EXPECT_EQ(r.file("GENPIC.DM"), genpic(c.schema, c.output));
}

// check_output tests empty, first letter, length and existence in that order, and the first
// failure decides the message. kLong begins with A and so reaches the length test, where its 33
// characters are refused. The existing file is given once in small letters and once in capitals,
// as case must not matter. LEDGER is in PDSNAMES but has another type, which separates message 350
// from 335.
INSTANTIATE_TEST_SUITE_P(
    Messages, Vorel1Refuses,
    ::testing::Values(
        Refusal{"empty_schema_33", "<C-BS><Enter>", "must be filled in", 1, "STOCK", "STOCK",
                "STOCK"},
        Refusal{"empty_output_33", "<Enter><C-BS><Tab>", "must be filled in", 2, "ABC", "ORDERS",
                "ABC"},
        Refusal{"not_idms_350", "<C-BS>LEDGER<Enter>", "Not an IDMS/R schema", 1, "STOCK", "STOCK",
                "STOCK"},
        Refusal{"no_schema_335", "<C-BS>NOSUCH<Tab>", "No such schema", 1, "STOCK", "STOCK",
                "STOCK"},
        Refusal{"no_schema_on_f9_335", "<C-BS>NOSUCH<F9>", "No such schema", 1, "STOCK", "STOCK",
                "STOCK"},
        Refusal{"letter_x_348", "<Enter><C-BS>XYZ<Enter>", "must begin with A-W", 2, "W1", "ORDERS",
                "W1"},
        Refusal{"digit_348", "<Enter><C-BS>1AB<Enter>", "must begin with A-W", 2, "AB1", "ORDERS",
                "AB1"},
        Refusal{"exists_334",
                "<Enter><Enter>",
                "exists already",
                2,
                "ORDERS2",
                "ORDERS",
                "ORDERS2",
                {{"orders.jev", "old diagram"}}},
        Refusal{"exists_on_f9_334",
                "<F9>",
                "exists already",
                2,
                "NEW",
                "ORDERS",
                "NEW",
                {{"ORDERS.JEV", ""}}},
        // The output name offered from a 33-character schema would make a diagram
        // file name longer than GENPIC.DM carries.
        Refusal{"long_default_on_f9_349", "<F9>", "too long", 2, "LONG", kLong, "LONG", {}, true},
        Refusal{
            "long_default_349", "<Enter><Enter>", "too long", 2, "LONG", kLong, "LONG", {}, true}),
    [](const auto& info) { return info.param.name; });

TEST(Vorel1, ALongDiagramFileNameOfTheRightLengthIsKept) {
    // 29 characters + ".JEV" fill line 3 exactly; the schema of 29 is picked whole.
    const std::string name29 = kLong.substr(0, 29);
    // The name contains a hyphen, which cannot be typed in field 2. It passes because an offered
    // name skips the editor's character set and meets only the tests of check_output.
    Result r = vorel1("<F9>", {}, with_long_schema(name29));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("GENPIC.DM"), genpic(name29, name29));
}

TEST(Vorel1, ALongDiagramFileThatExistsIsRefused) {
    // The existence test sees a file whose name is longer than DOS's 8.3, in any case.
    const std::string name29 = kLong.substr(0, 29);
    std::string lower = name29 + ".jev";
    // tolower is defined only for EOF and values that fit an unsigned char, hence the inner cast.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The schema passes and current is already 2 when the existence test fails, so NEW goes to the
    // output field and the schema keeps its 29 characters.
    Result r = vorel1("<F9><snap refused><Space><C-BS><Del>NEW<F9>", {{lower, ""}},
                      with_long_schema(name29));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(screen_row(r.screen("refused"), 22).find("exists already"), std::string::npos);
    EXPECT_EQ(r.file("GENPIC.DM"), genpic(name29, "NEW"));
}

struct Move {
    // keys is the whole input of the run, up to the key that accepts the form. schema and output
    // are the names expected in GENPIC.DM.
    std::string name, keys, schema, output;
};

void PrintTo(const Move& c, std::ostream* os) {
    *os << c.name;
}

class Vorel1Moves : public ::testing::TestWithParam<Move> {};

TEST_P(Vorel1Moves, BetweenTheFields) {
    const Move& c = GetParam();
    Result r = vorel1(c.keys);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("GENPIC.DM"), genpic(c.schema, c.output));
}

// check_schema fills the output only while it is empty. In shift_tab the first Enter sets it to
// ORDERS, so the later change to STOCK leaves ORDERS in place and the file pairs the two names.
INSTANTIATE_TEST_SUITE_P(
    Keys, Vorel1Moves,
    ::testing::Values(
        // Back to field 1: a new schema keeps the output name already there.
        Move{"shift_tab", "<Enter><S-Tab><C-BS>STOCK<Enter><Enter>", "STOCK", "ORDERS"},
        // Down does nothing; Up does nothing on field 1 and goes back from field 2.
        Move{"up_and_down", "<Down><Up><Enter><Down><Up><C-BS>STOCK<Enter><Enter>", "STOCK",
             "ORDERS"},
        // Tab on field 2 accepts as Enter does.
        Move{"tab", "<Tab><Tab>", "ORDERS", "ORDERS"}),
    [](const auto& info) { return info.param.name; });

// ---- Cancelling -------------------------------------------------------------------

struct Cancel {
    // stored is the default schema expected after the run, with "(none)" when its record must be
    // gone.
    std::string name, keys, stored;
};

void PrintTo(const Cancel& c, std::ostream* os) {
    *os << c.name;
}

class Vorel1Cancels : public ::testing::TestWithParam<Cancel> {};

TEST_P(Vorel1Cancels, WritesNAndStillStoresTheField) {
    const Cancel& c = GetParam();
    Result r = vorel1(c.keys);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // A cancelled form leaves the single line N and no names, which is what makes the second phase
    // stop early.
    EXPECT_EQ(r.file("GENPIC.DM"), "N\r\n");
    EXPECT_EQ(qxpds(r), c.stored);
}

// The editor works directly on the schema text, so STOCK accepted with Enter outlives an Esc in
// field 2. In the last case Tab on the empty field brings a message, Space answers it and Esc
// cancels with the schema still empty, which removes the stored default.
INSTANTIATE_TEST_SUITE_P(
    Keys, Vorel1Cancels,
    ::testing::Values(Cancel{"field_one", "<Esc>", "ORDERS"},
                      Cancel{"field_two_after_a_new_schema", "<C-BS>STOCK<Enter><Esc>", "STOCK"},
                      // Esc in the editor gives back the text it started with.
                      Cancel{"typing_undone_by_esc", "<C-BS>STOCK<Esc>", "ORDERS"},
                      Cancel{"empty_field_deletes_the_default", "<C-BS><Tab><Space><Esc>",
                             "(none)"}),
    [](const auto& info) { return info.param.name; });

TEST(Vorel1, GenpicReplacesAnOldOne) {
    // The old file is longer than the new one, so the exact comparison also shows that none of its
    // lines are left behind.
    Result r = vorel1("<Esc>", {{"GENPIC.DM", "Y\r\nOLD\r\nOLD.JEV\r\nmore\r\n"}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.file("GENPIC.DM"), "N\r\n");
}

// ---- Help and the parameter line ----------------------------------------------------

TEST(Vorel1, F1ShowsHelpAndEscPutsTheFormBack) {
    // The first Esc leaves the help and the second cancels the form. F1 matches no later branch of
    // the loop, so the same field is edited again.
    Result r = vorel1("<snap form><F1><snap help><Esc><snap back><Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(screen_row(r.screen("help"), 0).find("Diagram schema: help"), std::string::npos);
    // The dumps are compared, not the screens, because a dump also carries the colours.
    EXPECT_EQ(r.dump("back"), r.dump("form"));
}

TEST(Vorel1, AMissingSecondWordIsFatal5001) {
    // Only the data folder is passed, without NOSLOT. The run must stop before the form, so Enter
    // is never used to accept and no GENPIC.DM appears.
    Result r = vorel1("<Enter>", {}, demo(), korv::test::data_dir().string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("Command line error."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("5001"), std::string::npos) << r.err;
    EXPECT_FALSE(r.has_file("GENPIC.DM"));
}

// ---- F2: the schema list (KAR) and the diagram files (KAV) --------------------------

TEST(Vorel1, F2InFieldOnePicksASchemaThroughKar) {
    // PDSNAMES in name order: LEDGER, ORDERS, STOCK.
    Result r = vorel1("<snap form><F2><snap list><Down><Down><Enter><snap picked><Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string list = r.screen("list");
    EXPECT_NE(screen_row(list, 9).find("║LEDGER "), std::string::npos) << list;
    EXPECT_NE(screen_row(list, 10).find("║ORDERS "), std::string::npos);
    EXPECT_NE(screen_row(list, 11).find("║STOCK "), std::string::npos);
    // The bar is a block of its own background, not brighter text on the list's.
    const std::string dump = r.dump("list");
    const auto background = [&dump](int row, int col) {
        return screen_row(dump, 26 + row).substr(static_cast<std::size_t>(2 * col), 1);
    };
    // The list was captured before the first Down, so the bar is still on LEDGER in row 9, though
    // ORDERS is the default.
    EXPECT_NE(background(9, 30), background(10, 30)) << dump;
    EXPECT_EQ(background(10, 30), background(8, 30)) << "the other entries as the frame";
    const std::string picked = r.screen("picked");
    EXPECT_EQ(field(picked, 1), "STOCK   ");
    EXPECT_EQ(field(picked, 2), "STOCK   ") << "the pick counts as Enter";
    for (int n = 8; n <= 20; ++n)
        EXPECT_EQ(screen_row(picked, n), screen_row(r.screen("form"), n))
            << "the list is gone, row " << n;
    EXPECT_EQ(r.file("GENPIC.DM"), genpic("STOCK", "STOCK"));
}

TEST(Vorel1, F2InFieldOneLeftWithEscKeepsTheField) {
    // With nothing picked the key stays F2, which neither checks nor moves, so two Enters are
    // still needed to accept the form.
    Result r = vorel1("<snap form><F2><Esc><snap back><Enter><Enter>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.dump("back"), r.dump("form"));
    EXPECT_EQ(r.file("GENPIC.DM"), genpic("ORDERS", "ORDERS"));
}

TEST(Vorel1, F2WithoutKarInTheDataFolderSaysSoAndReadsAsEsc) {
    korv::test::DataCopy data({"KAR"});
    // The Enter after the missing snapshot answers the message and does not reach the form. The
    // last two accept the two fields.
    Result r = vorel1("<snap form><F2><snap missing><Enter><snap back><Enter><Enter>", {}, demo(),
                      data.path() + " NOSLOT");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(korv::test::trimmed_row(r.screen("missing"), 22),
              "List program KAR not found in " + data.path() + " \u25C4\u2518");
    EXPECT_EQ(r.beeps().size(), 1u);
    EXPECT_EQ(r.dump("back"), r.dump("form"));
    EXPECT_EQ(r.file("GENPIC.DM"), genpic("ORDERS", "ORDERS"));
}

TEST(Vorel1, F2InFieldOnePicksALongSchemaWhole) {
    // The long name sorts first.
    Result r = vorel1("<F2><Enter><snap picked><C-BS><Del>LONG<Enter>", {}, with_long_schema());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(field(r.screen("picked"), 1), kLong.substr(0, 8));
    // The field covers columns 34 to 41, so the 38 cells from column 42 to the edge must be blank.
    EXPECT_EQ(screen_row(r.screen("picked"), 3).substr(42), std::string(38, ' '))
        << "the name stays inside its field";
    // The form shows 8 characters but keeps all 33. The pick also offers them as the output name,
    // which would be too long, so the test replaces it with LONG.
    EXPECT_EQ(r.file("GENPIC.DM"), genpic(kLong, "LONG"));
}

std::map<std::string, std::string> jev_files(int n) {
    std::map<std::string, std::string> files;
    for (int i = 1; i <= n; ++i) {
        char name[16];
        // Two digits keep the names in numeric order up to D99, and "D15.JEV" fits the buffer
        // easily.
        std::snprintf(name, sizeof name, "D%02d.JEV", i);
        files[name] = "";
    }
    // A file of another type, there to show that the list leaves it out.
    files["NOTES.TXT"] = "";
    return files;
}

struct Browse {
    std::string name, ender;
};

void PrintTo(const Browse& c, std::ostream* os) {
    *os << c.name;
}

class Vorel1Browses : public ::testing::TestWithParam<Browse> {};

TEST_P(Vorel1Browses, TheJevFilesOneKeyPerRunAndTheFormComesBack) {
    // The first Enter moves to field 2, since F2 opens the file list only there. Fifteen files are
    // more than one page: PgDn brings D05 to the top row, where D01 was.
    Result r = vorel1("<Enter><snap before><F2><snap list><PgDn><snap paged><Down><snap down>" +
                          GetParam().ender + "<snap after><Esc>",
                      jev_files(15));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string list = r.screen("list");
    EXPECT_NE(screen_row(list, 9).find("D01.JEV"), std::string::npos) << list;
    EXPECT_EQ(list.find("NOTES"), std::string::npos);
    EXPECT_NE(screen_row(r.screen("paged"), 9).find("D05.JEV"), std::string::npos)
        << "the position is kept from one run to the next";
    EXPECT_NE(r.dump("down"), r.dump("paged")) << "the bar moved";
    EXPECT_EQ(r.dump("after"), r.dump("before")) << "the screen under the list comes back";
    // Even Enter in the list only closes it. VO1_BROWSEJEV hands no name back to the form, so the
    // last Esc cancels from field 2.
    EXPECT_EQ(r.file("GENPIC.DM"), "N\r\n") << "nothing was picked";
}

INSTANTIATE_TEST_SUITE_P(EndKeys, Vorel1Browses,
                         ::testing::Values(Browse{"enter", "<Enter>"}, Browse{"esc", "<Esc>"},
                                           Browse{"f7", "<F7>"}),
                         [](const auto& info) { return info.param.name; });

// ---- From the menu: both phases -----------------------------------------------------

TEST(Vorel1FromTheMenu, A33CharacterSchemaIsDrawnThroughBothPhases) {
    // The 5 starts the first phase, Enter accepts the long default schema, and LONG replaces the
    // offered output, which would be refused at 33 characters. The last Esc leaves the menu.
    Result r = korv::test::run(RunSpec{.program = "korveldin",
                                       .keys = "5<Enter><C-BS><Del>LONG<Enter><snap back><Esc>",
                                       .dictionary = with_long_schema()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(screen_row(r.screen("back"), 19),
              "    Last run: vorel1, vorel2" + std::string(52, ' '));
    EXPECT_NE(screen_row(r.screen("back"), 21).find("Result slot 1: LONG"), std::string::npos);
    EXPECT_EQ(r.file("PICGEN.DM"), "LONG.JEV\r\n" + kLong + "\r\n2\r\n2\r\n1\r\n2\r\n");
    EXPECT_FALSE(r.has_file("GENPIC.DM")) << "vorel2 read and deleted it";
    // The stored default is the schema and not the shorter output name.
    EXPECT_EQ(qxpds(r), kLong);
}

} // namespace
