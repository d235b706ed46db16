// The manager's operations, one table: number, name, the shape of the DML_ function,
// whether it changes the dictionary, and the engine's handler. The operation constants,
// the DML_ functions, the names in the trace and the engine's dispatch all follow from
// DML_OPERATIONS.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// X(NAME, constant, number, shape, kind, handler): DML_NAME is the function, op::constant
// the number; kind is Read or Change (a change ends the run unit's read transaction and
// commits on its own); the handler is an expression of the engine on its DmlArgs a and
// number o.
// clang-format off
#define DML_OPERATIONS(X)                                                                           \
    X(INTERSECT,          kIntersect,          1,   Names,       Change, intersect(a))              \
    X(ISCURRENT,          kIsCurrent,          6,   Key,         Read,   is_current(a))             \
    X(CREATERECORD,       kCreateRecord,       8,   NamesIn,     Change, create(a))                 \
    X(ERRORSTOP,          kErrorStop,          9,   None,        Read,   status::kOk)               \
    X(MODE,               kMode,               11,  Mode,        Read,   status::kOk)               \
    X(DELETECURRENT,      kDeleteCurrent,      16,  None,        Change, erase(a, false))           \
    X(DELETEMEMBER,       kDeleteMember,       17,  Names,       Change, erase(a, true))            \
    X(FINDFIRSTMEMBER,    kFindFirstMember,    20,  Names,       Read,   find_end(a, true))         \
    X(FINDFIRSTOWNER,     kFindFirstOwner,     21,  Names,       Read,   find_owner(a, true))       \
    X(FINDLASTMEMBER,     kFindLastMember,     23,  Names,       Read,   find_end(a, false))        \
    X(FINDFIRSTWITH,      kFindFirstWith,      25,  NamesIn,     Read,   find_with(a, true))        \
    X(FINDBYSORTKEY,      kFindBySortKey,      26,  NamesIn,     Read,   find_key(a, false))        \
    X(FINDNEXTMEMBER,     kFindNextMember,     27,  Names,       Read,   find_step(a, true))        \
    X(FINDNEXTWITH,       kFindNextWith,       28,  NamesIn,     Read,   find_with(a, false))       \
    X(FINDNEXTOWNER,      kFindNextOwner,      30,  Names,       Read,   find_owner(a, false))      \
    X(FINDPRIORMEMBER,    kFindPriorMember,    36,  Names,       Read,   find_step(a, false))       \
    X(GETCURRENT,         kGetCurrent,         39,  Out,         Read,   get_area(a, Who::Current)) \
    X(GETMEMBER,          kGetMember,          40,  NamesOut,    Read,   get_area(a, Who::Member))  \
    X(GETCURRENTITEM,     kGetCurrentItem,     42,  NamesOut,    Read,   get_item(a, Who::Current)) \
    X(GETMEMBERITEM,      kGetMemberItem,      43,  NamesOut,    Read,   get_item(a, Who::Member))  \
    X(GETOWNERITEM,       kGetOwnerItem,       44,  NamesOut,    Read,   get_item(a, Who::Owner))   \
    X(COUNTMEMBERS,       kCountMembers,       45,  NamesCount,  Read,   count(a))                  \
    X(INSERTMEMBER,       kInsertMember,       50,  Names,       Change, insert(a))                 \
    X(INSERTOWNER,        kInsertOwner,        51,  Names,       Change, insert_as_owner(a))        \
    X(PUTCURRENTITEM,     kPutCurrentItem,     58,  NamesIn,     Change, put_item(a, Who::Current)) \
    X(PUTMEMBERITEM,      kPutMemberItem,      59,  NamesIn,     Change, put_item(a, Who::Member))  \
    X(PUTOWNERITEM,       kPutOwnerItem,       60,  NamesIn,     Change, put_item(a, Who::Owner))   \
    X(REMOVEMEMBER,       kRemoveMember,       65,  Names,       Change, remove(a))                 \
    X(EMPTYSET,           kEmptySet,           67,  Names,       Change, empty(a))                  \
    X(MEMBERTOCURRENT,    kMemberToCurrent,    69,  Names,       Read,   to_current(a))             \
    X(FINDBYDBKEY,        kFindByDbkey,        72,  Key,         Read,   find_by_key(a))            \
    X(FINDOWNEROFCURRENT, kFindOwnerOfCurrent, 74,  Names,       Read,   find_owner_of(a))          \
    X(FINDOWNERVIA,       kFindOwnerVia,       76,  Names,       Read,   owner_via(a))              \
    X(CLEARMEMBER,        kClearMember,        77,  Names,       Read,   clear(a))                  \
    X(OWNERTOMEMBER,      kOwnerToMember,      78,  Names,       Read,   owner_to(a))               \
    X(FINDMEMBERBYDBKEY,  kFindMemberByDbkey,  79,  NamesKey,    Read,   find_member_by_key(a))     \
    X(FIRSTUNDERCURRENT,  kFirstUnderCurrent,  80,  Names,       Read,   first_under(a, o))         \
    X(FIRSTUNDERMEMBER,   kFirstUnderMember,   82,  Names,       Read,   first_under(a, o))         \
    X(FIRSTUNDEROWNER,    kFirstUnderOwner,    84,  Names,       Read,   first_under(a, o))         \
    X(FIRSTUNDERDBKEY,    kFirstUnderDbkey,    85,  NamesKey,    Read,   first_under(a, o))         \
    X(GETCURRENTDBKEY,    kGetCurrentDbkey,    86,  KeyOut,      Read,   get_key(a, Who::Current))  \
    X(GETMEMBERDBKEY,     kGetMemberDbkey,     87,  NamesKeyOut, Read,   get_key(a, Who::Member))   \
    X(GETOWNERDBKEY,      kGetOwnerDbkey,      89,  NamesKeyOut, Read,   get_key(a, Who::Owner))    \
    X(FINDNEAREST,        kFindNearest,        107, NamesIn,     Read,   find_key(a, true))         \
    X(HASMEMBER,          kHasMember,          108, Names,       Read,   has(a, true))              \
    X(HASOWNER,           kHasOwner,           109, Names,       Read,   has(a, false))

// The shapes: F(NAME, constant, parameters, arguments) with the parameters of the DML_
// function and the arguments that fill the call (dml_invoke). Mode has no DML_ function.
#define DML_SHAPE_Names(F, N, K)       F(N, K, (std::string_view names), (names))
#define DML_SHAPE_NamesIn(F, N, K)     F(N, K, (std::string_view names, std::span<const std::uint8_t> in), (names, in))
#define DML_SHAPE_NamesOut(F, N, K)    F(N, K, (std::string_view names, std::span<std::uint8_t> out), (names, out))
#define DML_SHAPE_NamesKey(F, N, K)    F(N, K, (std::string_view names, DBKEY key), (names, key))
#define DML_SHAPE_NamesKeyOut(F, N, K) F(N, K, (std::string_view names, DBKEY& key), (names, ::plat::dbm::KeyOut{key}))
#define DML_SHAPE_NamesCount(F, N, K)  F(N, K, (std::string_view names, std::uint32_t& count), (names, ::plat::dbm::CountOut{count}))
#define DML_SHAPE_Key(F, N, K)         F(N, K, (DBKEY key), (key))
#define DML_SHAPE_KeyOut(F, N, K)      F(N, K, (DBKEY& key), (::plat::dbm::KeyOut{key}))
#define DML_SHAPE_Out(F, N, K)         F(N, K, (std::span<std::uint8_t> out), (out))
#define DML_SHAPE_None(F, N, K)        F(N, K, (), ())
#define DML_SHAPE_Mode(F, N, K)
// clang-format on
