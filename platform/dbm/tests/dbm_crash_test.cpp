// Crash safety and the full dictionary: a child killed with SIGKILL in the
// middle of a run of changes leaves every change whose operation returned, and
// sound sets; a program that groups its changes between key polls leaves each
// group whole or absent; the 65,536th record answers 17 and stores nothing.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/bios/bios.h"
#include "platform/dbm/dbm_check.h"
#include "platform/dbm/dbm_engine.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/layout.h"
#include "platform/dbm/tests/dbm_testing.h"
#include "platform/machine/machine.h"

namespace {

using namespace dbmtest;
using namespace plat::dbm;
namespace L = plat::dbm::layout;

// Tests that finished changes outlive a killed process and that a full dictionary refuses new
// records cleanly. A forked child changes a dictionary in endless rounds and writes a line to a
// pipe after each change that returned. The parent kills it, reads what is left in the pipe,
// reopens the file and compares. Since the child works strictly in order, the file must hold all
// acknowledged changes and at most one more. The second test fills the dictionary through the
// loader and then through the engine.
Bytes sysparam(const std::string& key, const std::string& val) {
    return cat({T(L::kSysKeyLen, key), T(L::kTextLine, val)});
}

// A 5-character default key per change: K and four base-36 digits.
std::string key_of(int i) {
    std::string k = "K0000";
    // Fills the digits from the right: 35 gives K000Z and 36 gives K0010. Keys repeat only after
    // 36^4 = 1,679,616 changes.
    for (int pos = 4; pos >= 1; --pos, i /= 36)
        k[pos] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 36];
    return k;
}

// The schema's first record takes these names in turn and stays the first.
std::string renamed(int i) {
    // 0 gives AB-0 and 1 gives AA-1, so each rename changes the sort key.
    return (i % 2 ? "AA-" : "AB-") + std::to_string(i);
}

// The child: changes of three kinds, one acknowledgement line per operation
// that returned 0. It runs until it is killed.
[[noreturn]] void child(const std::string& db, int ack) {
    std::string error;
    auto e = Engine::open(db, error);
    if (!e) _exit(2);
    auto say = [&](const std::string& line) {
        std::string l = line + "\n";
        if (write(ack, l.data(), l.size()) != static_cast<ssize_t>(l.size())) _exit(3);
    };
    Bytes customer = T(L::kPdName, "CUSTOMER"), sales = T(L::kPdName, "SALES");
    for (int i = 0;; ++i) {
        // A new default (CO_SETDEFAULT).
        if (dml(*e).FINDBYSORTKEY("V0300", T(5, key_of(i))) != status::kNone) _exit(4);
        if (dml(*e).CREATERECORD("SYSPARAM", sysparam(key_of(i), "v")) != 0) _exit(5);
        say("create " + std::to_string(i));
        // A counter overwritten in place.
        if (dml(*e).FINDBYSORTKEY("V0300", T(5, "QXPDS")) != 0) _exit(6);
        if (dml(*e).PUTCURRENTITEM("SYSVAL", T(65, std::to_string(i))) != 0) _exit(7);
        say("put " + std::to_string(i));
        // A description line appended (CTX_SAVE), and a rename that re-sorts.
        if (dml(*e).FINDBYSORTKEY("PDSNAMES", sales) != 0 ||
            dml(*e).FIRSTUNDERMEMBER("PDRECS,PDSNAMES") != 0 ||
            dml(*e).FINDBYSORTKEY("PDRECS", customer) != 0 ||
            dml(*e).FIRSTUNDERMEMBER("DESCRIPS,PDRECS") != 0 ||
            dml(*e).FINDLASTMEMBER("DESCRIPS") != 0)
            _exit(8);
        if (dml(*e).CREATERECORD("DESCLINE", T(65, "line " + std::to_string(i))) != 0) _exit(9);
        if (dml(*e).INSERTMEMBER("DESCRIPS") != 0) _exit(10);
        say("line " + std::to_string(i));
        if (dml(*e).FINDFIRSTMEMBER("PDRECS") != 0) _exit(11);
        std::string name = renamed(i);
        if (dml(*e).PUTMEMBERITEM("PDRNAME,PDRECS", T(33, name)) != 0) _exit(12);
        say("rename " + std::to_string(i));
    }
}

// The description lines of record CUSTOMER of schema SALES.
void customer_descriptions(Engine& e, std::uint32_t& n) {
    ASSERT_EQ(dml(e).FINDBYSORTKEY("PDSNAMES", T(33, "SALES")), 0);
    ASSERT_EQ(dml(e).FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), 0);
    ASSERT_EQ(dml(e).FINDBYSORTKEY("PDRECS", T(33, "CUSTOMER")), 0);
    ASSERT_EQ(dml(e).FIRSTUNDERMEMBER("DESCRIPS,PDRECS"), 0);
    ASSERT_EQ(dml(e).COUNTMEMBERS("DESCRIPS", n), 0);
}

// Starts body(db, ack) in a child, lets it acknowledge lines changes (one line
// each), waits delay_us more and kills it; acks gets all it acknowledged.
void kill_after(void (*body)(const std::string&, int), const fs::path& db, int lines, int delay_us,
                std::string& acks) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        body(db.string(), fds[1]);
    }
    close(fds[1]);
    char buf[4096];
    while (std::count(acks.begin(), acks.end(), '\n') < lines) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        ASSERT_GT(n, 0) << "the child stopped: " << acks;
        acks.append(buf, static_cast<std::size_t>(n));
    }
    if (delay_us > 0) usleep(static_cast<useconds_t>(delay_us));
    kill(pid, SIGKILL);
    int wst = 0;
    waitpid(pid, &wst, 0);
    ASSERT_TRUE(WIFSIGNALED(wst));
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        acks.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
}

// The parameter is the number of acknowledged changes to wait for before the kill.
class Crash : public ::testing::TestWithParam<int> {};

TEST_P(Crash, ReturnedChangesSurviveSigkill) {
    TempDir dir;
    fs::path db = dir / "d.db";
    make_dictionary(db, fixture("fixture_small.txt"));
    // Kill after the child has acknowledged GetParam() changes.
    std::string acks;
    ASSERT_NO_FATAL_FAILURE(kill_after(child, db, GetParam(), 0, acks));

    int creates = -1, puts = -1, desc_lines = -1, renames = -1;
    std::istringstream in(acks);
    std::string kind;
    int i;
    while (in >> kind >> i) {
        if (kind == "create") creates = i;
        if (kind == "put") puts = i;
        if (kind == "line") desc_lines = i;
        if (kind == "rename") renames = i;
    }
    std::string error;
    auto e = Engine::open(db.string(), error);
    ASSERT_TRUE(e) << error;
    for (int k = 0; k <= creates; ++k)
        ASSERT_EQ(dml(*e).FINDBYSORTKEY("V0300", T(5, key_of(k))), 0) << key_of(k);
    ASSERT_EQ(dml(*e).FINDBYSORTKEY("V0300", T(5, "QXPDS")), 0);
    std::uint8_t v[66];
    ASSERT_EQ(dml(*e).GETCURRENTITEM("SYSVAL", v), 0);
    int counter = text_of(v) == "SALES" ? -1 : std::stoi(text_of(v));
    EXPECT_TRUE(counter == puts || counter == puts + 1) << counter << " after put " << puts;
    std::uint32_t n = 0;
    ASSERT_NO_FATAL_FAILURE(customer_descriptions(*e, n));
    EXPECT_GE(static_cast<int>(n), 2 + desc_lines + 1);
    EXPECT_LE(static_cast<int>(n), 2 + desc_lines + 2);
    if (renames >= 0) {
        std::string name = renamed(renames);
        bool found = dml(*e).FINDBYSORTKEY("PDRECS", T(33, name)) == 0 ||
                     dml(*e).FINDBYSORTKEY("PDRECS", T(33, renamed(renames + 1))) == 0;
        EXPECT_TRUE(found) << name;
    }
    CheckReport rep = check_dictionary(e->store());
    for (const auto& p : rep.problems)
        ADD_FAILURE() << p;
    // The dump tool's walk agrees.
    std::string cmd =
        std::string(KORVELDIN_BIN_DIR) + "/dictdump --check '" + db.string() + "' > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// A round gives four lines, so 1 is the first create, 57 is 14 rounds and a create, and 400 is 100
// whole rounds.
INSTANTIATE_TEST_SUITE_P(AfterSomeChanges, Crash, ::testing::Values(1, 57, 400));

// The child as a program on the DOS machine: each action is three changes (a new
// default, a description line, the counter QXPDS := the action's number), then a
// keyboard poll, after which the action is acknowledged. It runs until it is killed.
[[noreturn]] void program_child(const std::string& db, int ack) {
    plat::machine::attach();
    std::string error;
    if (!open_run_unit(db, error)) _exit(2);
    for (int i = 0;; ++i) {
        if (DML_FINDBYSORTKEY("V0300", T(5, key_of(i))) != status::kNone ||
            DML_CREATERECORD("SYSPARAM", sysparam(key_of(i), "v")) != 0)
            _exit(4);
        if (DML_FINDBYSORTKEY("PDSNAMES", T(33, "SALES")) != 0 ||
            DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES") != 0 ||
            DML_FINDBYSORTKEY("PDRECS", T(33, "CUSTOMER")) != 0 ||
            DML_FIRSTUNDERMEMBER("DESCRIPS,PDRECS") != 0 || DML_FINDLASTMEMBER("DESCRIPS") != 0 ||
            DML_CREATERECORD("DESCLINE", T(65, "line " + std::to_string(i))) != 0 ||
            DML_INSERTMEMBER("DESCRIPS") != 0)
            _exit(5);
        if (DML_FINDBYSORTKEY("V0300", T(5, "QXPDS")) != 0 ||
            DML_PUTCURRENTITEM("SYSVAL", T(65, std::to_string(i))) != 0)
            _exit(6);
        plat::bios::Regs r;
        r.ax = 0x0100;
        plat::bios::intr(0x16, r);
        const std::string line = std::to_string(i) + "\n";
        if (write(ack, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(7);
    }
}

// Killed at random, the program leaves every action acknowledged at a key poll, and
// the action it was in the middle of wholly or not at all.
TEST(CrashInAGroup, KilledAtRandomEachActionIsWholeOrAbsent) {
    std::mt19937 rnd(2025);
    for (int run = 0; run < 12; ++run) {
        TempDir dir;
        fs::path db = dir / "d.db";
        make_dictionary(db, fixture("fixture_small.txt"));
        // Let some actions pass, then kill at a random moment inside the next ones.
        const int wanted = std::uniform_int_distribution<int>(0, 60)(rnd);
        const int delay = std::uniform_int_distribution<int>(0, 3000)(rnd);
        std::string acks;
        ASSERT_NO_FATAL_FAILURE(kill_after(program_child, db, wanted, delay, acks));
        int acked = -1;
        std::istringstream in(acks);
        for (int i; in >> i;)
            acked = i;

        std::string error;
        auto e = Engine::open(db.string(), error);
        ASSERT_TRUE(e) << error;
        ASSERT_EQ(dml(*e).FINDBYSORTKEY("V0300", T(5, "QXPDS")), 0);
        std::uint8_t v[66];
        ASSERT_EQ(dml(*e).GETCURRENTITEM("SYSVAL", v), 0);
        const int last = text_of(v) == "SALES" ? -1 : std::stoi(text_of(v));
        EXPECT_GE(last, acked) << "an acknowledged action is missing";
        EXPECT_LE(last, acked + 1);
        // Actions 0 to last are there whole, the next one not at all.
        for (int k = 0; k <= last + 1; ++k)
            EXPECT_EQ(dml(*e).FINDBYSORTKEY("V0300", T(5, key_of(k))), k <= last ? 0 : 255)
                << "run " << run << ", default of action " << k << " after " << last;
        std::uint32_t n = 0;
        ASSERT_NO_FATAL_FAILURE(customer_descriptions(*e, n));
        EXPECT_EQ(static_cast<int>(n), 2 + last + 1) << "run " << run;
        for (const auto& p : check_dictionary(e->store()).problems)
            ADD_FAILURE() << p;
    }
}

TEST(Full, TheLastKeyGivesSeventeenAndNothingIsStored) {
    TempDir dir;
    fs::path db = dir / "d.db";
    std::string text = "dictionary 1\nrecord SYSPARAM\n  SYSKEY \"A\"\n  in V0300\n";
    text.reserve(65535 * 30);
    for (int i = 2; i <= 65534; ++i)
        text += "record DESCLINE\n";
    make_dictionary(db, text);
    std::string error;
    auto e = Engine::open(db.string(), error);
    ASSERT_TRUE(e) << error;
    ASSERT_EQ(e->store().record_count(), 65534u);
    ASSERT_EQ(dml(*e).CREATERECORD("DESCLINE", T(65, "65535th")), 0);
    DBKEY last = 0;
    ASSERT_EQ(dml(*e).GETCURRENTDBKEY(last), 0);
    EXPECT_EQ(last, 65535);
    EXPECT_EQ(dml(*e).CREATERECORD("DESCLINE", T(65, "one too many")), status::kFull);
    EXPECT_EQ(dml(*e).CREATERECORD("SYSPARAM", sysparam("B", "x")), status::kFull);
    EXPECT_EQ(e->store().record_count(), 65535u);
    std::uint32_t n = 0;
    ASSERT_EQ(dml(*e).COUNTMEMBERS("V0300", n), 0);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(dml(*e).GETCURRENTDBKEY(last), 0);
    EXPECT_EQ(last, 65535); // the refused create moved no currency
    // A freed key is used again.
    ASSERT_EQ(dml(*e).FINDBYDBKEY(1000), 0);
    ASSERT_EQ(dml(*e).DELETECURRENT(), 0);
    ASSERT_EQ(dml(*e).CREATERECORD("SYSPARAM", sysparam("B", "x")), 0);
    ASSERT_EQ(dml(*e).GETCURRENTDBKEY(last), 0);
    EXPECT_EQ(last, 1000);
    ASSERT_EQ(dml(*e).COUNTMEMBERS("V0300", n), 0);
    EXPECT_EQ(n, 2u);
}

} // namespace
