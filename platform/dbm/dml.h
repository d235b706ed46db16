// The database manager's operations as the programs call them: DML_LOCATE signs
// on through vector slot 0x66, every other DML_ function is one call of the
// manager's entry by operation number (plat::dbm::dml_call).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dbm/dml_ops.h"

using DMLSTATUS = std::uint16_t;
using DBKEY = std::uint16_t;

namespace plat::dbm {

// Statuses. Everything from kMisuse up is the engine refusing a call that no
// correct program makes; every caller treats it as fatal.
namespace status {
constexpr DMLSTATUS kOk = 0;
constexpr DMLSTATUS kUnknownName = 2;   // a record type, set or item the schema does not know
constexpr DMLSTATUS kItemNotInType = 4; // the addressed record type has no such item
constexpr DMLSTATUS kFull = 17;         // no database key free, or the disk is full
constexpr DMLSTATUS kNoOwner = 21;
constexpr DMLSTATUS kNoMember = 22;    // also: no current record
constexpr DMLSTATUS kBadSlot = 30;     // DML_LOCATE: slot above 255
constexpr DMLSTATUS kNotResident = 60; // DML_LOCATE: no signature, or no valid dictionary
constexpr DMLSTATUS kNone = 255;       // end of set, not found, empty, no

constexpr DMLSTATUS kMisuse = 200;
constexpr DMLSTATUS kNotLocated = 201;   // an operation before a successful DML_LOCATE
constexpr DMLSTATUS kBadOperation = 202; // no operation with that number
constexpr DMLSTATUS kNotSorted = 204;    // a sort-key find on a set kept in insertion order
constexpr DMLSTATUS kOwnerType = 205; // that record cannot own the set (or the set is system-owned)
constexpr DMLSTATUS kMemberType = 206;   // that record type is not a member type of the set
constexpr DMLSTATUS kNoSuchKey = 207;    // no record has that database key
constexpr DMLSTATUS kConnected = 208;    // already connected in the set
constexpr DMLSTATUS kNotConnected = 209; // not connected in the set's current occurrence
constexpr DMLSTATUS kDuplicate = 210;    // a second member with that key in a unique set
constexpr DMLSTATUS kAreaTooSmall = 211; // data area smaller than the record or item
constexpr DMLSTATUS kStorage = 212;      // the dictionary file failed (I/O)
constexpr DMLSTATUS kReadOnly = 213;     // a change to a dictionary opened read-only
constexpr DMLSTATUS kBusy = 214;         // another program held the dictionary past the wait
} // namespace status

// What to tell the user in place of a fatal report's own description when the
// database code is a status this run unit returned for a cause of its own (the
// dictionary held by another program); nullptr for every other code.
const char* status_cause(int dbcode);

// Operation numbers of the manager's entry.
namespace op {
#define DML_OP_CONSTANT_(NAME, K, NUM, SHAPE, KIND, HANDLER) constexpr std::uint16_t K = NUM;
DML_OPERATIONS(DML_OP_CONSTANT_)
#undef DML_OP_CONSTANT_
} // namespace op

// What a DML_ function takes and gives back (the shapes of dml_ops.h).
enum class DmlShape {
    Names,
    NamesIn,
    NamesOut,
    NamesKey,
    NamesKeyOut,
    NamesCount,
    Key,
    KeyOut,
    Out,
    None,
    Mode
};
struct DmlOperation {
    std::uint16_t op;
    const char* name;
    DmlShape shape;
};
inline constexpr DmlOperation kDmlOperations[] = {
#define DML_OP_ROW_(NAME, K, NUM, SHAPE, KIND, HANDLER) {NUM, #NAME, DmlShape::SHAPE},
    DML_OPERATIONS(DML_OP_ROW_)
#undef DML_OP_ROW_
};

// The arguments of one call of the entry. names: "SET", "ITEM", "ITEM,SET",
// "SET1,SET2" or "S1,S2,S3" (blanks around a name are ignored); in: a key,
// value or new record's area; out: the area a GET fills (at most its size is
// written); key: a database key in, or the key a GET...DBKEY returns; count:
// what DML_COUNTMEMBERS returns; mode: the word of operation 11.
struct DmlArgs {
    std::string_view names;
    std::span<const std::uint8_t> in;
    std::span<std::uint8_t> out;
    DBKEY key = 0;
    std::uint32_t count = 0;
    std::uint16_t mode = 0;
};

// A DML_ function's outputs: the key of a GET...DBKEY, the count of DML_COUNTMEMBERS.
struct KeyOut {
    DBKEY& key;
};
struct CountOut {
    std::uint32_t& count;
};

namespace detail {
inline void put(DmlArgs& a, std::string_view v) {
    a.names = v;
}
inline void put(DmlArgs& a, std::span<const std::uint8_t> v) {
    a.in = v;
}
inline void put(DmlArgs& a, std::span<std::uint8_t> v) {
    a.out = v;
}
inline void put(DmlArgs& a, DBKEY v) {
    a.key = v;
}
inline void put(DmlArgs&, KeyOut) {}
inline void put(DmlArgs&, CountOut) {}
template <class P> void take(const DmlArgs&, const P&) {}
inline void take(const DmlArgs& a, const KeyOut& k) {
    k.key = a.key;
}
inline void take(const DmlArgs& a, const CountOut& c) {
    c.count = a.count;
}
} // namespace detail

// One call through call(op, args) with a DML_ function's parameters in their order;
// the outputs are written only when the status is 0.
template <class Call, class... P> DMLSTATUS dml_invoke(Call&& call, std::uint16_t o, P... p) {
    DmlArgs a;
    (detail::put(a, p), ...);
    const DMLSTATUS st = call(o, a);
    if (st == status::kOk) (detail::take(a, p), ...);
    return st;
}

// The entry: one operation of this process's run unit.
DMLSTATUS dml_call(std::uint16_t op, DmlArgs& args);

// Called by the root process of a DOS machine at start-up: opens the dictionary
// (KORVELDIN_DICTIONARY, else $XDG_DATA_HOME/korveldin/dictionary.db, else
// ~/.local/share/korveldin/dictionary.db) and, when it is a valid dictionary,
// writes vector 0x66 with the manager's segments and signatures.
bool install_manager();

} // namespace plat::dbm

DMLSTATUS DML_LOCATE(std::uint16_t slot);

// DML_NAME for every row of DML_OPERATIONS but MODE, with its shape's parameters:
//   Names (names)           NamesIn (names, in)      NamesOut (names, out)
//   NamesKey (names, key)   NamesKeyOut (names, DBKEY& key)
//   NamesCount (names, std::uint32_t& count)          Key (key)   KeyOut (DBKEY& key)
//   Out (out)               None ()
// e.g. DML_FINDBYSORTKEY(std::string_view set, std::span<const std::uint8_t> key).
#define DML_DECLARE_FN_(NAME, K, PARAMS, ARGS) DMLSTATUS DML_##NAME PARAMS;
#define DML_DECLARE_ROW_(NAME, K, NUM, SHAPE, KIND, HANDLER)                                       \
    DML_SHAPE_##SHAPE(DML_DECLARE_FN_, NAME, K)
DML_OPERATIONS(DML_DECLARE_ROW_)
#undef DML_DECLARE_ROW_
#undef DML_DECLARE_FN_
