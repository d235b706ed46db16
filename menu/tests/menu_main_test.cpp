// The README's main command, scripts/main.sh, run headless on a clean copy: a
// folder with the script, the demo's sources and the build's bin, data and demo
// folders, a fresh home without a dictionary, and a key script that uses every
// available task and leaves. Checked: the dictionary put in place, the work folder
// prepared, and the files each task wrote there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

using korv::test::trimmed_row;

namespace fs = std::filesystem;
using korv::test::Result;
using korv::test::RunSpec;
using korv::test::TempDir;

bool built(const std::string& program) {
    return fs::exists(korv::test::bin_dir() / program);
}

std::string first_line(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// The copy: scripts/main.sh, data/demo/, and build/ with the build's own folders.
class Checkout {
  public:
    explicit Checkout(bool with_build = true) {
        const fs::path src = korv::test::source_dir();
        fs::create_directories(root() / "scripts");
        fs::copy_file(src / "scripts" / "main.sh", root() / "scripts" / "main.sh");
        fs::create_directories(root() / "data" / "demo");
        fs::copy(src / "data" / "demo", root() / "data" / "demo", fs::copy_options::recursive);
        fs::create_directories(root() / "build");
        if (!with_build) return;
        const fs::path build = korv::test::bin_dir().parent_path();
        for (const char* f : {"bin", "data", "demo"})
            fs::create_directory_symlink(build / f, root() / "build" / f);
    }
    fs::path root() const { return dir_.path() / "korveldin"; }
    fs::path work() const { return root() / "build" / "work"; }

    // main.sh with the driver's home and settings; the dictionary and the printer
    // are left to their defaults.
    Result run(const std::string& keys, std::map<std::string, std::string> files = {}) const {
        return korv::test::run(RunSpec{
            .program = "/bin/bash",
            .args = {(root() / "scripts" / "main.sh").string()},
            .keys = keys,
            .files = files,
            .env = {{"KORVELDIN_DICTIONARY", ""}, {"KORVELDIN_PRINTER", ""}, {"XDG_DATA_HOME", ""}},
        });
    }

  private:
    TempDir dir_;
};

fs::path installed_dictionary(const Result& r) {
    return r.dir / ".local" / "share" / "korveldin" / "dictionary.db";
}

TEST(MainCommand, UsesEveryAvailableTaskOnTheDemo) {
    Checkout co;
    // One pass over the tasks, in the order of the menu; each snaps the menu after it.
    std::string keys;
    std::vector<std::string> ran;
    if (built("qantor")) {
        keys += "1ORDERS<Enter>ORDERS.LDS<Enter><snap lds>";
        ran.push_back("lds");
    }
    if (built("VELSAK")) {
        keys += "2<Enter>R<Enter><End><snap report>";
        ran.push_back("report");
    }
    if (built("brontel")) {
        keys += "4<Enter>ORDERS<Enter><Enter>N<Enter><snap schema>";
        ran.push_back("schema");
    }
    if (built("vorel1") && built("vorel2")) {
        keys += "5<Enter><Enter><snap draw>";
        ran.push_back("draw");
    }
    Result r = co.run(keys + "<Esc>");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

    // The dictionary in its default place, a copy of the demo's.
    ASSERT_TRUE(fs::exists(installed_dictionary(r))) << r.out;
    EXPECT_NE(korv::test::dump_dictionary(installed_dictionary(r)).find("LDNAME \"ORDERS\""),
              std::string::npos);
    // The work folder: the demo's diagram file, and the printer definitions naming
    // the folders of their codes.
    const fs::path work = co.work();
    EXPECT_TRUE(fs::exists(work / "ORDERS.LDS"));
    EXPECT_EQ(first_line(korv::test::read_file(work / "KV.PTR")), korv::test::data_dir().string());
    EXPECT_EQ(first_line(korv::test::read_file(work / "TXT.PTR")),
              (korv::test::data_dir() / "PLAIN").string());

    for (const std::string& task : ran) {
        const std::string screen = r.screen(task);
        EXPECT_EQ(trimmed_row(screen, 20), "    Ended normally.") << task << "\n" << screen;
        EXPECT_EQ(trimmed_row(screen, 17), "    Work folder: " + fs::canonical(work).string())
            << task;
    }
    if (built("qantor")) {
        EXPECT_FALSE(fs::exists(work / "ENTPIC.DM"));
        EXPECT_TRUE(korv::test::same_text(
            korv::test::read_file(korv::test::source_dir() / "data" / "demo" / "ORDERS.LDS"),
            korv::test::read_file(work / "ORDERS.LDS")));
    }
    if (built("VELSAK")) {
        EXPECT_NE(korv::test::read_file(work / "PRN.TXT").find("CATALOGUE"), std::string::npos);
    }
    if (built("brontel")) {
        EXPECT_FALSE(korv::test::read_file(work / "ORDERS.CSF").empty());
    }
    if (built("vorel1") && built("vorel2")) {
        EXPECT_EQ(first_line(korv::test::read_file(work / "PICGEN.DM")), "ORDERS.JEV");
        EXPECT_FALSE(korv::test::read_file(work / "ENTFILE.DM").empty());
    }
}

TEST(MainCommand, KeepsADictionaryThatIsThereAndTheWorkFilesOfTheUser) {
    Checkout co;
    const std::string fixture =
        korv::test::read_file(korv::test::source_dir() / "menu/tests/fixtures/menu.txt");
    TempDir t;
    std::string error;
    ASSERT_TRUE(korv::test::load_dictionary(fixture, t.path() / "own.db", error)) << error;
    const std::string before = korv::test::dump_dictionary(t.path() / "own.db");
    // A diagram file of the user's own in the work folder.
    fs::create_directories(co.work());
    korv::test::write_file(co.work() / "ORDERS.LDS", "mine\r\n");

    Result r = co.run("<Esc>", {{".local/share/korveldin/dictionary.db",
                                 korv::test::read_file(t.path() / "own.db")}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(
        korv::test::same_text(before, korv::test::dump_dictionary(installed_dictionary(r))));
    EXPECT_EQ(korv::test::read_file(co.work() / "ORDERS.LDS"), "mine\r\n");
}

TEST(MainCommand, WithoutABuildItSaysWhatToRun) {
    Checkout co(false);
    Result r = co.run("<Esc>");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("scripts/setup.sh"), std::string::npos) << r.err;
}

} // namespace
