// kefu's actions reach the dictionary whole: killed at random while it moves a
// record between areas or stores the schema form, stopped by the fatal banner in
// the middle of a move, or kept waiting by another program that holds the
// dictionary, it leaves the dictionary as it was at its last wait for a key.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <regex>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "platform/dbm/dbm_schema.h"
#include "tests/driver/driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using korv::test::RunSpec;

std::string demo() {
    return korv::test::read_file(korv::test::source_dir() / "data" / "demo" / "dictionary.txt");
}

// The key scripts: the record CUSTOMER moved to and fro between two areas, or the
// schema form stored with a version and a user that belong together (V n mod 7, USER n).
std::string record_keys(int moves) {
    std::string k;
    for (int i = 0; i < moves; ++i)
        k += std::string("<C-BS>ORDERS<Enter><C-BS>CUSTOMER<Enter><Tab><Tab><Tab><Tab><Tab>") +
             "<C-BS>" + (i % 2 ? "CUST-AREA" : "ORDER-AREA") + "<F9>";
    return k + "<Esc>";
}
std::string schema_keys(int stores) {
    std::string k;
    for (int i = 0; i < stores; ++i)
        k += "<C-BS>ORDERS<Enter><C-BS>V" + std::to_string(i % 7) + "<Tab><C-BS>USER " +
             std::to_string(i) + "<F9>";
    return k + "<Esc>";
}

std::string value_of(const std::string& block, const std::string& item) {
    std::smatch m;
    std::regex re("\n  " + item + " \"([^\"]*)\"");
    return std::regex_search(block, m, re) ? m[1].str() : std::string();
}

// What is wrong with the dump after a run ("" when nothing): the record in other than
// exactly the one area its IDRAREA option names, or a schema store half kept.
std::string fault(const std::string& dump, bool record) {
    const auto blocks = korv::test::dump_blocks(dump);
    if (!record) {
        std::string ver, user;
        for (const std::string& b : blocks) {
            if (value_of(b, "PDXTYPE") == "IDSVER") ver = value_of(b, "PDXVALUE");
            if (value_of(b, "PDXTYPE") == "IDSUSER") user = value_of(b, "PDXVALUE");
        }
        if (user.rfind("USER ", 0) != 0) return "";
        const std::string want = "V" + std::to_string(std::stoi(user.substr(5)) % 7);
        return ver == want ? "" : "torn store: " + ver + " with " + user;
    }
    std::string cust;
    for (const std::string& b : blocks)
        if (b.rfind("record PDRECORD ", 0) == 0 && value_of(b, "PDRNAME") == "CUSTOMER") cust = b;
    if (cust.empty()) return "no record CUSTOMER";
    const std::string label = cust.substr(16, cust.find('\n') - 16);
    std::vector<std::string> areas;
    std::regex in_area("\n  in PDAREC (\\S+)");
    for (std::sregex_iterator i(cust.begin(), cust.end(), in_area), e; i != e; ++i)
        areas.push_back((*i)[1]);
    std::string option;
    for (const std::string& b : blocks)
        if (std::regex_search(b, std::regex("\n  in PDEXTENS " + label + "( |\n|$)")) &&
            value_of(b, "PDXTYPE") == "IDRAREA")
            option = value_of(b, "PDXVALUE");
    if (areas.size() != 1) return "CUSTOMER in " + std::to_string(areas.size()) + " areas";
    for (const std::string& b : blocks)
        if (b.rfind("record PDAREA " + areas[0] + "\n", 0) == 0)
            return value_of(b, "PDFNAME") == option ? "" : "area option " + option;
    return "no area " + areas[0];
}

// kefu started on its own, with the settings the driver gives a run.
pid_t start_kefu(const fs::path& dir, const std::string& params, const std::string& keys_file) {
    std::vector<std::string> env{"LANG=C.UTF-8",
                                 "PATH=/usr/bin:/bin",
                                 "HOME=" + dir.string(),
                                 "KORVELDIN_DICTIONARY=" + (dir / "dictionary.db").string(),
                                 "KORVELDIN_KEYS=" + keys_file,
                                 "KORVELDIN_TODAY=2026-01-15"};
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = (korv::test::bin_dir() / "kefu").string(), p = params;
    char* argv[] = {exe.data(), p.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

class KilledKefu : public ::testing::TestWithParam<bool> {};

TEST_P(KilledKefu, LeavesNoActionHalfDone) {
    const bool record = GetParam();
    korv::test::TempDir tmp;
    const fs::path base = tmp / "demo.db";
    std::string error;
    ASSERT_TRUE(korv::test::load_dictionary(demo(), base, error)) << error;
    const fs::path keys = tmp / "keys.txt";
    korv::test::write_file(keys, record ? record_keys(400) : schema_keys(400));
    const std::string params =
        korv::test::data_dir().string() + (record ? " 3 PDRECORD" : " 1 PDSCHEMA");
    std::mt19937 rnd(record ? 25 : 52);
    int kills = 0;
    for (int run = 0; run < 24; ++run) {
        const fs::path w = tmp / ("run" + std::to_string(run));
        fs::create_directories(w);
        fs::copy_file(base, w / "dictionary.db");
        pid_t pid = start_kefu(w, params, keys.string());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(3000, 120000)(rnd)));
        kills += kill(pid, SIGKILL) == 0;
        int st = 0;
        waitpid(pid, &st, 0);
        const std::string cmd = (korv::test::bin_dir() / "dictdump").string() + " --check '" +
                                (w / "dictionary.db").string() + "' > /dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "run " << run;
        EXPECT_EQ(fault(korv::test::dump_dictionary(w / "dictionary.db"), record), "")
            << "run " << run;
    }
    EXPECT_GE(kills, 12);
}

INSTANTIATE_TEST_SUITE_P(MovingARecordOrStoringTheSchema, KilledKefu, ::testing::Bool());

// A dictionary the test changes before the run, through SQLite itself.
void alter(const fs::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

TEST(StoppedKefu, TheFatalBannerInTheMiddleOfAMoveUndoesTheMove) {
    korv::test::TempDir tmp;
    const fs::path db = tmp / "dictionary.db";
    std::string error;
    ASSERT_TRUE(korv::test::load_dictionary(demo(), db, error)) << error;
    const std::string before = korv::test::dump_dictionary(db);
    ASSERT_EQ(fault(before, true), "");
    // The move takes the record out of its area, then fails to put it in the new one.
    const int area_set = static_cast<int>(*plat::dbm::find_set("PDAREC"));
    alter(db, "CREATE TRIGGER refuse BEFORE INSERT ON mem WHEN NEW.set_id = " +
                  std::to_string(area_set) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    RunSpec job;
    job.program = "kefu";
    job.params = korv::test::data_dir().string() + " 3 PDRECORD";
    job.keys = record_keys(1) + "<Enter>";
    job.env["KORVELDIN_DICTIONARY"] = db.string();
    const auto r = korv::test::run(job);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.out.find("Database code : 212"), std::string::npos) << r.out;
    // What the look-ups stored at the waits before F9 stays (the schema and record
    // defaults); of the move nothing.
    const std::string after = korv::test::dump_dictionary(db);
    EXPECT_EQ(fault(after, true), "");
    const auto change = korv::test::dump_changes(before, after);
    EXPECT_EQ(change.removed, "");
    for (const std::string& b : korv::test::dump_blocks(change.added))
        EXPECT_EQ(b.rfind("record SYSPARAM ", 0), 0u) << b;
}

// Another program's transaction keeps kefu's store waiting; after the wait the banner
// and the report say why (the wait is 30 s, so this test takes that long).
TEST(StoppedKefu, ADictionaryHeldByAnotherProgramSaysSo) {
    korv::test::TempDir tmp;
    const fs::path db = tmp / "dictionary.db";
    std::string error;
    ASSERT_TRUE(korv::test::load_dictionary(demo(), db, error)) << error;
    const std::string before = korv::test::dump_dictionary(db);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunSpec job;
    job.program = "kefu";
    job.params = korv::test::data_dir().string() + " 1 PDSCHEMA";
    job.keys = schema_keys(1) + "<Enter>";
    job.env["KORVELDIN_DICTIONARY"] = db.string();
    const auto started = std::chrono::steady_clock::now();
    const auto r = korv::test::run(job);
    const auto waited = std::chrono::steady_clock::now() - started;
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_GE(waited, std::chrono::seconds(30));
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::string cause = "The dictionary is in use by another program";
    EXPECT_NE(r.out.find("Description   : " + cause), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind(cause + "\n", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("? Error: KORVELDIN error"), std::string::npos) << r.err;
    EXPECT_TRUE(korv::test::same_text(before, korv::test::dump_dictionary(db)));
}

} // namespace
