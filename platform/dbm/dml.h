// The database manager's operations as the programs call them: DML_LOCATE signs
// on through vector slot 0x66, every other DML_ function is one call of the
// manager's entry by operation number (plat::dbm::dml_call).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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
constexpr DMLSTATUS kStorage = 212;      // the dictionary file failed (I/O, locked too long)
constexpr DMLSTATUS kReadOnly = 213;     // a change to a dictionary opened read-only
} // namespace status

// Operation numbers of the manager's entry.
namespace op {
constexpr std::uint16_t kIntersect = 1;
constexpr std::uint16_t kIsCurrent = 6;
constexpr std::uint16_t kCreateRecord = 8;
constexpr std::uint16_t kErrorStop = 9;
constexpr std::uint16_t kMode = 11;
constexpr std::uint16_t kDeleteCurrent = 16;
constexpr std::uint16_t kDeleteMember = 17;
constexpr std::uint16_t kFindFirstMember = 20;
constexpr std::uint16_t kFindFirstOwner = 21;
constexpr std::uint16_t kFindLastMember = 23;
constexpr std::uint16_t kFindFirstWith = 25;
constexpr std::uint16_t kFindBySortKey = 26;
constexpr std::uint16_t kFindNextMember = 27;
constexpr std::uint16_t kFindNextWith = 28;
constexpr std::uint16_t kFindNextOwner = 30;
constexpr std::uint16_t kFindPriorMember = 36;
constexpr std::uint16_t kGetCurrent = 39;
constexpr std::uint16_t kGetMember = 40;
constexpr std::uint16_t kGetCurrentItem = 42;
constexpr std::uint16_t kGetMemberItem = 43;
constexpr std::uint16_t kGetOwnerItem = 44;
constexpr std::uint16_t kCountMembers = 45;
constexpr std::uint16_t kInsertMember = 50;
constexpr std::uint16_t kInsertOwner = 51;
constexpr std::uint16_t kPutCurrentItem = 58;
constexpr std::uint16_t kPutMemberItem = 59;
constexpr std::uint16_t kPutOwnerItem = 60;
constexpr std::uint16_t kRemoveMember = 65;
constexpr std::uint16_t kEmptySet = 67;
constexpr std::uint16_t kMemberToCurrent = 69;
constexpr std::uint16_t kFindByDbkey = 72;
constexpr std::uint16_t kFindOwnerOfCurrent = 74;
constexpr std::uint16_t kFindOwnerVia = 76;
constexpr std::uint16_t kClearMember = 77;
constexpr std::uint16_t kOwnerToMember = 78;
constexpr std::uint16_t kFindMemberByDbkey = 79;
constexpr std::uint16_t kFirstUnderCurrent = 80;
constexpr std::uint16_t kFirstUnderMember = 82;
constexpr std::uint16_t kFirstUnderOwner = 84;
constexpr std::uint16_t kFirstUnderDbkey = 85;
constexpr std::uint16_t kGetCurrentDbkey = 86;
constexpr std::uint16_t kGetMemberDbkey = 87;
constexpr std::uint16_t kGetOwnerDbkey = 89;
constexpr std::uint16_t kFindNearest = 107;
constexpr std::uint16_t kHasMember = 108;
constexpr std::uint16_t kHasOwner = 109;
} // namespace op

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

// The entry: one operation of this process's run unit.
DMLSTATUS dml_call(std::uint16_t op, DmlArgs& args);

// Called by the root process of a DOS machine at start-up: opens the dictionary
// (KORVELDIN_DICTIONARY, else $XDG_DATA_HOME/korveldin/dictionary.db, else
// ~/.local/share/korveldin/dictionary.db) and, when it is a valid dictionary,
// writes vector 0x66 with the manager's segments and signatures.
bool install_manager();

} // namespace plat::dbm

DMLSTATUS DML_LOCATE(std::uint16_t slot);

DMLSTATUS DML_FINDFIRSTMEMBER(std::string_view set);
DMLSTATUS DML_FINDLASTMEMBER(std::string_view set);
DMLSTATUS DML_FINDNEXTMEMBER(std::string_view set);
DMLSTATUS DML_FINDPRIORMEMBER(std::string_view set);
DMLSTATUS DML_FINDFIRSTOWNER(std::string_view set);
DMLSTATUS DML_FINDNEXTOWNER(std::string_view set);
DMLSTATUS DML_FINDBYSORTKEY(std::string_view set, std::span<const std::uint8_t> key);
DMLSTATUS DML_FINDNEAREST(std::string_view set, std::span<const std::uint8_t> key);
DMLSTATUS DML_FINDFIRSTWITH(std::string_view itemset, std::span<const std::uint8_t> value);
DMLSTATUS DML_FINDNEXTWITH(std::string_view itemset, std::span<const std::uint8_t> value);
DMLSTATUS DML_FINDBYDBKEY(DBKEY key);
DMLSTATUS DML_FINDMEMBERBYDBKEY(std::string_view set, DBKEY key);
DMLSTATUS DML_FINDOWNEROFCURRENT(std::string_view set);
DMLSTATUS DML_FINDOWNERVIA(std::string_view sets);
DMLSTATUS DML_FIRSTUNDERCURRENT(std::string_view set);
DMLSTATUS DML_FIRSTUNDERMEMBER(std::string_view sets);
DMLSTATUS DML_FIRSTUNDEROWNER(std::string_view sets);
DMLSTATUS DML_FIRSTUNDERDBKEY(std::string_view set, DBKEY key);
DMLSTATUS DML_MEMBERTOCURRENT(std::string_view set);
DMLSTATUS DML_CLEARMEMBER(std::string_view set);
DMLSTATUS DML_OWNERTOMEMBER(std::string_view sets);
DMLSTATUS DML_ISCURRENT(DBKEY key);
DMLSTATUS DML_HASMEMBER(std::string_view set);
DMLSTATUS DML_HASOWNER(std::string_view set);
DMLSTATUS DML_GETCURRENTDBKEY(DBKEY& key);
DMLSTATUS DML_GETMEMBERDBKEY(std::string_view set, DBKEY& key);
DMLSTATUS DML_GETOWNERDBKEY(std::string_view set, DBKEY& key);
DMLSTATUS DML_GETCURRENT(std::span<std::uint8_t> area);
DMLSTATUS DML_GETMEMBER(std::string_view set, std::span<std::uint8_t> area);
DMLSTATUS DML_GETCURRENTITEM(std::string_view item, std::span<std::uint8_t> area);
DMLSTATUS DML_GETMEMBERITEM(std::string_view itemset, std::span<std::uint8_t> area);
DMLSTATUS DML_GETOWNERITEM(std::string_view itemset, std::span<std::uint8_t> area);
DMLSTATUS DML_COUNTMEMBERS(std::string_view set, std::uint32_t& count);
DMLSTATUS DML_PUTCURRENTITEM(std::string_view item, std::span<const std::uint8_t> value);
DMLSTATUS DML_PUTMEMBERITEM(std::string_view itemset, std::span<const std::uint8_t> value);
DMLSTATUS DML_PUTOWNERITEM(std::string_view itemset, std::span<const std::uint8_t> value);
DMLSTATUS DML_CREATERECORD(std::string_view type, std::span<const std::uint8_t> area);
DMLSTATUS DML_DELETECURRENT();
DMLSTATUS DML_DELETEMEMBER(std::string_view set);
DMLSTATUS DML_INSERTMEMBER(std::string_view set);
DMLSTATUS DML_INSERTOWNER(std::string_view set);
DMLSTATUS DML_REMOVEMEMBER(std::string_view set);
DMLSTATUS DML_EMPTYSET(std::string_view set);
DMLSTATUS DML_INTERSECT(std::string_view sets);
DMLSTATUS DML_ERRORSTOP();
