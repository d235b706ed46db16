// The dictionary file of the database manager stand-in: an SQLite database in
// WAL mode with three tables (records, set memberships, format facts). Every
// statement is prepared once; a failing statement throws StoreError, which the
// engine turns into a status.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dbm/dbm_keys.h"
#include "platform/dbm/dbm_lock.h"
#include "platform/dbm/dbm_schema.h"
#include "platform/dbm/dml.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plat::dbm {

struct StoreError {
    DMLSTATUS status; // kFull, kBusy or kStorage
    std::string what;
};

// One membership row: a member in one owner's occurrence of a set, at the
// place given by its order key (the sort key, then an 8-byte order number).
struct Member {
    DBKEY key = 0;
    TypeId type = 0;
    Bytes order;
};

struct Record {
    TypeId type = 0;
    Bytes data;
};

class Store {
  public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing dictionary. A file that is missing, not SQLite, not a
    // dictionary, of another format version or made with another schema is
    // refused without being changed; error says why.
    static std::unique_ptr<Store> open(const std::string& path, Mode mode, std::string& error);
    // The same checks of the file, read-only and without readying the statements
    // (whether a program may sign on to it).
    static bool verify(const std::string& path, std::string& error);
    // Creates a new, empty dictionary file (the loader's first step).
    static std::unique_ptr<Store> create(const std::string& path, std::string& error);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool read_only() const { return read_only_; }
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Transactions. begin and commit (rollback) bracket one change; begin ends the
    // read transaction. Alone, each change is a transaction of its own. Grouped (a
    // program's run unit), the first change opens one transaction that every later
    // operation runs inside, each change is a savepoint in it (a refused change
    // undoes only itself), and the group ends at commit_group or rollback_group.
    void begin();
    void commit();
    void rollback() noexcept;
    void set_grouping(bool on) { grouping_ = on && !read_only_; }
    bool grouping() const { return grouping_; }
    bool group_open() const { return group_; }
    // Commits the open group, if any; throws StoreError (the group rolled back)
    // when the file refuses it.
    void commit_group();
    void rollback_group() noexcept;
    // How long a change waits for another process's transaction before it fails
    // with status::kBusy.
    static constexpr int kBusyWaitMs = 30000;
    // The read transaction that consecutive reads share: hold_read starts one
    // unless one younger than the time bound is open; end_read ends it (before
    // a change, before EXEC, at a wait for a key). Another process's changes
    // are seen once it has ended.
    void hold_read();
    void end_read() noexcept;
    // The time bound (tests set another).
    static constexpr long kReadBoundMs = 50;
    void set_read_bound(long ms) { read_bound_ms_ = ms; }

    // Records.
    std::optional<Record> record(DBKEY k);
    // Hands a record's type and area to f without copying; false when it is missing.
    using ReadFn = std::function<void(TypeId, std::span<const std::uint8_t>)>;
    bool read(DBKEY k, const ReadFn& f);
    std::optional<TypeId> record_type(DBKEY k);
    void insert_record(DBKEY k, TypeId t, const Bytes& data);
    void update_record(DBKEY k, const Bytes& data);
    // Replaces the data only while it still equals old; false when it changed.
    bool swap_record(DBKEY k, const Bytes& old, const Bytes& data);
    // Writes bytes at offset into a record of type t whose area has at least
    // size bytes, in one statement; false when there is no such record.
    bool splice_record(DBKEY k, TypeId t, std::size_t size, std::size_t offset,
                       std::span<const std::uint8_t> bytes);
    void delete_record(DBKEY k);
    std::optional<DBKEY> free_key();
    std::uint32_t record_count();

    // Members of one occurrence (owner 0: the system).
    std::optional<Member> first(SetId s, DBKEY owner);
    // The type of record owner (false when it is missing) and its first member in s.
    bool owner_first(SetId s, DBKEY owner, TypeId& type, std::optional<Member>& first);
    std::optional<Member> last(SetId s, DBKEY owner);
    std::optional<Member> next(SetId s, DBKEY owner, DBKEY after);
    std::optional<Member> prior(SetId s, DBKEY owner, DBKEY before);
    // Steps from member, which stood at order when it was found: true with the
    // next (prior) member and its order in member and order; false at the end,
    // or with stale set when member no longer stands there.
    bool step_from(SetId s, DBKEY owner, Bytes& order, bool forward, DBKEY& member, bool& stale);
    std::optional<Member> at_or_after(SetId s, DBKEY owner, const Bytes& order);
    std::optional<Member> last_in_range(SetId s, DBKEY owner, const Bytes& lo, const Bytes& hi);
    std::optional<Bytes> order_of(SetId s, DBKEY owner, DBKEY member);
    // Where a member placed after `after` goes, in one statement: lo the order of
    // after (none when it is 0 or not in the occurrence), hi the next order after
    // lo (the first member's when lo is none; none at the end).
    struct Gap {
        std::optional<Bytes> lo, hi;
    };
    Gap gap_after(SetId s, DBKEY owner, DBKEY after);
    std::uint32_t count(SetId s, DBKEY owner);
    std::vector<Member> members(SetId s, DBKEY owner);
    // The first member after the member `after` (from the first when it is 0 or
    // not in the occurrence) of type t whose area has at least size bytes and
    // holds item with the comparable value want; 0 when there is none.
    DBKEY find_value(SetId s, DBKEY owner, DBKEY after, TypeId t, std::size_t size,
                     const ItemDef& item, const Bytes& want);

    // The owners of a record in a set, ascending (0 for a system-owned set).
    std::vector<DBKEY> owners(SetId s, DBKEY member);
    // Every membership of a record as member: (set, owner).
    std::vector<std::pair<SetId, DBKEY>> memberships(DBKEY member);

    // Whole-file walks for the dumper and the integrity check, in key order.
    struct RecordRow {
        DBKEY key;
        std::int64_t type;
        Bytes data;
    };
    struct MemberRow {
        std::int64_t set;
        DBKEY owner;
        Bytes order;
        DBKEY member;
        std::int64_t type;
    };
    std::vector<RecordRow> all_records();
    std::vector<MemberRow> all_members();
    // SQLite's own check of the file ("ok" when sound).
    std::string integrity();

    void insert_member(SetId s, DBKEY owner, const Bytes& order, DBKEY member, TypeId t);
    void delete_member(SetId s, DBKEY owner, DBKEY member);
    void delete_memberships(DBKEY member);
    void delete_occurrence(SetId s, DBKEY owner);

  private:
    Store() = default;
    static std::unique_ptr<Store> open_file(const std::string& path, Mode mode, bool prepare,
                                            std::string& error);
    bool prepare_all(std::string& error);
    void check(int rc, const char* what);
    StoreError failure(int rc, const char* what) const;

    FileLock lock_; // held while the file is open, so that it is not replaced under us
    sqlite3* db_ = nullptr;
    std::string path_;
    bool read_only_ = false;
    bool reading_ = false; // a read transaction of hold_read is open
    bool grouping_ = false;
    bool group_ = false;     // the group's transaction is open
    bool change_ = false;    // a change's savepoint in it is open
    long read_since_ms_ = 0; // when it began (coarse monotonic clock)
    long read_bound_ms_ = kReadBoundMs;
    std::vector<sqlite3_stmt*> stmts_;
    Bytes key_buffer_; // korv_has_value's item key
};

// Order numbers of positional sets and of equal keys in sorted sets.
constexpr std::uint64_t kOrderBase = std::uint64_t{1} << 40;
constexpr std::uint64_t kOrderStep = 1024;
void append_order(std::uint64_t n, Bytes& out);
std::uint64_t order_number(const Bytes& order);

// Facts stored in every dictionary file.
constexpr std::int32_t kApplicationId = 0x4B4F5244; // "KORD"
constexpr int kFormatVersion = 1;

// The synchronous level: NORMAL, or FULL when KORVELDIN_DBSYNC=FULL.
const char* sync_setting();

} // namespace plat::dbm
