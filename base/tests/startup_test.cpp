// The first-generation start-up as a user meets it: base_startup_demo run headless
// on the compiled data directory and the demo dictionary, with library files missing.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using korv::test::DataCopy;
using korv::test::Result;
using korv::test::RunSpec;

// Runs the demo program as a separate headless process and judges it from outside, by exit code,
// output, screen dumps, beeps and the dictionary it leaves behind. demo() builds the run from a
// data directory and a key script, and stored_options() reads the options back out of the
// dictionary afterwards. The failure tests use a copy of the data directory that lacks one or more
// named files, so the shared data stays untouched.
constexpr const char* kDemo = "data/demo/dictionary.txt";

Result demo(const std::string& datadir, const std::string& keys, bool dictionary = true) {
    RunSpec r;
    r.program = "base_startup_demo";
    r.params = datadir;
    r.keys = keys;
    if (dictionary) r.dictionary_file = kDemo;
    return korv::test::run(r);
}

// Finds the DGLOB record in the dump and returns the quoted value after it, or an empty string if
// there is no such record. The search for the value starts at the key, so a SYSVAL of an earlier
// record is not picked up. The prefix up to the opening quote is 8 characters long, hence v + 8.
std::string stored_options(const Result& r) {
    const std::string dump = korv::test::dump_dictionary(r.dictionary());
    const std::size_t at = dump.find("SYSKEY \"DGLOB\"");
    if (at == std::string::npos) return "";
    const std::size_t v = dump.find("SYSVAL \"", at);
    return dump.substr(v + 8, dump.find('"', v + 8) - v - 8);
}

TEST(Startup, RunsAndEndsNormally) {
    const Result r = demo(korv::test::data_dir().string(), "<snap ready><Enter>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.screen("ready").find("KORVELDIN start-up demo"), std::string::npos);
    // The colours of PARAMS.DAT: attribute 10 is 23 (grey on blue, 17h).
    EXPECT_EQ(r.dump("ready").substr(r.dump("ready").find("\n\n") + 2, 2), "17");
    EXPECT_EQ(stored_options(r), "000011");
}

TEST(Startup, F1ShowsTheHelpFrameAndTheGeneralTopic) {
    const Result r = demo(korv::test::data_dir().string(),
                          "<snap before><F1><snap help><Space><snap page2><Esc><snap back><Enter>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string help = r.screen("help");
    EXPECT_NE(help.find("Help on this screen"), std::string::npos) << help;
    EXPECT_NE(help.find("═ Help ═"), std::string::npos);
    EXPECT_NE(help.find("Esc or End: leave help"), std::string::npos);
    EXPECT_NE(r.screen("page2").find("Keys that work on every screen"), std::string::npos);
    // The full dumps are compared, attributes included, so help must restore colours as well as
    // text.
    EXPECT_TRUE(korv::test::same_text(r.dump("before"), r.dump("back")));
}

TEST(Startup, AltF6TogglesAnOptionInTheDictionary) {
    const Result r =
        demo(korv::test::data_dir().string(), "<Alt-F6><snap panel>4<snap on><Esc><Enter>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.screen("panel").find("Options"), std::string::npos) << r.screen("panel");
    // Start-up leaves 000011 and the key 4 flips the fourth flag. The value is read after the
    // process has ended, so it must have reached the dictionary.
    EXPECT_EQ(stored_options(r), "000111");
}

TEST(Startup, AltF5SwitchesThePromptSet) {
    const Result r = demo(korv::test::data_dir().string(), "<Alt-F5><Enter>");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Alt-F5 flips only the sixth flag, which turns 000011 into 000010.
    EXPECT_EQ(stored_options(r), "000010");
}

TEST(Startup, MissingMessageFileEndsWithMessage14) {
    DataCopy data({"MSFILE.DM"});
    const Result r = demo(data.path(), "");
    EXPECT_EQ(r.exit_code, 1);
    // "A" and the 44 characters of ERFILE message 14 (record 14 of 46 bytes).
    const std::string erfile = korv::test::read_file(korv::test::data_dir() / "ERFILE.DM");
    // Message 14 ends at byte 14 * 46 = 644. Checking the size first keeps the substr at offset
    // 598 from throwing or returning a shortened text.
    ASSERT_GE(erfile.size(), 14u * 46);
    const std::string text = erfile.substr(13 * 46, 44);
    EXPECT_NE(text.find("MSFILE.DM"), std::string::npos) << text;
    EXPECT_EQ(r.err, "? Error: A" + text + "  Error Code3000, Status 1\n");
    // The one beep is the message's own bell, as no key was pressed that could be refused.
    EXPECT_EQ(r.beeps().size(), 1u);
}

TEST(Startup, MissingParameterFileShowsTheFatalBanner) {
    DataCopy data({"PARAMS.DAT"});
    const Result r = demo(data.path(), "x<snap banner><Enter>");
    EXPECT_EQ(r.exit_code, 1);
    // The banner below shows 6001, and the report adds 3000 to it, giving 9001.
    EXPECT_EQ(r.err, "? Error: KORVELDIN Error    Error Code9001, Status 0\n");
    const std::string banner = "*****     A00  KORVELDIN FATAL ERROR      *****";
    // The banner is expected twice: in the program's output as plain lines ending in CR LF, and on
    // the screen, where the Enter symbol appears as Unicode characters.
    EXPECT_NE(r.out.find(banner), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Error code    : 6001\r\nDatabase code : 0\r\nDescription   : System "
                         "parameter file missing\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\r\n\r\n\r\n"), std::string::npos);
    const std::string screen = r.screen("banner");
    EXPECT_NE(screen.find(banner), std::string::npos) << screen;
    EXPECT_NE(screen.find("◄┘ to continue"), std::string::npos) << screen;
    EXPECT_EQ(r.beeps().size(), 1u) << "x is refused";
}

// The text for this failure cannot come from the missing file, so only the report's opening and
// the file name are checked. No key is scripted because the program ends without waiting.
TEST(Startup, MissingErrorFileEndsThroughTheErrorExit) {
    DataCopy data({"ERFILE.DM"});
    const Result r = demo(data.path(), "");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("? Error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ERFILE.DM"), std::string::npos) << r.err;
}

TEST(Startup, MissingHelpFilesOnlyBeepAtF1) {
    // Either file alone is enough to disable help, but neither stops start-up. The screen after F1
    // must still be the program's.
    for (const char* missing : {"HPFILE.DM", "HELP.DM"}) {
        DataCopy data({missing});
        const Result r = demo(data.path(), "<F1><snap after><Enter>");
        EXPECT_EQ(r.exit_code, 0) << missing << r.err;
        EXPECT_EQ(r.beeps().size(), 1u) << missing;
        EXPECT_NE(r.screen("after").find("KORVELDIN start-up demo"), std::string::npos) << missing;
    }
}

TEST(Startup, MissingDictionaryIsFatal3005) {
    // Without a dictionary the program stops with database status 60 under code 5, reported as
    // 3005. Enter answers the banner.
    const Result r = demo(korv::test::data_dir().string(), "<Enter>", false);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "? Error: KORVELDIN Error    Error Code3005, Status 60\n");
    EXPECT_NE(r.out.find("Unexpected database status code"), std::string::npos);
}

TEST(Startup, TheParameterLineIsAskedForWhenEmpty) {
    RunSpec run;
    run.program = "base_startup_demo";
    run.dictionary_file = kDemo;
    // The parameter line is left empty, so the directory is typed at the PROG_TAIL prompt. The
    // first Enter ends that entry and the second ends the demo.
    run.keys = korv::test::data_dir().string() + "<Enter><snap ready><Enter>";
    const Result r = korv::test::run(run);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("PROG_TAIL: "), std::string::npos) << r.out;
    EXPECT_NE(r.screen("ready").find("KORVELDIN start-up demo"), std::string::npos);
}

} // namespace
