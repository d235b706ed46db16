// Benchmarks of the database manager stand-in beside raw SQLite on the same
// machine in the same run: a find next member, a get item, a put item, a create
// record (each change alone, and grouped as a program's changes between two key
// reads are, beside the same statements in one SQLite transaction), and the
// diagram generator's find-with/put loop over 350 records. At
// the end the ratios to their SQLite counterparts are printed (from the medians
// when run with repetitions; on a busy machine use
//   dbm_bench --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dbm_text.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"
#include "tests/driver/driver.h"

namespace {

namespace fs = std::filesystem;
namespace L = plat::dbm::layout;
using plat::dbm::Bytes;

// Shared by the dictionary and the recs table, so both sides work on the same number of records.
// The point select also wraps its id by it.
constexpr int kRecords = 350;

// Builds a length-prefixed text field of cap + 1 bytes: the length, the characters, then zeros.
// T(5, "AB") gives 2, 'A', 'B', 0, 0, 0. The copy doesn't check the size, so s must be no longer
// than cap.
Bytes T(std::size_t cap, const std::string& s) {
    Bytes b(cap + 1, 0);
    b[0] = static_cast<std::uint8_t>(s.size());
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}
// Low byte first: 300 (0x012C) becomes 0x2C, 0x01. Only the low 16 bits are kept, so 65536 gives
// 0, 0.
Bytes I16(int v) {
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
}

// The folder is made on the first call and shared from then on, so each caller needs a file name
// of its own. The two loop benchmarks both pass "loop" but differ in the ending, .db and .sqlite.
const fs::path& dir() {
    static korv::test::TempDir d;
    return d.path();
}

// A dictionary with one schema of 350 records (PDRWORK 0..6), opened as the run unit.
void open_dictionary(const std::string& name) {
    std::string text = "dictionary 1\nrecord PDSCHEMA S\n  PDSCNAME \"BENCH\"\n  in PDSNAMES\n";
    for (int i = 0; i < kRecords; ++i) {
        char buf[160];
        // For i = 9 this gives PDRREF "   10", PDRNAME "REC-009" and PDRWORK 2. The remainder
        // spreads the values evenly: each of 0 to 6 occurs in 50 of the 350 records.
        std::snprintf(buf, sizeof buf,
                      "record PDRECORD\n  PDRREF \"%5d\"\n  PDRNAME \"REC-%03d\"\n  PDRWORK %d\n"
                      "  in PDRECS S\n  in PDRREFS\n",
                      i + 1, i, i % 7);
        text += buf;
    }
    text += "record DESCLINE D\n";
    fs::path db = dir() / (name + ".db");
    std::string error;
    // The run unit is opened only when the load succeeded. Without a dictionary there is nothing
    // to measure, so either failure ends the whole program.
    if (!plat::dbm::text::load(text, name, db.string(), true, error) ||
        !plat::dbm::open_run_unit(db.string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    // Positions the run unit for the benchmarks, which use PDRECS without a find of their own. The
    // order counts: the second call names PDSNAMES, where the first has just looked up the schema.
    Bytes key = T(L::kPdName, "BENCH");
    DML_FINDBYSORTKEY("PDSNAMES", key);
    DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES");
}

// The same records as a plain SQLite table, with the manager's settings.
struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* next_with = nullptr;
    sqlite3_stmt* insert3 = nullptr;

    explicit Raw(const std::string& name) {
        fs::path p = dir() / (name + ".sqlite");
        // The library may call a benchmark function several times while it settles the iteration
        // count. A file left by the previous call would make the CREATE TABLE statements fail.
        // Removing a file that doesn't exist is no error.
        fs::remove(p);
        sqlite3_open(p.c_str(), &db);
        // The journal mode can't be changed inside a transaction, so this runs before BEGIN. In
        // WAL mode with synchronous=NORMAL a commit doesn't wait for a disk sync, which keeps the
        // autocommit figures from being mostly sync time.
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
             "CREATE TABLE recs(id INTEGER PRIMARY KEY, owner INT, seq INT, name TEXT, work INT);"
             "CREATE INDEX recs_order ON recs(owner, seq);"
             "CREATE TABLE lines(id INTEGER PRIMARY KEY, text TEXT);"
             "CREATE TABLE elems(id INTEGER PRIMARY KEY, owner INT, seq INT, name TEXT, ref TEXT);"
             "CREATE INDEX elems_order ON elems(owner, seq);"
             "CREATE INDEX elems_name ON elems(owner, name);"
             "CREATE INDEX elems_ref ON elems(ref);");
        // One transaction for all the rows, so that the setup doesn't pay for 350 commits.
        exec("BEGIN");
        for (int i = 0; i < kRecords; ++i) {
            char buf[160];
            // Ids start at 1 and seq at 0: i = 9 gives the row (10, 1, 9, 'REC-009', 2). The
            // diagram loop relies on this when it starts from seq -1.
            std::snprintf(buf, sizeof buf, "INSERT INTO recs VALUES(%d, 1, %d, 'REC-%03d', %d)",
                          i + 1, i, i, i % 7);
            exec(buf);
        }
        exec("COMMIT");
        // Statements are prepared once, after their tables exist, so the timed loops pay only for
        // bind, step and reset.
        prep("SELECT name, work FROM recs WHERE id=?", &select);
        prep("UPDATE recs SET work=? WHERE id=?", &update);
        prep("INSERT INTO lines(text) VALUES(?)", &insert);
        // Finds the next match after a given seq. The index on (owner, seq) delivers rows in
        // order, so the search resumes behind the last hit and stops at the first row with the
        // wanted work value.
        prep("SELECT id, seq FROM recs WHERE owner=1 AND seq > ? AND work=? ORDER BY seq LIMIT 1",
             &next_with);
        prep("INSERT INTO elems(owner, seq, name, ref) VALUES(1, ?, 'ELEMENT', ?)", &insert3);
    }
    // The statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones. Finalizing a null pointer does nothing.
    ~Raw() {
        for (sqlite3_stmt* s : {select, update, insert, next_with, insert3})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    void prep(const char* sql, sqlite3_stmt** s) { sqlite3_prepare_v2(db, sql, -1, s, nullptr); }
};

void BM_DmlFindNextMember(benchmark::State& state) {
    open_dictionary("next");
    for (auto _ : state) {
        // A nonzero status is taken as the end of the set, and the walk starts again at the first
        // member. The loop can thus run for any number of iterations, at the price of one extra
        // call per round.
        if (DML_FINDNEXTMEMBER("PDRECS") != 0) DML_FINDFIRSTMEMBER("PDRECS");
    }
    plat::dbm::close_run_unit();
}

void BM_DmlGetMemberItem(benchmark::State& state) {
    open_dictionary("get");
    // One byte more than the name's capacity, for the length byte in front.
    std::uint8_t name[L::kPdName + 1];
    for (auto _ : state) {
        DML_GETMEMBERITEM("PDRNAME,PDRECS", name);
        benchmark::DoNotOptimize(name);
    }
    plat::dbm::close_run_unit();
}

void BM_SqlPointSelect(benchmark::State& state) {
    Raw raw("select");
    int id = 0;
    for (auto _ : state) {
        // Cycles through the ids 1 to 350: a count of 0 gives 1, 349 gives 350, and 350 gives 1
        // again.
        sqlite3_bind_int(raw.select, 1, id++ % kRecords + 1);
        sqlite3_step(raw.select);
        benchmark::DoNotOptimize(sqlite3_column_text(raw.select, 0));
        benchmark::DoNotOptimize(sqlite3_column_int(raw.select, 1));
        // A stepped statement must be reset before it can be bound again. The columns are read
        // before this, since the text pointer doesn't outlive the reset.
        sqlite3_reset(raw.select);
    }
}

// Grouped: the changes are one group of the run unit, committed at the end as at
// a key read; else each change is its own transaction.
void BM_DmlPutMemberItem(benchmark::State& state, bool grouped) {
    open_dictionary(grouped ? "putg" : "put");
    plat::dbm::run_unit()->store().set_grouping(grouped);
    int v = 0;
    for (auto _ : state) {
        // The value changes on each iteration, so no put writes what the previous one wrote.
        Bytes work = I16(++v);
        DML_PUTMEMBERITEM("PDRWORK,PDRECS", work);
    }
    plat::dbm::close_run_unit();
}

// Each statement its own transaction (autocommit), or all in one.
void BM_SqlUpdate(benchmark::State& state, bool one_transaction) {
    Raw raw(one_transaction ? "update1" : "update");
    // IMMEDIATE takes the write lock here, before the timed loop, instead of at the first update.
    if (one_transaction) raw.exec("BEGIN IMMEDIATE");
    int v = 0;
    for (auto _ : state) {
        sqlite3_bind_int(raw.update, 1, ++v);
        // The same row each time, as the DML side stays on one record.
        sqlite3_bind_int(raw.update, 2, 1);
        sqlite3_step(raw.update);
        sqlite3_reset(raw.update);
    }
    // The commit comes after the loop, so its cost isn't part of the time per iteration.
    if (one_transaction) raw.exec("COMMIT");
}

void BM_DmlCreateRecord(benchmark::State& state, bool grouped) {
    open_dictionary(grouped ? "createg" : "create");
    plat::dbm::run_unit()->store().set_grouping(grouped);
    Bytes line = T(L::kTextLine, "A description line of the benchmark.");
    for (auto _ : state)
        DML_CREATERECORD("DESCLINE", line);
    plat::dbm::close_run_unit();
}

void BM_DmlCreateRecordInSets(benchmark::State& state) {
    open_dictionary("create3");
    // The loaded text puts nothing into PDGROUPS or PDGNAMES, so the first element is created into
    // empty sets.
    DML_FIRSTUNDERMEMBER("PDGROUPS,PDRECS");
    DML_FIRSTUNDERMEMBER("PDGNAMES,PDRECS");
    // Reused for each element: only the reference and the name are overwritten, and the other
    // bytes stay zero.
    Bytes group(L::kPdGroupSize, 0);
    int n = 0;
    for (auto _ : state) {
        // The remainder limits the reference to five digits. With 20000 iterations it never wraps,
        // so the references are distinct within a run.
        Bytes ref = T(L::kRefLen, std::to_string(++n % 100000)), name = T(L::kPdName, "ELEMENT");
        // Copies the whole padded field with its length byte, so nothing of an earlier, longer
        // reference can remain.
        std::copy(ref.begin(), ref.end(), group.begin() + L::kPdgRef);
        std::copy(name.begin(), name.end(), group.begin() + L::kPdgName);
        DML_CREATERECORD("PDGROUP", group);
    }
    plat::dbm::close_run_unit();
}

void BM_SqlInsert(benchmark::State& state, bool one_transaction) {
    Raw raw(one_transaction ? "insert1" : "insert");
    if (one_transaction) raw.exec("BEGIN IMMEDIATE");
    for (auto _ : state) {
        // SQLITE_STATIC lets SQLite use the literal in place, as it lives as long as the program.
        sqlite3_bind_text(raw.insert, 1, "A description line of the benchmark.", -1, SQLITE_STATIC);
        sqlite3_step(raw.insert);
        sqlite3_reset(raw.insert);
    }
    if (one_transaction) raw.exec("COMMIT");
}

// The element of BM_DmlCreateRecordInSets as one row of a table with three indexes.
void BM_SqlAutocommitInsert3(benchmark::State& state) {
    Raw raw("insert3");
    int n = 0;
    for (auto _ : state) {
        std::string ref = std::to_string(++n % 100000);
        sqlite3_bind_int(raw.insert3, 1, n);
        // SQLITE_TRANSIENT makes SQLite copy the text. The binding outlives the reset, while ref
        // is destroyed at the end of the iteration.
        sqlite3_bind_text(raw.insert3, 2, ref.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(raw.insert3);
        sqlite3_reset(raw.insert3);
    }
}

// One pass: every record whose PDRWORK is a, found with find-with, gets b.
void BM_DmlDiagramLoop(benchmark::State& state) {
    open_dictionary("loop");
    int pass = 0;
    for (auto _ : state) {
        // Pass 0 turns 3 into 9 and pass 1 turns 9 back into 3. No record is loaded with 9, so the
        // two values never mix with others and each pass changes the same 50 records.
        int a = pass % 2 ? 9 : 3, b = pass % 2 ? 3 : 9;
        ++pass;
        Bytes want = I16(a), put = I16(b);
        for (DMLSTATUS st = DML_FINDFIRSTWITH("PDRWORK,PDRECS", want); st == 0;
             st = DML_FINDNEXTWITH("PDRWORK,PDRECS", want))
            DML_PUTMEMBERITEM("PDRWORK,PDRECS", put);
    }
    plat::dbm::close_run_unit();
}

void BM_SqlDiagramLoop(benchmark::State& state) {
    Raw raw("loop");
    int pass = 0;
    for (auto _ : state) {
        int a = pass % 2 ? 9 : 3, b = pass % 2 ? 3 : 9;
        ++pass;
        // Below the lowest seq, 0, so the first search includes the first row.
        int seq = -1;
        for (;;) {
            sqlite3_bind_int(raw.next_with, 1, seq);
            sqlite3_bind_int(raw.next_with, 2, a);
            if (sqlite3_step(raw.next_with) != SQLITE_ROW) {
                sqlite3_reset(raw.next_with);
                break;
            }
            int id = sqlite3_column_int(raw.next_with, 0);
            seq = sqlite3_column_int(raw.next_with, 1);
            // The id and seq are already copied out, so the select can end before the update
            // writes to the same table. A pass makes 51 selects, the last finding nothing, and 50
            // updates.
            sqlite3_reset(raw.next_with);
            sqlite3_bind_int(raw.update, 1, b);
            sqlite3_bind_int(raw.update, 2, id);
            sqlite3_step(raw.update);
            sqlite3_reset(raw.update);
        }
    }
}

BENCHMARK(BM_DmlFindNextMember);
BENCHMARK(BM_DmlGetMemberItem);
BENCHMARK(BM_SqlPointSelect);
BENCHMARK_CAPTURE(BM_DmlPutMemberItem, alone, false);
BENCHMARK_CAPTURE(BM_SqlUpdate, autocommit, false);
BENCHMARK_CAPTURE(BM_DmlPutMemberItem, grouped, true);
BENCHMARK_CAPTURE(BM_SqlUpdate, one_transaction, true);
// A fixed count makes the tables grow equally on both sides. It also adds "/iterations:20000" to
// the benchmark's name, which the lookups in Ratios must spell out.
BENCHMARK_CAPTURE(BM_DmlCreateRecord, alone, false)->Iterations(20000);
BENCHMARK_CAPTURE(BM_DmlCreateRecord, grouped, true)->Iterations(20000);
BENCHMARK_CAPTURE(BM_SqlInsert, one_transaction, true)->Iterations(20000);
BENCHMARK(BM_DmlCreateRecordInSets)->Iterations(20000);
BENCHMARK_CAPTURE(BM_SqlInsert, autocommit, false)->Iterations(20000);
BENCHMARK(BM_SqlAutocommitInsert3)->Iterations(20000);
BENCHMARK(BM_DmlDiagramLoop);
BENCHMARK(BM_SqlDiagramLoop);

// Keeps each benchmark's time per iteration (the median of its repetitions,
// when there are several) for the ratios.
class Ratios : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Without the median, the last repetition stands. run_name leaves out the "_median"
            // ending, so both maps use the same keys.
            if (r.run_type == Run::RT_Iteration) once_[r.run_name.str()] = r.GetAdjustedRealTime();
            if (r.aggregate_name == "median") median_[r.run_name.str()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> ns_ = once_;
        for (auto& [name, t] : median_)
            ns_[name] = t;
        // A target of 0: the ratio is shown for reference only.
        auto ratio = [&](const char* what, const char* a, const char* b, double target) {
            // A benchmark left out by a filter has no time, and its ratio is skipped. The test
            // must precede the [] below, which would insert a zero.
            if (!ns_.count(a) || !ns_.count(b)) return;
            double r = ns_[a] / ns_[b];
            if (target <= 0) {
                std::printf("%-48s %6.2f\n", what, r);
                return;
            }
            // For example, 1200 ns against 1000 ns prints 1.20, which meets a target of 1.5.
            // Equality counts as met, and a miss doesn't alter the exit code.
            std::printf("%-48s %6.2f  (target %.1f) %s\n", what, r, target,
                        r <= target ? "met" : "MISSED");
        };
        std::printf("\nratios to raw SQLite in this run:\n");
        ratio("find next member / point select", "BM_DmlFindNextMember", "BM_SqlPointSelect", 0.5);
        ratio("get member item / point select", "BM_DmlGetMemberItem", "BM_SqlPointSelect", 0.5);
        ratio("put member item / autocommit update", "BM_DmlPutMemberItem/alone",
              "BM_SqlUpdate/autocommit", 1.5);
        ratio("create record / autocommit update", "BM_DmlCreateRecord/alone/iterations:20000",
              "BM_SqlUpdate/autocommit", 1.5);
        ratio("create record / autocommit insert", "BM_DmlCreateRecord/alone/iterations:20000",
              "BM_SqlInsert/autocommit/iterations:20000", 1.5);
        ratio("put member item, grouped / in one transaction", "BM_DmlPutMemberItem/grouped",
              "BM_SqlUpdate/one_transaction", 0);
        ratio("create record, grouped / in one transaction",
              "BM_DmlCreateRecord/grouped/iterations:20000",
              "BM_SqlInsert/one_transaction/iterations:20000", 0);
        ratio("create record in 3 sets / insert, 3 indexes",
              "BM_DmlCreateRecordInSets/iterations:20000",
              "BM_SqlAutocommitInsert3/iterations:20000", 2.0);
        ratio("diagram loop / the loop in SQL", "BM_DmlDiagramLoop", "BM_SqlDiagramLoop", 2.0);
    }

  private:
    std::map<std::string, double> once_, median_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Passed in place of the default reporter. The library calls its Finalize after the last
    // benchmark, and that prints the ratios.
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
