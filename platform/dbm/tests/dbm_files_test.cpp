// Dictionary files: files that are not dictionaries are refused unchanged, the
// loader never replaces a file unasked, the tools as a user runs them, the
// integrity walk finds damage, and the operation trace.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dbm/dbm_check.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_trace.h"
#include "platform/dbm/layout.h"
#include "platform/dbm/tests/dbm_testing.h"

namespace {

using namespace dbmtest;
using namespace plat::dbm;

// Changes the file through a connection of its own, outside Store, so a test can put a dictionary
// into a state the DML calls are not asked to make. The text may hold several statements parted by
// semicolons; sqlite3_exec runs them in turn and stops at the first error.
void sql(const fs::path& db, const std::string& statement) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(h, statement.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
        << (msg ? msg : "");
    // SQLite allocates the message, so it is given back here; sqlite3_free takes null, which is
    // what msg still is after a success.
    sqlite3_free(msg);
    sqlite3_close(h);
}

// Runs a program of bin/ and returns its exit status; output in out.
int run(const std::vector<std::string>& argv, std::string& out) {
    std::string cmd;
    // Single quotes keep a path with blanks one argument for the shell. A word must therefore not
    // hold a single quote itself.
    for (const std::string& a : argv)
        cmd += "'" + a + "' ";
    // Error output joins standard output, so a test finds messages and results in the one text.
    cmd += "2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    out.clear();
    char buf[4096];
    std::size_t n;
    // The pipe is read to its end before pclose. A program with more output than the pipe holds
    // would otherwise wait for a reader.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int st = pclose(p);
    // -1 stands for a shell that did not exit normally, as it does for a failed popen, so neither
    // can pass for an expected 0 or 1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string bin(const char* tool) {
    return std::string(KORVELDIN_BIN_DIR) + "/" + tool;
}

// One row of the refusal table. make gets a path in a fresh directory where nothing exists yet,
// and expect must appear both in the error of Store::open and in the output of dictdump.
struct BadFile {
    const char* title;
    const char* expect; // part of the error
    void (*make)(const fs::path& p);
};

void make_sound(const fs::path& p) {
    make_dictionary(p, fixture("fixture_small.txt"));
}

// The wording differs by how far the opening gets. SQLite takes an empty file for an empty
// database, so that row is expected to fail as a database of the wrong kind, while 3000 letters
// are no database at all.
const BadFile kBadFiles[] = {
    {"missing", "no dictionary file", [](const fs::path&) {}},
    {"empty", "not a KORVELDIN dictionary", [](const fs::path& p) { write_file(p, ""); }},
    {"text", "not a dictionary", [](const fs::path& p) { write_file(p, std::string(3000, 'x')); }},
    {"another program's database", "not a KORVELDIN dictionary",
     [](const fs::path& p) { sql(p, "CREATE TABLE t(a); INSERT INTO t VALUES(1);"); }},
    {"another format version", "format version 7",
     [](const fs::path& p) {
         // Starts from a sound dictionary and changes one fact, so the refusal can rest on nothing
         // but the version number.
         make_sound(p);
         sql(p, "PRAGMA user_version=7");
     }},
    {"another schema", "another dictionary schema",
     [](const fs::path& p) {
         make_sound(p);
         sql(p, "UPDATE meta SET v='0123456789abcdef' WHERE k='schema'");
     }},
    {"no format facts", "damaged",
     [](const fs::path& p) {
         make_sound(p);
         sql(p, "DROP TABLE meta");
     }},
    {"cut short", "not a dictionary",
     [](const fs::path& p) {
         // The whole dictionary is built under a sibling name and only its first 2000 bytes are
         // written to p, so p itself is never the file being built.
         fs::path whole = p;
         whole += ".whole";
         make_sound(whole);
         std::string bytes = read_file(whole);
         write_file(p, bytes.substr(0, 2000));
     }},
};

TEST(BadFiles, RefusedUnchanged) {
    for (const BadFile& b : kBadFiles) {
        SCOPED_TRACE(b.title);
        TempDir dir;
        fs::path p = dir / "dict.db";
        b.make(p);
        // For the "missing" row this is false, and the later comparison then shows that a refused
        // opening did not create the file.
        bool existed = fs::exists(p);
        std::string before = existed ? read_file(p) : "";
        std::string error;
        EXPECT_FALSE(Store::open(p.string(), Store::Mode::ReadWrite, error));
        EXPECT_NE(error.find(b.expect), std::string::npos) << error;
        // The same file is tried through the run unit, which must stay null after the failure and
        // not point at a half-opened dictionary.
        EXPECT_FALSE(open_run_unit(p.string(), error));
        EXPECT_EQ(run_unit(), nullptr);
        EXPECT_EQ(fs::exists(p), existed);
        if (existed) {
            EXPECT_EQ(read_file(p), before);
        }
        std::string out;
        EXPECT_EQ(run({bin("dictdump"), p.string()}, out), 1) << out;
        EXPECT_NE(out.find(b.expect), std::string::npos) << out;
    }
}

TEST(Tools, LoadDumpAndCheckAsAUserRunsThem) {
    TempDir dir;
    fs::path text = dir / "fixture.txt", db = dir / "d.db";
    write_file(text, fixture("fixture_small.txt"));
    std::string out;
    ASSERT_EQ(run({bin("dictload"), text.string(), db.string()}, out), 0) << out;
    ASSERT_EQ(run({bin("dictdump"), db.string()}, out), 0);
    EXPECT_EQ(out, dump_of(db));
    // With a second file name the dump goes to that file instead of standard output; both ways
    // must give the same text.
    ASSERT_EQ(run({bin("dictdump"), db.string(), (dir / "dump.txt").string()}, out), 0);
    EXPECT_EQ(read_file(dir / "dump.txt"), dump_of(db));
    ASSERT_EQ(run({bin("dictdump"), "--check", db.string()}, out), 0) << out;
    EXPECT_NE(out.find("sound"), std::string::npos) << out;

    // An existing file is replaced only when asked, and then whole.
    std::string before = read_file(db);
    write_file(text, "dictionary 1\nrecord LDSDIAG\n  LDNAME \"ONLY\"\n  in LDSDIAGS\n");
    EXPECT_EQ(run({bin("dictload"), text.string(), db.string()}, out), 1);
    EXPECT_NE(out.find("exists"), std::string::npos) << out;
    // Compared byte for byte and not by dump, so even a change that leaves the contents equal
    // would show.
    EXPECT_EQ(read_file(db), before);
    ASSERT_EQ(run({bin("dictload"), "--replace", text.string(), db.string()}, out), 0) << out;
    // The whole dump is compared, so a record left over from the small fixture would fail here.
    // The dump puts a number after the record type that the loaded text did not have.
    EXPECT_EQ(dump_of(db), "dictionary 1\n\nrecord LDSDIAG 1\n  LDNAME \"ONLY\"\n  in LDSDIAGS\n");

    // A text with a fault names its line, and leaves no file behind.
    write_file(text, "dictionary 1\nrecord LDSDIAG\n  LDNAME 12\n");
    EXPECT_EQ(run({bin("dictload"), text.string(), (dir / "new.db").string()}, out), 1);
    // The number without quotes stands on the third line of the text, after the dictionary line
    // and the record line.
    EXPECT_NE(out.find("fixture.txt:3: LDNAME takes a quoted text"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "new.db"));
    // The loader's working files carry ".load-" in their names; neither the good loads nor the
    // refused ones may leave one in the directory.
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string().find(".load-"), std::string::npos) << e.path();
}

// A shell command line of quoted words, with what the shell is to do first.
std::string command(const std::vector<std::string>& argv, const std::string& before = "") {
    // The text in before is put in as it stands, so it must end with its own separator, as "ulimit
    // -f 64; " does. Unlike run(), this adds no redirection; the blank after the last word lets
    // the caller append one.
    std::string cmd = before;
    for (const std::string& a : argv)
        cmd += "'" + a + "' ";
    return cmd;
}

TEST(Tools, ADictionaryInUseIsNotReplaced) {
    TempDir dir;
    fs::path text = dir / "fixture.txt", db = dir / "d.db";
    write_file(text, fixture("fixture_small.txt"));
    make_dictionary(db, fixture("fixture_small.txt"));
    std::string before = dump_of(db), out, error;
    {
        // The engine holds the dictionary open until the closing brace of this block. That scope
        // is the only difference between the refused load inside it and the same load after it,
        // which must succeed.
        auto program = Engine::open(db.string(), error);
        ASSERT_TRUE(program) << error;
        write_file(text, "dictionary 1\nrecord LDSDIAG\n  LDNAME \"ONLY\"\n  in LDSDIAGS\n");
        EXPECT_EQ(run({bin("dictload"), "--replace", text.string(), db.string()}, out), 1);
        EXPECT_NE(out.find("in use by a running program"), std::string::npos) << out;
        EXPECT_EQ(dump_of(db), before);
    }
    EXPECT_EQ(run({bin("dictload"), "--replace", text.string(), db.string()}, out), 0) << out;
    EXPECT_NE(dump_of(db), before);
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string().find(".load-"), std::string::npos) << e.path();
}

TEST(Tools, TheLeftoversOfAKilledLoaderAreRemoved) {
    TempDir dir;
    fs::path text = dir / "fixture.txt", db = dir / "d.db";
    write_file(text, fixture("fixture_small.txt"));
    // A process number that is free now stands for a killed loader; this test's own
    // process stands for a loader still at work, whose file stays.
    int dead = 4000000;
    // Signal 0 sends nothing and only asks whether the process exists. A result of 0 means yes,
    // and so does EPERM, for a process of another user. If 4000000 is taken, 4000001 is tried
    // next, until a number is free.
    while (::kill(dead, 0) == 0 || errno == EPERM)
        ++dead;
    std::vector<std::string> killed, live;
    // SQLite keeps up to two side files next to a database, "-wal" and "-shm", so a killed loader
    // can leave three files, and all three must go.
    for (const char* tail : {"", "-wal", "-shm"}) {
        killed.push_back(db.string() + ".load-" + std::to_string(dead) + tail);
        live.push_back(db.string() + ".load-" + std::to_string(::getpid()) + tail);
    }
    for (const auto& p : killed)
        write_file(p, "half");
    // Only the main file of the live loader is made. Its process number is that of this test,
    // which runs throughout the load, so the file must still be there afterwards.
    write_file(live[0], "building");
    std::string out;
    ASSERT_EQ(run({bin("dictload"), text.string(), db.string()}, out), 0) << out;
    for (const auto& p : killed)
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(live[0]));
    EXPECT_NE(dump_of(db).find("record"), std::string::npos);
}

TEST(Tools, ADumpThatCannotBeWrittenWholeFailsAndKeepsTheOldOne) {
    TempDir dir;
    fs::path db = dir / "demo.db", file = dir / "dump.txt";
    make_dictionary(db, read_file(source_file("data/demo/dictionary.txt")));
    std::string whole = dump_of(db);
    // The file limit used below is 32768 bytes. A shorter dump would fit under it, the write would
    // succeed and the case would prove nothing.
    ASSERT_GT(whole.size(), 32768u);
    std::string out;

    // Standard output on a full disk.
    out = "";
    // The order of the redirections matters: error output first goes to the pipe, then standard
    // output alone moves to /dev/full, where each write fails for lack of space. The other way
    // round the message would be lost there too.
    FILE* p = popen(command({bin("dictdump"), db.string()}).append("2>&1 >/dev/full").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << out;
    EXPECT_NE(out.find("cannot write the dump to standard output"), std::string::npos) << out;

    // A file over the limit (32 KB, the size of the dictionary's shared-memory file):
    // the earlier dump stays whole, nothing is left over.
    write_file(file, "the earlier dump\n");
    // The shell counts 64 blocks of 512 bytes, which makes 32768, and the limit holds for this
    // shell and its child only. Going over it raises SIGXFSZ, which ends a process by default, so
    // exit status 1 shows that the tool met the failure itself and reported it.
    FILE* q = popen(
        (command({bin("dictdump"), db.string(), file.string()}, "ulimit -f 64; ") + "2>&1").c_str(),
        "r");
    ASSERT_NE(q, nullptr);
    out.clear();
    while ((n = fread(buf, 1, sizeof buf, q)) > 0)
        out.append(buf, n);
    st = pclose(q);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << out;
    EXPECT_NE(out.find("cannot write " + file.string()), std::string::npos) << out;
    EXPECT_EQ(read_file(file), "the earlier dump\n");
    // The dot at the end of "dump.txt." matches a working file named after the target but not
    // dump.txt itself, which has to stay.
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string().find("dump.txt."), std::string::npos) << e.path();
    // The same command without the limit succeeds, so the failure above came from the limit and
    // not from the arguments.
    ASSERT_EQ(run({bin("dictdump"), db.string(), file.string()}, out), 0) << out;
    EXPECT_EQ(read_file(file), whole);
}

TEST(Check, FindsDamage) {
    TempDir dir;
    std::map<std::string, DBKEY> k;
    // The map receives the database keys of the fixture's records under their fixture names, so
    // the statements below can aim at single rows.
    make_dictionary(dir / "d.db", fixture("fixture_small.txt"), &k);
    // A member that does not exist, a sort key that no longer matches its record,
    // a one-owner set member under two owners, a record of an unknown type.
    std::string v0300 = std::to_string(*find_set("V0300")),
                pdrecs = std::to_string(*find_set("PDRECS"));
    // The 144 zero digits are 72 bytes, the size of a SYSPARAM record, so the length stays right
    // and only the sort key disagrees. The copied PDRECS row keeps RA's sort key and changes the
    // owner alone, which puts RA under its old owner and under STOCK.
    sql(dir / "d.db", "INSERT INTO mem VALUES(" + v0300 + ", 0, x'0102', 60000, " +
                          std::to_string(*find_type("SYSPARAM")) +
                          ");"
                          "UPDATE rec SET data = x'" +
                          std::string(144, '0') + "' WHERE dbkey = " + std::to_string(k["QXPDS"]) +
                          ";"
                          "INSERT INTO mem SELECT set_id, " +
                          std::to_string(k["STOCK"]) +
                          ", skey, member, mtype FROM mem WHERE set_id = " + pdrecs +
                          " AND member = " + std::to_string(k["RA"]) +
                          ";"
                          "INSERT INTO rec VALUES(60001, 99, x'00');");
    std::string error;
    // Opening still succeeds: the damage lies in the rows of records and members, not in the
    // format facts that opening checks. Finding it is left to check_dictionary.
    auto st = Store::open((dir / "d.db").string(), Store::Mode::ReadOnly, error);
    ASSERT_TRUE(st) << error;
    CheckReport rep = check_dictionary(*st);
    std::string all;
    // The problems are joined into one text because their order and number are not fixed here;
    // each search below needs only one matching message.
    for (auto& p : rep.problems)
        all += p + "\n";
    EXPECT_NE(all.find("member 60000 of V0300 under 0: the member does not exist"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("of V0300 under 0: its place does not match its sort key"),
              std::string::npos)
        << all;
    EXPECT_NE(
        all.find("of PDRECS under " + std::to_string(k["STOCK"]) + ": a member of two occurrences"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("record 60001: unknown record type 99"), std::string::npos) << all;
    std::string out;
    EXPECT_EQ(run({bin("dictdump"), "--check", (dir / "d.db").string()}, out), 1);
    EXPECT_NE(out.find("damage: "), std::string::npos) << out;
}

TEST(Trace, EveryOperationWithStatusAndCurrency) {
    TempDir dir;
    make_dictionary(dir / "d.db", fixture("fixture_small.txt"));
    fs::path trace = dir / "trace.txt";
    setenv("KORVELDIN_DMLTRACE", trace.c_str(), 1);
    // The reset follows each change of the variable, here and after the run unit closes, so that
    // the trace follows the new setting and later tests write nothing to this file.
    trace_reset();
    std::string error;
    ASSERT_TRUE(open_run_unit((dir / "d.db").string(), error));
    Bytes sales = T(layout::kPdName, "SALES");
    EXPECT_EQ(DML_FINDBYSORTKEY("PDSNAMES", sales), 0);
    EXPECT_EQ(DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), 0);
    EXPECT_EQ(DML_FINDNEXTMEMBER("PDRECS"), 0);
    std::uint32_t n;
    EXPECT_EQ(DML_COUNTMEMBERS("PDRECS", n), 0);
    // A call that finds nothing is traced as well, with its status and the currency after it.
    EXPECT_EQ(DML_FINDFIRSTMEMBER("ENTITIES"), 21);
    close_run_unit();
    unsetenv("KORVELDIN_DMLTRACE");
    trace_reset();
    std::string t = read_file(trace);
    EXPECT_NE(t.find("26 FINDBYSORTKEY \"PDSNAMES\" in=\"\\x05SALES"), std::string::npos) << t;
    EXPECT_NE(t.find("82 FIRSTUNDERMEMBER \"PDRECS,PDSNAMES\" -> 0 | CR="), std::string::npos) << t;
    EXPECT_NE(t.find("27 FINDNEXTMEMBER \"PDRECS\" -> 0 | CR="), std::string::npos) << t;
    EXPECT_NE(t.find(" PDRECS:O="), std::string::npos) << t;
    EXPECT_NE(t.find("45 COUNTMEMBERS \"PDRECS\" -> 0 count=3"), std::string::npos) << t;
    EXPECT_NE(t.find("20 FINDFIRSTMEMBER \"ENTITIES\" -> 21 | CR="), std::string::npos) << t;
    // Five DML calls stand between opening and closing, and each gives one line. Opening and
    // closing the run unit add none.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 5);
}

TEST(Durability, SynchronousNormalOrFullBySetting) {
    TempDir dir;
    make_dictionary(dir / "d.db", fixture("fixture_small.txt"));
    // Opens a new store at each call so that the setting is read afresh, and asks that store's own
    // connection, since SQLite keeps the synchronous level per connection.
    auto level = [&] {
        std::string error;
        auto st = Store::open((dir / "d.db").string(), Store::Mode::ReadWrite, error);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(st->handle(), "PRAGMA synchronous", -1, &q, nullptr);
        sqlite3_step(q);
        int v = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
        return v;
    };
    // SQLite numbers the levels 1 for NORMAL and 2 for FULL.
    EXPECT_EQ(level(), 1);
    setenv("KORVELDIN_DBSYNC", "FULL", 1);
    EXPECT_EQ(level(), 2);
    unsetenv("KORVELDIN_DBSYNC");
}

TEST(Durability, ReadOnlyDictionaryRefusesChanges) {
    TempDir dir;
    make_dictionary(dir / "d.db", fixture("fixture_small.txt"));
    std::string error;
    auto e = Engine::open((dir / "d.db").string(), error, Store::Mode::ReadOnly);
    ASSERT_TRUE(e) << error;
    ASSERT_EQ(dml(*e).FINDFIRSTMEMBER("V0300"), 0);
    EXPECT_EQ(dml(*e).PUTCURRENTITEM("SYSVAL", T(65, "X")), status::kReadOnly);
    EXPECT_EQ(dml(*e).DELETECURRENT(), status::kReadOnly);
    std::uint8_t v[66];
    // The read after the two refusals shows that neither the value nor the current record was
    // lost.
    ASSERT_EQ(dml(*e).GETCURRENTITEM("SYSVAL", v), 0);
    EXPECT_EQ(text_of(v), "000011");
}

// A record another process cut short or erased is refused, never written past
// its end or reported as stored.
TEST(Durability, PutOnARecordAnotherProcessDamagedOrErased) {
    TempDir dir;
    make_dictionary(dir / "d.db", fixture("fixture_small.txt"));
    std::string error;
    // Two engines on one file stand for two processes: each has its own connection and its own
    // current record, and both are placed on DGLOB before the damage is done.
    auto writer = Engine::open((dir / "d.db").string(), error);
    auto other = Engine::open((dir / "d.db").string(), error);
    ASSERT_TRUE(writer && other) << error;
    Bytes key = T(5, "DGLOB");
    ASSERT_EQ(dml(*writer).FINDBYSORTKEY("V0300", key), 0);
    ASSERT_EQ(dml(*other).FINDBYSORTKEY("V0300", key), 0);
    DBKEY k = 0;
    ASSERT_EQ(dml(*writer).GETCURRENTDBKEY(k), 0);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "d.db").c_str(), &raw), SQLITE_OK);
    // Three bytes remain while SYSVAL begins at offset 6 of its record, so the whole item now lies
    // past the end of the data.
    std::string cut = "UPDATE rec SET data=substr(data, 1, 3) WHERE dbkey=" + std::to_string(k);
    ASSERT_EQ(sqlite3_exec(raw, cut.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(dml(*writer).PUTCURRENTITEM("SYSVAL", T(65, "CHANGED")), status::kItemNotInType);
    std::uint8_t v[66];
    EXPECT_EQ(dml(*writer).GETCURRENTITEM("SYSVAL", v), status::kItemNotInType);
    // Once the other engine erases the record, the writer still has it as its current one, and the
    // status changes from an item that does not fit to a member that is gone.
    ASSERT_EQ(dml(*other).DELETECURRENT(), 0);
    EXPECT_EQ(dml(*writer).PUTCURRENTITEM("SYSVAL", T(65, "CHANGED")), status::kNoMember);
    EXPECT_EQ(dml(*writer).GETCURRENTITEM("SYSVAL", v), status::kNoMember);
}

// The reader sees each change of the other process once its read transaction
// has ended, as it does at every wait for a key.
TEST(Durability, AnotherProcessSeesEachChangeAfterAWait) {
    TempDir dir;
    make_dictionary(dir / "d.db", fixture("fixture_small.txt"));
    std::string error;
    auto writer = Engine::open((dir / "d.db").string(), error);
    auto reader = Engine::open((dir / "d.db").string(), error);
    ASSERT_TRUE(writer && reader);
    // Ending the read transaction by hand does what a wait for a key does in a running program.
    // Without it the reader could go on seeing the older state.
    auto wait = [&] { reader->store().end_read(); };
    Bytes key = T(5, "DGLOB");
    ASSERT_EQ(dml(*writer).FINDBYSORTKEY("V0300", key), 0);
    ASSERT_EQ(dml(*reader).FINDBYSORTKEY("V0300", key), 0);
    // Three rounds with the values 101010, 101011 and 101012 show that every change arrives, not
    // just the first one after opening.
    for (int i = 0; i < 3; ++i) {
        std::string v = "10101" + std::to_string(i);
        ASSERT_EQ(dml(*writer).PUTCURRENTITEM("SYSVAL", T(65, v)), 0);
        wait();
        std::uint8_t got[66];
        ASSERT_EQ(dml(*reader).GETCURRENTITEM("SYSVAL", got), 0);
        EXPECT_EQ(text_of(got), v);
    }
    // The reader's currency survives the other's change of order.
    ASSERT_EQ(dml(*writer).FINDFIRSTMEMBER("PDSNAMES"), 0);
    ASSERT_EQ(dml(*writer).FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), 0);
    ASSERT_EQ(dml(*reader).FINDFIRSTMEMBER("PDSNAMES"), 0);
    ASSERT_EQ(dml(*reader).FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), 0); // ACCOUNT
    // PDRECS is sorted by PDRNAME, so the new name moves the record from first to last: BRANCH,
    // CUSTOMER, ZEBRA. The reader still stands on that record and so has no next one.
    ASSERT_EQ(dml(*writer).PUTMEMBERITEM("PDRNAME,PDRECS", T(33, "ZEBRA")), 0);
    wait();
    EXPECT_EQ(dml(*reader).FINDNEXTMEMBER("PDRECS"), status::kNone); // ZEBRA is last now
    ASSERT_EQ(dml(*reader).FINDFIRSTMEMBER("PDRECS"), 0);            // BRANCH
    ASSERT_EQ(dml(*writer).FINDFIRSTMEMBER("PDRECS"), 0);            // the writer on BRANCH too
    ASSERT_EQ(dml(*writer).PUTMEMBERITEM("PDRNAME,PDRECS", T(33, "ALPHA")), 0);
    wait();
    // BRANCH, the reader's record, has become ALPHA and is still first, so the next one is
    // CUSTOMER. A step taken by the old name or by a remembered position would not prove this for
    // both renames.
    ASSERT_EQ(dml(*reader).FINDNEXTMEMBER("PDRECS"), 0);
    std::uint8_t second[34];
    ASSERT_EQ(dml(*reader).GETMEMBERITEM("PDRNAME,PDRECS", second), 0);
    EXPECT_EQ(text_of(second), "CUSTOMER"); // ALPHA, CUSTOMER, ZEBRA
    ASSERT_EQ(dml(*reader).FINDLASTMEMBER("PDRECS"), 0);
    std::uint8_t name[34];
    ASSERT_EQ(dml(*reader).GETMEMBERITEM("PDRNAME,PDRECS", name), 0);
    EXPECT_EQ(text_of(name), "ZEBRA");
}

} // namespace
