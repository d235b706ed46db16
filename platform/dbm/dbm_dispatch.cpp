// The manager's entry: dml_call runs one operation by number on this process's
// run unit; the DML_ functions are its callers as the programs name them.
#include <cstdlib>
#include <memory>

#include "dbm_runit.h"
#include "dbm_trace.h"
#include "dml.h"
#include "platform/settings/settings.h"

namespace plat::dbm {

namespace detail {
void note_machine_activity(); // dbm_locate.cpp
} // namespace detail

namespace {

std::unique_ptr<Engine>& unit() {
    static std::unique_ptr<Engine> e;
    return e;
}

struct OpName {
    std::uint16_t op;
    const char* name;
};

constexpr OpName kOpNames[] = {
    {op::kIntersect, "INTERSECT"},
    {op::kIsCurrent, "ISCURRENT"},
    {op::kCreateRecord, "CREATERECORD"},
    {op::kErrorStop, "ERRORSTOP"},
    {op::kMode, "MODE"},
    {op::kDeleteCurrent, "DELETECURRENT"},
    {op::kDeleteMember, "DELETEMEMBER"},
    {op::kFindFirstMember, "FINDFIRSTMEMBER"},
    {op::kFindFirstOwner, "FINDFIRSTOWNER"},
    {op::kFindLastMember, "FINDLASTMEMBER"},
    {op::kFindFirstWith, "FINDFIRSTWITH"},
    {op::kFindBySortKey, "FINDBYSORTKEY"},
    {op::kFindNextMember, "FINDNEXTMEMBER"},
    {op::kFindNextWith, "FINDNEXTWITH"},
    {op::kFindNextOwner, "FINDNEXTOWNER"},
    {op::kFindPriorMember, "FINDPRIORMEMBER"},
    {op::kGetCurrent, "GETCURRENT"},
    {op::kGetMember, "GETMEMBER"},
    {op::kGetCurrentItem, "GETCURRENTITEM"},
    {op::kGetMemberItem, "GETMEMBERITEM"},
    {op::kGetOwnerItem, "GETOWNERITEM"},
    {op::kCountMembers, "COUNTMEMBERS"},
    {op::kInsertMember, "INSERTMEMBER"},
    {op::kInsertOwner, "INSERTOWNER"},
    {op::kPutCurrentItem, "PUTCURRENTITEM"},
    {op::kPutMemberItem, "PUTMEMBERITEM"},
    {op::kPutOwnerItem, "PUTOWNERITEM"},
    {op::kRemoveMember, "REMOVEMEMBER"},
    {op::kEmptySet, "EMPTYSET"},
    {op::kMemberToCurrent, "MEMBERTOCURRENT"},
    {op::kFindByDbkey, "FINDBYDBKEY"},
    {op::kFindOwnerOfCurrent, "FINDOWNEROFCURRENT"},
    {op::kFindOwnerVia, "FINDOWNERVIA"},
    {op::kClearMember, "CLEARMEMBER"},
    {op::kOwnerToMember, "OWNERTOMEMBER"},
    {op::kFindMemberByDbkey, "FINDMEMBERBYDBKEY"},
    {op::kFirstUnderCurrent, "FIRSTUNDERCURRENT"},
    {op::kFirstUnderMember, "FIRSTUNDERMEMBER"},
    {op::kFirstUnderOwner, "FIRSTUNDEROWNER"},
    {op::kFirstUnderDbkey, "FIRSTUNDERDBKEY"},
    {op::kGetCurrentDbkey, "GETCURRENTDBKEY"},
    {op::kGetMemberDbkey, "GETMEMBERDBKEY"},
    {op::kGetOwnerDbkey, "GETOWNERDBKEY"},
    {op::kFindNearest, "FINDNEAREST"},
    {op::kHasMember, "HASMEMBER"},
    {op::kHasOwner, "HASOWNER"},
};

} // namespace

const char* operation_name(std::uint16_t o) {
    for (const OpName& n : kOpNames)
        if (n.op == o) return n.name;
    return "";
}

std::string dictionary_path() {
    return settings::dictionary_path();
}

Engine* run_unit() {
    return unit().get();
}

bool open_run_unit(const std::string& path, std::string& error) {
    unit().reset();
    unit() = Engine::open(path, error);
    return unit() != nullptr;
}

void close_run_unit() {
    unit().reset();
}

DMLSTATUS dml_call(std::uint16_t o, DmlArgs& args) {
    detail::note_machine_activity();
    Engine* e = unit().get();
    DMLSTATUS st = e ? e->call(o, args) : status::kNotLocated;
    trace_call(o, args, st, e);
    return st;
}

} // namespace plat::dbm

using plat::dbm::dml_call;
using plat::dbm::DmlArgs;
namespace op = plat::dbm::op;

namespace {

DMLSTATUS names_only(std::uint16_t o, std::string_view names) {
    DmlArgs a;
    a.names = names;
    return dml_call(o, a);
}

DMLSTATUS names_in(std::uint16_t o, std::string_view names, std::span<const std::uint8_t> in) {
    DmlArgs a;
    a.names = names;
    a.in = in;
    return dml_call(o, a);
}

DMLSTATUS names_out(std::uint16_t o, std::string_view names, std::span<std::uint8_t> out) {
    DmlArgs a;
    a.names = names;
    a.out = out;
    return dml_call(o, a);
}

DMLSTATUS names_key(std::uint16_t o, std::string_view names, DBKEY key) {
    DmlArgs a;
    a.names = names;
    a.key = key;
    return dml_call(o, a);
}

DMLSTATUS key_out(std::uint16_t o, std::string_view names, DBKEY& key) {
    DmlArgs a;
    a.names = names;
    DMLSTATUS st = dml_call(o, a);
    if (st == 0) key = a.key;
    return st;
}

} // namespace

DMLSTATUS DML_FINDFIRSTMEMBER(std::string_view set) {
    return names_only(op::kFindFirstMember, set);
}
DMLSTATUS DML_FINDLASTMEMBER(std::string_view set) {
    return names_only(op::kFindLastMember, set);
}
DMLSTATUS DML_FINDNEXTMEMBER(std::string_view set) {
    return names_only(op::kFindNextMember, set);
}
DMLSTATUS DML_FINDPRIORMEMBER(std::string_view set) {
    return names_only(op::kFindPriorMember, set);
}
DMLSTATUS DML_FINDFIRSTOWNER(std::string_view set) {
    return names_only(op::kFindFirstOwner, set);
}
DMLSTATUS DML_FINDNEXTOWNER(std::string_view set) {
    return names_only(op::kFindNextOwner, set);
}
DMLSTATUS DML_FINDBYSORTKEY(std::string_view set, std::span<const std::uint8_t> key) {
    return names_in(op::kFindBySortKey, set, key);
}
DMLSTATUS DML_FINDNEAREST(std::string_view set, std::span<const std::uint8_t> key) {
    return names_in(op::kFindNearest, set, key);
}
DMLSTATUS DML_FINDFIRSTWITH(std::string_view itemset, std::span<const std::uint8_t> value) {
    return names_in(op::kFindFirstWith, itemset, value);
}
DMLSTATUS DML_FINDNEXTWITH(std::string_view itemset, std::span<const std::uint8_t> value) {
    return names_in(op::kFindNextWith, itemset, value);
}
DMLSTATUS DML_FINDBYDBKEY(DBKEY key) {
    return names_key(op::kFindByDbkey, {}, key);
}
DMLSTATUS DML_FINDMEMBERBYDBKEY(std::string_view set, DBKEY key) {
    return names_key(op::kFindMemberByDbkey, set, key);
}
DMLSTATUS DML_FINDOWNEROFCURRENT(std::string_view set) {
    return names_only(op::kFindOwnerOfCurrent, set);
}
DMLSTATUS DML_FINDOWNERVIA(std::string_view sets) {
    return names_only(op::kFindOwnerVia, sets);
}
DMLSTATUS DML_FIRSTUNDERCURRENT(std::string_view set) {
    return names_only(op::kFirstUnderCurrent, set);
}
DMLSTATUS DML_FIRSTUNDERMEMBER(std::string_view sets) {
    return names_only(op::kFirstUnderMember, sets);
}
DMLSTATUS DML_FIRSTUNDEROWNER(std::string_view sets) {
    return names_only(op::kFirstUnderOwner, sets);
}
DMLSTATUS DML_FIRSTUNDERDBKEY(std::string_view set, DBKEY key) {
    return names_key(op::kFirstUnderDbkey, set, key);
}
DMLSTATUS DML_MEMBERTOCURRENT(std::string_view set) {
    return names_only(op::kMemberToCurrent, set);
}
DMLSTATUS DML_CLEARMEMBER(std::string_view set) {
    return names_only(op::kClearMember, set);
}
DMLSTATUS DML_OWNERTOMEMBER(std::string_view sets) {
    return names_only(op::kOwnerToMember, sets);
}
DMLSTATUS DML_ISCURRENT(DBKEY key) {
    return names_key(op::kIsCurrent, {}, key);
}
DMLSTATUS DML_HASMEMBER(std::string_view set) {
    return names_only(op::kHasMember, set);
}
DMLSTATUS DML_HASOWNER(std::string_view set) {
    return names_only(op::kHasOwner, set);
}
DMLSTATUS DML_GETCURRENTDBKEY(DBKEY& key) {
    return key_out(op::kGetCurrentDbkey, {}, key);
}
DMLSTATUS DML_GETMEMBERDBKEY(std::string_view set, DBKEY& key) {
    return key_out(op::kGetMemberDbkey, set, key);
}
DMLSTATUS DML_GETOWNERDBKEY(std::string_view set, DBKEY& key) {
    return key_out(op::kGetOwnerDbkey, set, key);
}
DMLSTATUS DML_GETCURRENT(std::span<std::uint8_t> area) {
    return names_out(op::kGetCurrent, {}, area);
}
DMLSTATUS DML_GETMEMBER(std::string_view set, std::span<std::uint8_t> area) {
    return names_out(op::kGetMember, set, area);
}
DMLSTATUS DML_GETCURRENTITEM(std::string_view item, std::span<std::uint8_t> area) {
    return names_out(op::kGetCurrentItem, item, area);
}
DMLSTATUS DML_GETMEMBERITEM(std::string_view itemset, std::span<std::uint8_t> area) {
    return names_out(op::kGetMemberItem, itemset, area);
}
DMLSTATUS DML_GETOWNERITEM(std::string_view itemset, std::span<std::uint8_t> area) {
    return names_out(op::kGetOwnerItem, itemset, area);
}
DMLSTATUS DML_COUNTMEMBERS(std::string_view set, std::uint32_t& count) {
    DmlArgs a;
    a.names = set;
    DMLSTATUS st = dml_call(op::kCountMembers, a);
    if (st == 0) count = a.count;
    return st;
}
DMLSTATUS DML_PUTCURRENTITEM(std::string_view item, std::span<const std::uint8_t> value) {
    return names_in(op::kPutCurrentItem, item, value);
}
DMLSTATUS DML_PUTMEMBERITEM(std::string_view itemset, std::span<const std::uint8_t> value) {
    return names_in(op::kPutMemberItem, itemset, value);
}
DMLSTATUS DML_PUTOWNERITEM(std::string_view itemset, std::span<const std::uint8_t> value) {
    return names_in(op::kPutOwnerItem, itemset, value);
}
DMLSTATUS DML_CREATERECORD(std::string_view type, std::span<const std::uint8_t> area) {
    return names_in(op::kCreateRecord, type, area);
}
DMLSTATUS DML_DELETECURRENT() {
    return names_only(op::kDeleteCurrent, {});
}
DMLSTATUS DML_DELETEMEMBER(std::string_view set) {
    return names_only(op::kDeleteMember, set);
}
DMLSTATUS DML_INSERTMEMBER(std::string_view set) {
    return names_only(op::kInsertMember, set);
}
DMLSTATUS DML_INSERTOWNER(std::string_view set) {
    return names_only(op::kInsertOwner, set);
}
DMLSTATUS DML_REMOVEMEMBER(std::string_view set) {
    return names_only(op::kRemoveMember, set);
}
DMLSTATUS DML_EMPTYSET(std::string_view set) {
    return names_only(op::kEmptySet, set);
}
DMLSTATUS DML_INTERSECT(std::string_view sets) {
    return names_only(op::kIntersect, sets);
}
DMLSTATUS DML_ERRORSTOP() {
    return names_only(op::kErrorStop, {});
}
