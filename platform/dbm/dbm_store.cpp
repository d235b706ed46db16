// The SQLite dictionary file of the database manager stand-in: opening with
// format checks, creating, and the prepared statements every operation uses.
#include "platform/dbm/dbm_store.h"
#include "platform/settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>

namespace plat::dbm {

namespace {

// Keeps records and their ordered set memberships in an SQLite file and runs each operation
// through statements prepared once per connection. Opening checks the file's identity, version and
// schema before preparing anything; after that a method binds parameters through Use, steps the
// statement, and lets check turn an error code into a thrown StoreError. Transaction state lives
// in a few flags next to SQLite's own autocommit state, and the code consults both because SQLite
// can end a transaction by itself. Changes belong between begin and commit or rollback, while
// consecutive reads may share a transaction from hold_read.
enum Stmt : std::size_t {
    sBegin,
    sBeginRead,
    sCommit,
    sRollback,
    sSavepoint,
    sRelease,
    sRollbackTo,
    sRecGet,
    sRecType,
    sRecInsert,
    sRecUpdate,
    sRecSwap,
    sRecSplice,
    sRecDelete,
    sRecMax,
    sRecGap,
    sRecHasOne,
    sRecCount,
    sFirst,
    sOwnerFirst,
    sLast,
    sNext,
    sPrior,
    sNextFrom,
    sPriorFrom,
    sAtOrAfter,
    sOrderOf,
    sGapAfter,
    sLastInRange,
    sCount,
    sMembers,
    sFindValue,
    sOwners,
    sMemberships,
    sMemInsert,
    sMemDelete,
    sMemDeleteAll,
    sOccDelete,
    sStmtCount
};

// The texts stand in the order of Stmt, since prepare_all pairs them by index; an entry added to
// one must go to the same place in the other. Parameter numbers differ between texts: ?1 is mostly
// the set and ?2 the owner, but the owners query takes the member as ?2, and the queries over all
// of a record's memberships take it as ?1.
const char* const kSql[sStmtCount] = {
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT change",
    "RELEASE change",
    "ROLLBACK TO change",
    "SELECT rtype, data FROM rec WHERE dbkey=?1",
    "SELECT rtype FROM rec WHERE dbkey=?1",
    "INSERT INTO rec(dbkey, rtype, data) VALUES(?1, ?2, ?3)",
    "UPDATE rec SET data=?2 WHERE dbkey=?1",
    "UPDATE rec SET data=?3 WHERE dbkey=?1 AND data=?2",
    "UPDATE rec SET data=korv_splice(data, ?4, ?5) WHERE dbkey=?1 AND rtype=?2 AND "
    "length(data) >= ?3",
    "DELETE FROM rec WHERE dbkey=?1",
    "SELECT max(dbkey) FROM rec",
    "SELECT r.dbkey+1 FROM rec r WHERE r.dbkey < 65535 AND NOT EXISTS "
    "(SELECT 1 FROM rec s WHERE s.dbkey = r.dbkey+1) ORDER BY r.dbkey LIMIT 1",
    "SELECT 1 FROM rec WHERE dbkey=1",
    "SELECT count(*) FROM rec",
    "SELECT member, mtype, skey FROM mem WHERE set_id=?1 AND owner=?2 ORDER BY skey LIMIT 1",
    "SELECT r.rtype, m.member, m.mtype, m.skey FROM rec r LEFT JOIN mem m ON m.set_id=?1 AND "
    "m.owner=?2 AND m.skey=(SELECT f.skey FROM mem f WHERE f.set_id=?1 AND f.owner=?2 "
    "ORDER BY f.skey LIMIT 1) WHERE r.dbkey=?2",
    "SELECT member, mtype, skey FROM mem WHERE set_id=?1 AND owner=?2 ORDER BY skey DESC LIMIT 1",
    "SELECT n.member, n.mtype, n.skey FROM mem c, mem n WHERE c.member=?3 AND c.set_id=?1 AND "
    "c.owner=?2 AND n.set_id=?1 AND n.owner=?2 AND n.skey > c.skey ORDER BY n.skey LIMIT 1",
    "SELECT n.member, n.mtype, n.skey FROM mem c, mem n WHERE c.member=?3 AND c.set_id=?1 AND "
    "c.owner=?2 AND n.set_id=?1 AND n.owner=?2 AND n.skey < c.skey ORDER BY n.skey DESC LIMIT 1",
    "SELECT member, mtype, skey FROM mem WHERE set_id=?1 AND owner=?2 AND skey >= ?3 "
    "ORDER BY skey LIMIT 2",
    "SELECT member, mtype, skey FROM mem WHERE set_id=?1 AND owner=?2 AND skey <= ?3 "
    "ORDER BY skey DESC LIMIT 2",
    "SELECT member, mtype, skey FROM mem WHERE set_id=?1 AND owner=?2 AND skey >= ?3 "
    "ORDER BY skey LIMIT 1",
    "SELECT skey FROM mem WHERE member=?3 AND set_id=?1 AND owner=?2",
    "SELECT a.lo, (SELECT m.skey FROM mem m WHERE m.set_id=?1 AND m.owner=?2 AND "
    "m.skey > coalesce(a.lo, x'') ORDER BY m.skey LIMIT 1) FROM (SELECT (SELECT skey FROM mem "
    "WHERE member=?3 AND set_id=?1 AND owner=?2) AS lo) a",
    "SELECT member, mtype, skey FROM mem WHERE set_id=?1 AND owner=?2 AND skey >= ?3 AND "
    "skey <= ?4 ORDER BY skey DESC LIMIT 1",
    "SELECT count(*) FROM mem WHERE set_id=?1 AND owner=?2",
    "SELECT member, mtype, skey FROM mem WHERE set_id=?1 AND owner=?2 ORDER BY skey",
    "SELECT m.member FROM mem m JOIN rec r ON r.dbkey = m.member "
    "WHERE m.set_id=?1 AND m.owner=?2 AND m.skey > coalesce((SELECT c.skey FROM mem c WHERE "
    "c.member=?3 AND c.set_id=?1 AND c.owner=?2), x'') AND m.mtype=?4 AND "
    "korv_has_value(r.data, ?5, ?6, ?7) ORDER BY m.skey LIMIT 1",
    "SELECT owner FROM mem WHERE member=?2 AND set_id=?1 ORDER BY owner",
    "SELECT set_id, owner FROM mem WHERE member=?1 ORDER BY set_id, owner",
    "INSERT INTO mem(set_id, owner, skey, member, mtype) VALUES(?1, ?2, ?3, ?4, ?5)",
    "DELETE FROM mem WHERE member=?3 AND set_id=?1 AND owner=?2",
    "DELETE FROM mem WHERE member=?1",
    "DELETE FROM mem WHERE set_id=?1 AND owner=?2",
};

// The primary key of mem stores the rows sorted by set, owner and order key, so an occurrence is
// one contiguous range and two members cannot share a place in it. The unique index finds a row
// from its member and keeps a record from entering the same occurrence twice. No foreign keys tie
// mem to rec, so deleting a record leaves its membership rows alone.
const char* const kCreateSql =
    "CREATE TABLE meta(k TEXT PRIMARY KEY, v TEXT NOT NULL);"
    "CREATE TABLE rec(dbkey INTEGER PRIMARY KEY CHECK(dbkey BETWEEN 1 AND 65535),"
    " rtype INTEGER NOT NULL, data BLOB NOT NULL);"
    "CREATE TABLE mem(set_id INTEGER NOT NULL, owner INTEGER NOT NULL, skey BLOB NOT NULL,"
    " member INTEGER NOT NULL, mtype INTEGER NOT NULL, PRIMARY KEY(set_id, owner, skey))"
    " WITHOUT ROWID;"
    "CREATE UNIQUE INDEX mem_member ON mem(member, set_id, owner);";

// korv_splice(data, offset, bytes): data with bytes written at offset; data
// unchanged when they do not fit (the statement's WHERE has checked the size).
void splice_fn(sqlite3_context* ctx, int, sqlite3_value** v) {
    // The pointer is fetched before the byte count because fetching the blob may convert the value
    // and so change its length. For a zero-length blob SQLite returns a null pointer, which the
    // test below treats as nothing to splice into.
    auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(v[0]));
    int n = sqlite3_value_bytes(v[0]);
    sqlite3_int64 off = sqlite3_value_int64(v[1]);
    auto* bytes = static_cast<const std::uint8_t*>(sqlite3_value_blob(v[2]));
    int len = sqlite3_value_bytes(v[2]);
    // The sum is made in 64 bits because off is. With 10 bytes of data, offset 8 and 2 bytes give
    // 10 and are written to the last two places; 3 bytes give 11, and the data comes back as it
    // was.
    if (!data || off < 0 || off + len > n) {
        sqlite3_result_value(ctx, v[0]);
        return;
    }
    Bytes out(data, data + n);
    if (len > 0) std::memcpy(out.data() + off, bytes, static_cast<std::size_t>(len));
    // The result keeps the length of the input, so a splice never grows or shrinks a record.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must because out is gone when the
    // function returns.
    sqlite3_result_blob(ctx, out.data(), n, SQLITE_TRANSIENT);
}

// korv_has_value(data, size, item, want): whether an area of at least size bytes
// holds the item with the comparable value want. The item comes as a pointer;
// the function's user data is the store's buffer for the item's key.
constexpr const char* kItemPointer = "korv_item";

// SQLite calls this for candidate rows while find_value steps its query. An area shorter than size
// counts as no match rather than an error, so append_item_key only sees areas of at least that
// size.
void has_value_fn(sqlite3_context* ctx, int, sqlite3_value** v) {
    auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(v[0]));
    const auto n = static_cast<std::size_t>(sqlite3_value_bytes(v[0]));
    const auto size = static_cast<std::size_t>(sqlite3_value_int64(v[1]));
    auto* item = static_cast<const ItemDef*>(sqlite3_value_pointer(v[2], kItemPointer));
    auto* want = static_cast<const std::uint8_t*>(sqlite3_value_blob(v[3]));
    const auto wn = static_cast<std::size_t>(sqlite3_value_bytes(v[3]));
    if (!item || n < size || (n > 0 && !data)) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // The same buffer serves row after row and keeps its capacity, so a scan need not allocate a
    // key for each member. It must be cleared first because append_item_key adds to what is there.
    Bytes& have = *static_cast<Bytes*>(sqlite3_user_data(ctx));
    have.clear();
    append_item_key(*item, std::span<const std::uint8_t>(data, n), have);
    sqlite3_result_int(ctx,
                       have.size() == wn && (wn == 0 || std::memcmp(have.data(), want, wn) == 0));
}

constexpr const char* kFormatName = "KORVELDIN dictionary";

// The number is padded to 16 hex digits, so the text stored by create and the text compared by
// open_file agree character for character; a value of 0x2A becomes fourteen zeros and 2a.
std::string fingerprint_text() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx",
                  static_cast<unsigned long long>(schema_fingerprint()));
    return buf;
}

// A statement in use: parameters bound, reset when it goes out of scope.
class Use {
  public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    // The reset ends the statement's run: a SELECT stopped at its first row would otherwise keep
    // its read open past a COMMIT. Clearing the bindings drops the pointers that b left in the
    // statement before their buffers can go away.
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use& i(int n, std::int64_t v) {
        sqlite3_bind_int64(s_, n, v);
        return *this;
    }
    Use& b(int n, const Bytes& v) {
        // An empty vector may have a null data pointer, and SQLite would bind that as NULL, which
        // fails the NOT NULL columns and equals nothing in a comparison. The "" gives a
        // zero-length blob instead. SQLITE_STATIC means no copy is made, so v must stay alive and
        // in place until the last step.
        sqlite3_bind_blob(s_, n, v.empty() ? "" : static_cast<const void*>(v.data()),
                          static_cast<int>(v.size()), SQLITE_STATIC);
        return *this;
    }
    int step() { return sqlite3_step(s_); }
    std::int64_t col_i(int c) const { return sqlite3_column_int64(s_, c); }
    Bytes col_b(int c) const {
        auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, c));
        int n = sqlite3_column_bytes(s_, c);
        return p ? Bytes(p, p + n) : Bytes{};
    }
    // The view points into SQLite's memory and holds only until the next step or the reset in the
    // destructor. Use col_b for anything that has to outlive that.
    std::span<const std::uint8_t> col_view(int c) const {
        auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, c));
        int n = sqlite3_column_bytes(s_, c);
        return p ? std::span<const std::uint8_t>(p, static_cast<std::size_t>(n))
                 : std::span<const std::uint8_t>{};
    }
    // Works only for queries whose first three columns are member, mtype and skey, in that order.
    Member member() const {
        return Member{static_cast<DBKEY>(col_i(0)), static_cast<TypeId>(col_i(1)), col_b(2)};
    }

  private:
    sqlite3_stmt* s_;
};

// Used before the prepared statements exist. A query without a row succeeds and leaves out
// untouched, so the caller's starting value stands. The error text is copied before the statement
// is finalized.
bool query_int(sqlite3* db, const char* sql, std::int64_t& out, std::string& error) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return false;
    }
    rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}

// Unlike query_int, this empties out when there is no row or the value is NULL, so a missing fact
// shows up as an empty string that fails the caller's comparison.
bool query_text(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return false;
    }
    rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    out.clear();
    if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}

// Runs a whole list of statements separated by semicolons and stops at the first that fails; those
// before it keep their effect unless the text opened a transaction. The message is allocated by
// SQLite and has to be freed with sqlite3_free.
bool exec(sqlite3* db, const std::string& sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

} // namespace

// In WAL mode NORMAL syncs at checkpoints rather than at each commit, so a power failure can lose
// the latest commits without damaging the file; FULL also syncs the log at each commit. Only
// open_file applies this setting; create uses NORMAL.
const char* sync_setting() {
    return settings::sync_full() ? "FULL" : "NORMAL";
}

// The highest byte goes first because SQLite compares blobs byte by byte from the left, and only
// then does blob order equal number order. For example 1024 becomes 00 00 00 00 00 00 04 00 and
// sorts after 256, which ends in 01 00.
void append_order(std::uint64_t n, Bytes& out) {
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
}

// Reads back what append_order wrote, from the last 8 bytes only, so a sort key in front is
// skipped: in a 12-byte order reading starts at byte 4. An order shorter than 8 bytes is read
// whole, and an empty one gives 0.
std::uint64_t order_number(const Bytes& order) {
    std::uint64_t n = 0;
    std::size_t from = order.size() >= 8 ? order.size() - 8 : 0;
    for (std::size_t i = from; i < order.size(); ++i)
        n = (n << 8) | order[i];
    return n;
}

std::unique_ptr<Store> Store::open(const std::string& path, Mode mode, std::string& error) {
    return open_file(path, mode, true, error);
}

// The store is destroyed as soon as the checks are over, so nothing stays open after the answer.
bool Store::verify(const std::string& path, std::string& error) {
    return open_file(path, Mode::ReadOnly, false, error) != nullptr;
}

std::unique_ptr<Store> Store::open_file(const std::string& path, Mode mode, bool prepare,
                                        std::string& error) {
    // No one reads SQLite's memory counts: without them an allocation takes no lock.
    static const int kNoMemoryCounts = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)kNoMemoryCounts;
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) {
        error = "no dictionary file " + path;
        return nullptr;
    }
    if (!S_ISREG(sb.st_mode)) {
        error = path + " is not a file";
        return nullptr;
    }
    std::unique_ptr<Store> st(new Store());
    // The lock is taken before SQLite opens the path and stays with the store, so it covers all
    // the checks that follow. Each early return below destroys st, which also closes the
    // connection.
    st->lock_ = FileLock::shared(path);
    if (!st->lock_.held()) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    st->path_ = path;
    st->read_only_ = mode == Mode::ReadOnly;
    // SQLITE_OPEN_NOMUTEX removes SQLite's lock on the connection, so two threads must not use one
    // Store at the same time.
    int flags =
        (st->read_only_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    // SQLite usually hands back a handle even when opening fails; it carries the message and
    // ~Store closes it. A null handle means there was no memory for one.
    if (sqlite3_open_v2(path.c_str(), &st->db_, flags, nullptr) != SQLITE_OK) {
        error = std::string("cannot open ") + path + ": " +
                (st->db_ ? sqlite3_errmsg(st->db_) : "out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(st->db_, kBusyWaitMs);
    std::int64_t app = 0, version = 0;
    std::string why;
    // SQLite reads the file lazily, so a file that is not a database normally passes the open call
    // and fails at this first query.
    if (!query_int(st->db_, "PRAGMA application_id", app, why)) {
        error = path + " is not a dictionary (" + why + ")";
        return nullptr;
    }
    if (app != kApplicationId) {
        error = path + " is not a KORVELDIN dictionary";
        return nullptr;
    }
    if (!query_int(st->db_, "PRAGMA user_version", version, why) || version != kFormatVersion) {
        error = path + " is a dictionary of format version " + std::to_string(version) +
                "; this manager reads version " + std::to_string(kFormatVersion);
        return nullptr;
    }
    std::string name, fp;
    if (!query_text(st->db_, "SELECT v FROM meta WHERE k='format'", name, why) ||
        name != kFormatName ||
        !query_text(st->db_, "SELECT v FROM meta WHERE k='schema'", fp, why)) {
        error = path + " is a damaged dictionary (no format facts)";
        return nullptr;
    }
    if (fp != fingerprint_text()) {
        error = path + " was made with another dictionary schema (" + fp + ", this manager has " +
                fingerprint_text() + "); reload it from its text form";
        return nullptr;
    }
    std::string jm;
    if (!query_text(st->db_, "PRAGMA journal_mode", jm, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    // Switching to WAL writes to the file. It therefore waits until the identity, version and
    // schema tests have passed, and is left out for a read-only store.
    if (jm != "wal" && !st->read_only_ && !exec(st->db_, "PRAGMA journal_mode=WAL", why)) {
        error = path + ": " + why;
        return nullptr;
    }
    if (!exec(st->db_, std::string("PRAGMA synchronous=") + sync_setting(), why) ||
        (prepare && !st->prepare_all(why))) {
        error = path + " is a damaged dictionary (" + why + ")";
        return nullptr;
    }
    return st;
}

std::unique_ptr<Store> Store::create(const std::string& path, std::string& error) {
    std::unique_ptr<Store> st(new Store());
    st->path_ = path;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &st->db_, flags, nullptr) != SQLITE_OK) {
        error = std::string("cannot create ") + path + ": " +
                (st->db_ ? sqlite3_errmsg(st->db_) : "out of memory");
        return nullptr;
    }
    // The journal mode comes first because SQLite cannot switch to WAL inside a transaction. The
    // two meta rows are the ones open_file compares, so a change to either side must be made on
    // both.
    std::string sql =
        "PRAGMA journal_mode=WAL; PRAGMA application_id=" + std::to_string(kApplicationId) +
        "; PRAGMA user_version=" + std::to_string(kFormatVersion) + ";" + kCreateSql +
        "INSERT INTO meta VALUES('format', '" + kFormatName + "');" +
        "INSERT INTO meta VALUES('schema', '" + fingerprint_text() + "');";
    if (!exec(st->db_, sql, error) || !exec(st->db_, "PRAGMA synchronous=NORMAL", error) ||
        !st->prepare_all(error))
        return nullptr;
    return st;
}

// A group still open when the file closes is not the program's normal end: it
// is rolled back, as a killed program's would be.
Store::~Store() {
    // A store that failed its checks, or came from verify, has no statements, and one whose
    // preparation stopped early may lack some. In those cases no transaction was begun here, so
    // there is nothing to roll back.
    if (!stmts_.empty() && stmts_[sCommit]) {
        rollback_group();
        end_read();
    }
    for (sqlite3_stmt* s : stmts_)
        sqlite3_finalize(s);
    // The statements are finalized first so that the connection can really close here. The lock_
    // member is destroyed after this body, hence after the connection.
    if (db_) sqlite3_close_v2(db_);
}

// The two functions must be registered before the loop, since preparing a statement resolves the
// names in it, and the tables must exist for the same reason. SQLITE_DIRECTONLY keeps triggers and
// views stored in the file from calling them. SQLite keeps the address of key_buffer_, so a Store
// must not move.
bool Store::prepare_all(std::string& error) {
    if (sqlite3_create_function_v2(db_, "korv_splice", 3,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                   splice_fn, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    if (sqlite3_create_function_v2(
            db_, "korv_has_value", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
            &key_buffer_, has_value_fn, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    stmts_.assign(sStmtCount, nullptr);
    for (std::size_t i = 0; i < sStmtCount; ++i) {
        if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i], nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

StoreError Store::failure(int rc, const char* what) const {
    // The low byte of an extended result code is its primary code: 517, SQLITE_BUSY_SNAPSHOT, is 2
    // * 256 + 5 and maps to 5, SQLITE_BUSY. Codes not named below, such as a violated constraint,
    // become kStorage.
    int primary = rc & 0xFF;
    DMLSTATUS st = primary == SQLITE_FULL       ? status::kFull
                   : primary == SQLITE_READONLY ? status::kReadOnly
                   : primary == SQLITE_BUSY     ? status::kBusy
                                                : status::kStorage;
    return StoreError{st, std::string(what) + ": " + sqlite3_errmsg(db_)};
}

// Both ROW and DONE pass, so a caller that needs a row still has to compare rc with SQLITE_ROW
// afterwards.
void Store::check(int rc, const char* what) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw failure(rc, what);
}

namespace {
// The coarse clock is cheap to read and advances in ticks, which is close enough for a bound of
// tens of milliseconds. 12 s and 345678901 ns give 12345.
long coarse_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace

void Store::begin() {
    if (!group_) {
        // The shared read has to end first because SQLite does not nest BEGIN. BEGIN IMMEDIATE
        // then takes the write lock at once, so waiting for another writer happens here and not in
        // the middle of a change.
        end_read();
        Use u(stmts_[sBegin]);
        check(u.step(), "begin");
        group_ = grouping_;
        if (!grouping_) return;
    }
    // Reached only when grouping, by the first change right after its BEGIN as well as by later
    // ones, so each change in a group can be undone alone.
    Use u(stmts_[sSavepoint]);
    check(u.step(), "begin change");
    change_ = true;
}

void Store::hold_read() {
    const long now = coarse_ms();
    if (reading_) {
        // With a bound of 50, a read begun at 1000 is still shared at 1049, while at 1050 it is
        // ended and a new one begun, which lets other processes' commits become visible.
        if (now - read_since_ms_ < read_bound_ms_) return;
        end_read();
    }
    // Autocommit is off while a transaction is open, so reads during a change or a group run
    // inside that one and need none of their own.
    if (!sqlite3_get_autocommit(db_)) return;
    Use u(stmts_[sBeginRead]);
    check(u.step(), "begin");
    reading_ = true;
    read_since_ms_ = now;
}

void Store::end_read() noexcept {
    if (!reading_) return;
    reading_ = false;
    if (sqlite3_get_autocommit(db_)) return;
    int rc;
    {
        Use u(stmts_[sCommit]);
        rc = u.step();
    }
    // The inner block has reset the COMMIT statement by now, and rollback clears whatever
    // transaction a failed COMMIT left open.
    if (rc != SQLITE_DONE) rollback();
}

void Store::commit() {
    if (!group_) {
        Use u(stmts_[sCommit]);
        check(u.step(), "commit");
        return;
    }
    // In a group the change only gives up its savepoint; its work becomes permanent with
    // commit_group.
    if (!change_) return;
    change_ = false;
    Use u(stmts_[sRelease]);
    check(u.step(), "end change");
}

void Store::rollback() noexcept {
    if (group_ && !sqlite3_get_autocommit(db_)) {
        // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack, so RELEASE must
        // follow or the next change would nest inside it. The group's transaction and its earlier
        // changes remain.
        if (change_) {
            {
                Use u(stmts_[sRollbackTo]);
                u.step();
            }
            {
                Use u(stmts_[sRelease]);
                u.step();
            }
        }
        change_ = false;
        return;
    }
    // Alone, or the group is gone (SQLite rolls a transaction back on some failures).
    group_ = change_ = reading_ = false;
    if (sqlite3_get_autocommit(db_)) return;
    Use u(stmts_[sRollback]);
    u.step();
}

void Store::commit_group() {
    if (!group_) return;
    group_ = change_ = false;
    if (sqlite3_get_autocommit(db_)) return;
    int rc;
    {
        Use u(stmts_[sCommit]);
        rc = u.step();
    }
    if (rc == SQLITE_DONE) return;
    // The error is built before the rollback because the rollback's own statements would replace
    // SQLite's message.
    StoreError e = failure(rc, "commit");
    rollback_group();
    throw e;
}

void Store::rollback_group() noexcept {
    group_ = change_ = reading_ = false;
    if (sqlite3_get_autocommit(db_)) return;
    Use u(stmts_[sRollback]);
    u.step();
}

std::optional<Record> Store::record(DBKEY k) {
    Use u(stmts_[sRecGet]);
    u.i(1, k);
    int rc = u.step();
    check(rc, "read record");
    if (rc != SQLITE_ROW) return std::nullopt;
    return Record{static_cast<TypeId>(u.col_i(0)), u.col_b(1)};
}

std::optional<TypeId> Store::record_type(DBKEY k) {
    Use u(stmts_[sRecType]);
    u.i(1, k);
    int rc = u.step();
    check(rc, "read record type");
    if (rc != SQLITE_ROW) return std::nullopt;
    return static_cast<TypeId>(u.col_i(0));
}

void Store::insert_record(DBKEY k, TypeId t, const Bytes& data) {
    Use u(stmts_[sRecInsert]);
    u.i(1, k).i(2, t).b(3, data);
    check(u.step(), "store record");
}

void Store::update_record(DBKEY k, const Bytes& data) {
    Use u(stmts_[sRecUpdate]);
    u.i(1, k).b(2, data);
    check(u.step(), "modify record");
}

bool Store::swap_record(DBKEY k, const Bytes& old, const Bytes& data) {
    Use u(stmts_[sRecSwap]);
    u.i(1, k).b(2, old).b(3, data);
    check(u.step(), "modify record");
    // The comparison and the write are one UPDATE, so no other change can slip in between them.
    // SQLite counts a row that the WHERE matched even if the new bytes equal the old, so 1 means
    // old was still there.
    return sqlite3_changes(db_) == 1;
}

bool Store::splice_record(DBKEY k, TypeId t, std::size_t size, std::size_t offset,
                          std::span<const std::uint8_t> bytes) {
    Use u(stmts_[sRecSplice]);
    u.i(1, k).i(2, t).i(3, static_cast<std::int64_t>(size)).i(4, static_cast<std::int64_t>(offset));
    sqlite3_bind_blob(stmts_[sRecSplice], 5,
                      bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                      static_cast<int>(bytes.size()), SQLITE_STATIC);
    check(u.step(), "modify record");
    return sqlite3_changes(db_) == 1;
}

void Store::delete_record(DBKEY k) {
    Use u(stmts_[sRecDelete]);
    u.i(1, k);
    check(u.step(), "erase record");
}

// Takes the highest key plus one while that fits: an empty table gives NULL, read as 0, and so key
// 1. Once 65535 is used it looks for holes. Key 1 is tested separately because the gap query only
// finds a key that follows an existing one; with 1, 2, 4 and 65535 in use it returns 3. No value
// means that all keys are taken.
std::optional<DBKEY> Store::free_key() {
    std::int64_t max = 0;
    {
        Use u(stmts_[sRecMax]);
        int rc = u.step();
        check(rc, "free key");
        if (rc == SQLITE_ROW) max = u.col_i(0);
    }
    if (max < 65535) return static_cast<DBKEY>(max + 1);
    {
        Use u(stmts_[sRecHasOne]);
        int rc = u.step();
        check(rc, "free key");
        if (rc != SQLITE_ROW) return DBKEY{1};
    }
    Use u(stmts_[sRecGap]);
    int rc = u.step();
    check(rc, "free key");
    if (rc != SQLITE_ROW) return std::nullopt;
    return static_cast<DBKEY>(u.col_i(0));
}

std::uint32_t Store::record_count() {
    Use u(stmts_[sRecCount]);
    int rc = u.step();
    check(rc, "count records");
    return static_cast<std::uint32_t>(u.col_i(0));
}

std::optional<Member> Store::first(SetId s, DBKEY owner) {
    Use u(stmts_[sFirst]);
    u.i(1, s).i(2, owner);
    int rc = u.step();
    check(rc, "first member");
    if (rc != SQLITE_ROW) return std::nullopt;
    return u.member();
}

// The query starts from the owner's record and joins the member loosely. No row means that the
// record is missing, and a row with a NULL member means an empty occurrence. Keys start at 1, so
// owner 0 has no record and gives false.
bool Store::owner_first(SetId s, DBKEY owner, TypeId& type, std::optional<Member>& first) {
    Use u(stmts_[sOwnerFirst]);
    u.i(1, s).i(2, owner);
    int rc = u.step();
    check(rc, "first member");
    first.reset();
    if (rc != SQLITE_ROW) return false;
    type = static_cast<TypeId>(u.col_i(0));
    if (sqlite3_column_type(stmts_[sOwnerFirst], 1) != SQLITE_NULL)
        first = Member{static_cast<DBKEY>(u.col_i(1)), static_cast<TypeId>(u.col_i(2)), u.col_b(3)};
    return true;
}

std::optional<Member> Store::last(SetId s, DBKEY owner) {
    Use u(stmts_[sLast]);
    u.i(1, s).i(2, owner);
    int rc = u.step();
    check(rc, "last member");
    if (rc != SQLITE_ROW) return std::nullopt;
    return u.member();
}

// The member's own row is looked up first to learn its place, then the nearest higher order is
// taken. A key that is not in the occurrence gives no value, just as the last member does.
std::optional<Member> Store::next(SetId s, DBKEY owner, DBKEY after) {
    Use u(stmts_[sNext]);
    u.i(1, s).i(2, owner).i(3, after);
    int rc = u.step();
    check(rc, "next member");
    if (rc != SQLITE_ROW) return std::nullopt;
    return u.member();
}

std::optional<Member> Store::prior(SetId s, DBKEY owner, DBKEY before) {
    Use u(stmts_[sPrior]);
    u.i(1, s).i(2, owner).i(3, before);
    int rc = u.step();
    check(rc, "prior member");
    if (rc != SQLITE_ROW) return std::nullopt;
    return u.member();
}

// One query returns up to two rows starting at order: the first must be the member itself, the
// second is its neighbour. This saves looking the member up again and notices when it was moved or
// disconnected. At the end of the set the result is false with stale false, and member and order
// keep their values.
bool Store::step_from(SetId s, DBKEY owner, Bytes& order, bool forward, DBKEY& member,
                      bool& stale) {
    Use u(stmts_[forward ? sNextFrom : sPriorFrom]);
    u.i(1, s).i(2, owner).b(3, order);
    int rc = u.step();
    check(rc, "step in set");
    std::span<const std::uint8_t> at =
        rc == SQLITE_ROW ? u.col_view(2) : std::span<const std::uint8_t>{};
    stale = rc != SQLITE_ROW || u.col_i(0) != member || at.size() != order.size() ||
            !std::equal(order.begin(), order.end(), at.begin());
    if (stale) return false;
    rc = u.step();
    check(rc, "step in set");
    if (rc != SQLITE_ROW) return false;
    member = static_cast<DBKEY>(u.col_i(0));
    at = u.col_view(2);
    // This overwrites the buffer still bound to the statement, which is harmless only because the
    // statement is not stepped again before u resets it.
    order.assign(at.begin(), at.end());
    return true;
}

bool Store::read(DBKEY k, const ReadFn& f) {
    Use u(stmts_[sRecGet]);
    u.i(1, k);
    int rc = u.step();
    check(rc, "read record");
    if (rc != SQLITE_ROW) return false;
    // The span is valid only during the call, so f must copy what it wants to keep. It must not
    // call read or record on this store either, as they would reset the statement the span belongs
    // to.
    f(static_cast<TypeId>(u.col_i(0)), u.col_view(1));
    return true;
}

// A blob that is the beginning of another sorts before it, so a bare sort key without its order
// number finds the first member with that key, or the next higher one.
std::optional<Member> Store::at_or_after(SetId s, DBKEY owner, const Bytes& order) {
    Use u(stmts_[sAtOrAfter]);
    u.i(1, s).i(2, owner).b(3, order);
    int rc = u.step();
    check(rc, "find by key");
    if (rc != SQLITE_ROW) return std::nullopt;
    return u.member();
}

std::optional<Bytes> Store::order_of(SetId s, DBKEY owner, DBKEY member) {
    Use u(stmts_[sOrderOf]);
    u.i(1, s).i(2, owner).i(3, member);
    int rc = u.step();
    check(rc, "membership");
    if (rc != SQLITE_ROW) return std::nullopt;
    return u.col_b(0);
}

// The query always yields one row, with NULL for a missing side. With members at 1024 and 2048, a
// place after the first gives lo 1024 and hi 2048, after the second gives lo 2048 and no hi, and
// after key 0 gives no lo and hi 1024.
Store::Gap Store::gap_after(SetId s, DBKEY owner, DBKEY after) {
    Use u(stmts_[sGapAfter]);
    u.i(1, s).i(2, owner).i(3, after);
    int rc = u.step();
    check(rc, "membership");
    Gap g;
    if (rc != SQLITE_ROW) return g;
    if (sqlite3_column_type(stmts_[sGapAfter], 0) != SQLITE_NULL) g.lo = u.col_b(0);
    if (sqlite3_column_type(stmts_[sGapAfter], 1) != SQLITE_NULL) g.hi = u.col_b(1);
    return g;
}

// Both ends are included. To take in every order number of a sort key, hi needs that key followed
// by eight FF bytes, since the bare key sorts below its members.
std::optional<Member> Store::last_in_range(SetId s, DBKEY owner, const Bytes& lo, const Bytes& hi) {
    Use u(stmts_[sLastInRange]);
    u.i(1, s).i(2, owner).b(3, lo).b(4, hi);
    int rc = u.step();
    check(rc, "find by key");
    if (rc != SQLITE_ROW) return std::nullopt;
    return u.member();
}

std::uint32_t Store::count(SetId s, DBKEY owner) {
    Use u(stmts_[sCount]);
    u.i(1, s).i(2, owner);
    int rc = u.step();
    check(rc, "count members");
    return static_cast<std::uint32_t>(u.col_i(0));
}

std::vector<Member> Store::members(SetId s, DBKEY owner) {
    Use u(stmts_[sMembers]);
    u.i(1, s).i(2, owner);
    std::vector<Member> out;
    int rc;
    while ((rc = u.step()) == SQLITE_ROW)
        out.push_back(u.member());
    // The loop also stops on an error, so rc is checked after it; a failed scan throws rather than
    // returning part of the list.
    check(rc, "members");
    return out;
}

DBKEY Store::find_value(SetId s, DBKEY owner, DBKEY after, TypeId t, std::size_t size,
                        const ItemDef& item, const Bytes& want) {
    Use u(stmts_[sFindValue]);
    u.i(1, s).i(2, owner).i(3, after).i(4, t).i(5, static_cast<std::int64_t>(size)).b(7, want);
    // A pointer parameter looks like NULL to SQL and is handed out only under the same type name,
    // so has_value_fn receives item and nothing else can read it. No destructor is passed: item
    // stays the caller's and must live through the step.
    sqlite3_bind_pointer(stmts_[sFindValue], 6, const_cast<ItemDef*>(&item), kItemPointer, nullptr);
    int rc = u.step();
    check(rc, "scan members");
    // 0 can stand for no match because the table admits only keys from 1 up.
    return rc == SQLITE_ROW ? static_cast<DBKEY>(u.col_i(0)) : DBKEY{0};
}

std::vector<DBKEY> Store::owners(SetId s, DBKEY member) {
    Use u(stmts_[sOwners]);
    u.i(1, s).i(2, member);
    std::vector<DBKEY> out;
    int rc;
    while ((rc = u.step()) == SQLITE_ROW)
        out.push_back(static_cast<DBKEY>(u.col_i(0)));
    check(rc, "owners");
    return out;
}

std::vector<std::pair<SetId, DBKEY>> Store::memberships(DBKEY member) {
    Use u(stmts_[sMemberships]);
    u.i(1, member);
    std::vector<std::pair<SetId, DBKEY>> out;
    int rc;
    while ((rc = u.step()) == SQLITE_ROW)
        out.emplace_back(static_cast<SetId>(u.col_i(0)), static_cast<DBKEY>(u.col_i(1)));
    check(rc, "memberships");
    return out;
}

std::vector<Store::RecordRow> Store::all_records() {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, "SELECT dbkey, rtype, data FROM rec ORDER BY dbkey", -1, &st,
                             nullptr),
          "walk records");
    std::vector<RecordRow> out;
    int rc;
    {
        Use u(st);
        while ((rc = u.step()) == SQLITE_ROW)
            out.push_back({static_cast<DBKEY>(u.col_i(0)), u.col_i(1), u.col_b(2)});
    }
    // The block above ends first because Use still resets the statement in its destructor.
    // Finalizing comes before check, which may throw and would otherwise leave the statement
    // behind.
    sqlite3_finalize(st);
    check(rc, "walk records");
    return out;
}

std::vector<Store::MemberRow> Store::all_members() {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_,
                             "SELECT set_id, owner, skey, member, mtype FROM mem "
                             "ORDER BY set_id, owner, skey",
                             -1, &st, nullptr),
          "walk members");
    std::vector<MemberRow> out;
    int rc;
    {
        Use u(st);
        while ((rc = u.step()) == SQLITE_ROW)
            out.push_back({u.col_i(0), static_cast<DBKEY>(u.col_i(1)), u.col_b(2),
                           static_cast<DBKEY>(u.col_i(3)), u.col_i(4)});
    }
    sqlite3_finalize(st);
    check(rc, "walk members");
    return out;
}

// Returns only the first row of the report, so several problems show as one. If the check cannot
// run, the error text is returned, which also differs from "ok".
std::string Store::integrity() {
    std::string out, why;
    if (!query_text(db_, "PRAGMA integrity_check", out, why)) return why;
    return out;
}

// A place already taken, or a record already in this occurrence, violates a unique key and throws;
// the caller has to pick a free order first, for instance between the ends from gap_after.
void Store::insert_member(SetId s, DBKEY owner, const Bytes& order, DBKEY member, TypeId t) {
    Use u(stmts_[sMemInsert]);
    u.i(1, s).i(2, owner).b(3, order).i(4, member).i(5, t);
    check(u.step(), "connect");
}

void Store::delete_member(SetId s, DBKEY owner, DBKEY member) {
    Use u(stmts_[sMemDelete]);
    u.i(1, s).i(2, owner).i(3, member);
    check(u.step(), "disconnect");
}

void Store::delete_memberships(DBKEY member) {
    Use u(stmts_[sMemDeleteAll]);
    u.i(1, member);
    check(u.step(), "disconnect");
}

// Removes the membership rows only; the member records and their places in other sets stay. An
// occurrence that is already empty is no error.
void Store::delete_occurrence(SetId s, DBKEY owner) {
    Use u(stmts_[sOccDelete]);
    u.i(1, s).i(2, owner);
    check(u.step(), "empty set");
}

} // namespace plat::dbm
