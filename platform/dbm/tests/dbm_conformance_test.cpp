// Conformance of the database manager stand-in: a table of operation runs on a
// small fixture, each with the statuses its steps must give and the currency
// and set order it must leave. Every run goes through the entry (dml_call) by
// operation number, on a fresh copy of the fixture.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"
#include "platform/dbm/tests/dbm_testing.h"

namespace {

using namespace dbmtest;
using namespace plat::dbm;
namespace L = plat::dbm::layout;

// One operation call and what it must give. Fields that an operation doesn't use stay empty, and
// the run then leaves the matching argument at its default; the four builders below fill the usual
// combinations.
struct Step {
    std::uint16_t op;
    std::string names;
    Bytes in;
    std::string key; // a label whose key the step passes
    DMLSTATUS expect;
    std::string out; // GET...ITEM: the value; GET...DBKEY: the label; COUNTMEMBERS: the count
    // Set by G. While it is false, the run passes no output area and compares nothing but the
    // status, so S(op::kCountMembers, ...) checks that counting works without saying how many
    // there are.
    bool check_out = false;
};

// A step judged by its status alone, for operations that need no more than names.
Step S(std::uint16_t op, std::string names, DMLSTATUS st) {
    return {op, std::move(names), {}, "", st, "", false};
}
// Adds input bytes: a sort key, an item value or a whole record area. The bytes have to match the
// layout of the item or record concerned, because a short area is an expected error of its own
// (kAreaTooSmall).
Step V(std::uint16_t op, std::string names, Bytes in, DMLSTATUS st) {
    return {op, std::move(names), std::move(in), "", st, "", false};
}
// Passes a record by its fixture label rather than by number. The label becomes a database key
// when the step runs, because the keys are not known until the fixture has been built.
Step K(std::uint16_t op, std::string names, std::string label, DMLSTATUS st) {
    return {op, std::move(names), {}, std::move(label), st, "", false};
}
// The expected value is compared after status 0. With another expected status, out is ignored,
// which is why such steps give "".
Step G(std::uint16_t op, std::string names, DMLSTATUS st, std::string out) {
    return {op, std::move(names), {}, "", st, std::move(out), true};
}

// One row of the table. The steps share one run unit, so each starts from the currency the
// previous one left, and moving a step can change what the later ones find. Either list may be
// empty, which skips that check.
struct Case {
    const char* title;
    std::vector<Step> steps;
    std::vector<std::string> currency; // "CR=RC", "PDRECS.M=RC", "PDRECS.O=SALES", "X.M=-"
    std::vector<std::string> order;    // "PDGROUPS/PDGNAME=CUST-NO,FILLER" under the current owner
};

// NONE is an answer as well as a miss. Deleting or removing the last member returns it although
// the operation took effect: in the DESCRIPS run "Third line." is deleted with NONE, and the final
// order holds just "Changed.". NOOWN and NOMEM mean the set has no current owner or the position
// no current record.
constexpr DMLSTATUS OK = 0, NONE = 255, NOOWN = 21, NOMEM = 22;

// The RLNTYPE key: RLNSET, a filler byte, RLNAME.
Bytes rln_key(char set, std::string_view name) {
    // Has the same shape as bytes 9 to 42 of a RELATION record: set character at 9, filler at 10,
    // then the name with its length byte from 11. That makes 1 + 1 + 32 = 34 bytes, which is
    // kRlnTypeKeySize.
    return cat({C(std::string(1, set)), C("?"), T(L::kLdsName, name)});
}
Bytes sysparam(std::string_view key, std::string_view val) {
    // The parts follow the record's offsets: 6 bytes for the key, then 66 for the value starting
    // at kSysVal, 72 in all.
    return cat({T(L::kSysKeyLen, key), T(L::kTextLine, val)});
}
Bytes pdgroup(std::string_view ref, std::string_view name) {
    // Reference and name fill bytes 0 to 39, up to kPdgNum1.
    Bytes b = cat({T(L::kRefLen, ref), T(L::kPdName, name)});
    // Pads to the full 76 bytes. The zeros make both numbers 0 and give the text at offset 44 a
    // length byte of 0, so it is empty.
    b.resize(L::kPdGroupSize, 0);
    return b;
}
Bytes pdexten(std::string_view key, std::string_view val) {
    // 10 bytes of type and 66 of value give the 76 bytes of kPdExtenSize, with no padding needed.
    return cat({T(L::kPdxTypeLen, key), T(L::kTextLine, val)});
}

// Positioning used by many runs.
std::vector<Step> on_sales() {
    // The first step makes SALES the member of PDSNAMES; the second takes that member as owner of
    // PDRECS and stops on its first record, ACCOUNT. Without the second, finds in PDRECS would
    // have no owner and give NOOWN.
    return {V(op::kFindBySortKey, "PDSNAMES", T(L::kPdName, "SALES"), OK),
            S(op::kFirstUnderMember, "PDRECS,PDSNAMES", OK)};
}
// Goes on from SALES to the record CUSTOMER and makes it the owner of both element sets. PDGROUPS
// keeps its own order and stands on CUST-NO (G1), while PDGNAMES is sorted by name and stands on
// CUST-NAME. A new PDGROUP joins both sets when created, so both need their owner first.
std::vector<Step> on_customer() {
    auto v = on_sales();
    // Needs the PDRECS owner set by on_sales, since the key is searched among the records of that
    // one schema.
    v.push_back(V(op::kFindBySortKey, "PDRECS", T(L::kPdName, "CUSTOMER"), OK));
    // The second set named supplies the owner: its current member, CUSTOMER, becomes the owner of
    // the first set.
    v.push_back(S(op::kFirstUnderMember, "PDGROUPS,PDRECS", OK));
    v.push_back(S(op::kFirstUnderMember, "PDGNAMES,PDRECS", OK));
    return v;
}
// Puts the steps of b behind those of a. The prefix comes by value, so a row can extend a shared
// positioning without altering it for others.
std::vector<Step> plus(std::vector<Step> a, std::initializer_list<Step> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The position of a row is its test parameter: it selects the row, names the copied database file
// and appears in the test's name. A row added in the middle therefore renumbers those after it.
// Labels, names and counts in the rows come from fixture_small.txt, so a change to that fixture
// has to be carried over here.
const std::vector<Case>& cases() {
    // The new-element row shows how position steers an insert. With the PDGROUPS member cleared,
    // FIRST goes to the front; first and next then stand on CUST-NO, so THIRD lands right after
    // it; from the last member, LAST goes to the end. The sort-key row shows a miss: among AA, AB,
    // ABC, B the key ABB gives NONE but leaves ABC as member, while C has nothing after it and
    // leaves no member. In the DESCRIPS row the new line needs kInsertMember after kCreateRecord,
    // as creating it doesn't connect it there.
    static const std::vector<Case> c = {
        {"sorted walk of a schema's records",
         plus(on_sales(),
              {G(op::kGetMemberItem, "PDRNAME,PDRECS", OK, "ACCOUNT"),
               S(op::kFindNextMember, "PDRECS", OK),
               G(op::kGetMemberItem, "PDRNAME , PDRECS", OK, "BRANCH"),
               S(op::kFindNextMember, " PDRECS ", OK),
               G(op::kGetMemberItem, "PDRNAME,PDRECS", OK, "CUSTOMER"),
               S(op::kFindNextMember, "PDRECS", NONE), S(op::kFindPriorMember, "PDRECS", OK),
               G(op::kGetCurrentItem, "PDRNAME", OK, "BRANCH")}),
         {"CR=RB", "PDRECS.O=SALES", "PDRECS.M=RB", "PDSNAMES.M=SALES"},
         {"PDRECS/PDRNAME=ACCOUNT,BRANCH,CUSTOMER"}},
        {"no owner, no member, no current record",
         {S(op::kFindFirstMember, "PDRECS", NOOWN), S(op::kFindNextMember, "PDRECS", NOOWN),
          S(op::kCountMembers, "PDRECS", NOOWN), S(op::kGetMemberDbkey, "PDRECS", NOMEM),
          S(op::kGetOwnerDbkey, "PDRECS", NOOWN), S(op::kGetCurrentDbkey, "", NOMEM),
          S(op::kGetCurrent, "", NOMEM), S(op::kMemberToCurrent, "PDRECS", NOMEM),
          S(op::kFirstUnderCurrent, "PDRECS", NOMEM), S(op::kFindOwnerOfCurrent, "PDRFROM", NOMEM),
          S(op::kFindOwnerVia, "PDRECS,PDRREFS", NOMEM), S(op::kHasMember, "PDRECS", NONE),
          S(op::kHasOwner, "PDRECS", NONE), S(op::kHasOwner, "V0300", OK),
          S(op::kDeleteCurrent, "", NOMEM), S(op::kDeleteMember, "DESCRIPS", NOMEM),
          S(op::kGetOwnerItem, "PDSCNAME,PDRECS", NOOWN), S(op::kIsCurrent, "", NONE)},
         {"CR=-", "PDRECS.M=-"},
         {}},
        {"names the schema does not know and items of another type",
         {S(op::kFindFirstMember, "NOSUCH", 2), S(op::kFindFirstMember, "PDRECS,PDSETS", 2),
          S(op::kFindFirstMember, "PDRECORD", 2), G(op::kGetMemberItem, "ENNAME", 2, ""),
          S(op::kFindFirstMember, "LDSDIAGS", OK), G(op::kGetMemberItem, "NOITEM,LDSDIAGS", 2, ""),
          G(op::kGetMemberItem, "ENNAME,LDSDIAGS", 4, ""),
          G(op::kGetOwnerItem, "LDNAME,LDSDIAGS", 4, ""),
          G(op::kGetMemberItem, "LDNAME,LDSDIAGS", OK, "ORDERS"),
          V(op::kPutMemberItem, "ENNAME,LDSDIAGS", T(31, "X"), 4)},
         {"CR=L1", "LDSDIAGS.M=L1"},
         {}},
        {"sort-key miss leaves the first member after the key (AC_SCAN)",
         {V(op::kFindBySortKey, "LDSDIAGS", T(31, "PREFIX"), OK),
          S(op::kFirstUnderCurrent, "ENTITIES", OK),
          V(op::kFindBySortKey, "ENTITIES", T(31, "AB"), OK),
          G(op::kGetMemberItem, "ENNAME,ENTITIES", OK, "AB"),
          V(op::kFindBySortKey, "ENTITIES", T(31, "ABB"), NONE), S(op::kHasMember, "ENTITIES", OK),
          G(op::kGetMemberItem, "ENNAME,ENTITIES", OK, "ABC"),
          S(op::kFindPriorMember, "ENTITIES", OK),
          G(op::kGetMemberItem, "ENNAME,ENTITIES", OK, "AB"),
          V(op::kFindBySortKey, "ENTITIES", T(31, "C"), NONE), S(op::kHasMember, "ENTITIES", NONE)},
         {"CR=P2", "ENTITIES.M=-", "ENTITIES.O=L2"},
         {"ENTITIES/ENNAME=AA,AB,ABC,B"}},
        {"find nearest, and a prefix longer than the name",
         {V(op::kFindBySortKey, "LDSDIAGS", T(31, "PREFIX"), OK),
          S(op::kFirstUnderCurrent, "ENTITIES", OK),
          V(op::kFindBySortKey, "ENTITIES", T(31, "ABCD"), NONE),
          V(op::kFindNearest, "ENTITIES", T(31, "ABCD"), OK),
          G(op::kGetCurrentItem, "ENNAME", OK, "B"),
          V(op::kFindNearest, "ENTITIES", T(31, "AB"), OK),
          G(op::kGetCurrentItem, "ENNAME", OK, "AB"),
          V(op::kFindNearest, "ENTITIES", T(31, "Z"), NONE)},
         {"CR=P2", "ENTITIES.M=-"},
         {}},
        {"a sort key longer than the item is cut to its capacity",
         {V(op::kFindBySortKey, "V0300", T(9, "QXPDSLONG"), OK),
          G(op::kGetCurrentItem, "SYSVAL", OK, "SALES"),
          V(op::kFindBySortKey, "V0300", T(5, "DGLO"), NONE)},
         {"CR=QXPDS", "V0300.M=DGLOB"},
         {}},
        {"relation key: set character, filler, name",
         {V(op::kFindBySortKey, "RLNTYPE", rln_key('R', "INVOICE"), OK),
          G(op::kGetMemberItem, "RLREF,RLNTYPE", OK, "    5"),
          V(op::kFindBySortKey, "RLNTYPE", rln_key('U', "INVOICE"), NONE),
          G(op::kGetMemberItem, "RLNAME,RLNTYPE", OK, "ORDER"),
          V(op::kFindBySortKey, "RLNREFS", T(5, "    3"), OK),
          S(op::kFindOwnerVia, "RLNTYPE,RLNREFS", OK)},
         {"CR=N3", "RLNTYPE.M=N3", "RLNREFS.M=N3"},
         {}},
        {"twin carry: owner via a reference set",
         {V(op::kFindBySortKey, "ENTREFS", T(5, "    2"), OK),
          S(op::kFindOwnerVia, "ENTITIES,ENTREFS", OK),
          G(op::kGetCurrentItem, "LDNAME", OK, "ORDERS"),
          G(op::kGetMemberItem, "ENNAME,ENTITIES", OK, "ORDER")},
         {"CR=L1", "ENTITIES.O=L1", "ENTITIES.M=E2", "ENTREFS.M=E2"},
         {}},
        {"relationship ends through RELFROM and RELTO",
         {V(op::kFindBySortKey, "RELREFS", T(5, "    1"), OK),
          S(op::kFindOwnerVia, "RELNAMES,RELREFS", OK),
          S(op::kFindOwnerVia, "RELFROM,RELNAMES", OK),
          G(op::kGetOwnerItem, "ENNAME,RELFROM", OK, "CUSTOMER"),
          S(op::kFindOwnerVia, "RELTO,RELNAMES", OK),
          G(op::kGetOwnerItem, "ENNAME,RELTO", OK, "ORDER"),
          G(op::kGetMemberItem, "REXCLG,RELNAMES", OK, "\x13")},
         {"CR=E2", "RELFROM.O=E1", "RELFROM.M=R1", "RELTO.O=E2", "RELTO.M=R1"},
         {}},
        {"owner via a set the record is not in: member set, owner kept (LINKAREA)",
         plus(on_sales(),
              {V(op::kFindBySortKey, "PDRECS", T(33, "CUSTOMER"), OK),
               S(op::kFindOwnerVia, "PDAREC,PDRECS", OK),
               G(op::kGetOwnerItem, "PDFNAME,PDAREC", OK, "CUST-AREA"),
               S(op::kRemoveMember, "PDAREC", NONE), S(op::kFindOwnerVia, "PDAREC,PDRECS", NONE),
               S(op::kHasMember, "PDAREC", OK), S(op::kFirstUnderMember, "PDARES,PDSNAMES", OK),
               V(op::kFindBySortKey, "PDARES", T(33, "ORDER-AREA"), OK),
               S(op::kInsertOwner, "PDAREC", OK), S(op::kFindOwnerVia, "PDAREC,PDRECS", OK),
               G(op::kGetOwnerItem, "PDFNAME,PDAREC", OK, "ORDER-AREA")}),
         {"CR=AREA1", "PDAREC.O=AREA1", "PDAREC.M=RC"},
         {"PDAREC/PDRNAME=ACCOUNT,BRANCH,CUSTOMER"}},
        {"new element at position 1, 3 and n+1 (CLEARMEMBER, after current)",
         plus(on_customer(),
              {S(op::kClearMember, "PDGROUPS", OK),
               V(op::kCreateRecord, "PDGROUP", pdgroup("    5", "FIRST"), OK),
               S(op::kFindFirstMember, "PDGROUPS", OK), S(op::kFindNextMember, "PDGROUPS", OK),
               V(op::kCreateRecord, "PDGROUP", pdgroup("    6", "THIRD"), OK),
               S(op::kFindLastMember, "PDGROUPS", OK),
               V(op::kCreateRecord, "PDGROUP", pdgroup("    7", "LAST"), OK),
               S(op::kMemberToCurrent, "PDGROUPS", OK),
               G(op::kGetCurrentItem, "PDGNAME", OK, "LAST"), S(op::kFindLastMember, "PDGREFS", OK),
               G(op::kGetMemberItem, "PDGREF,PDGREFS", OK, "    7")}),
         {"PDGROUPS.O=RC", "PDGNAMES.O=RC"},
         {"PDGROUPS/PDGNAME=FIRST,CUST-NO,THIRD,FILLER,CUST-NAME,FILLER,LAST",
          "PDGNAMES/PDGNAME=CUST-NAME,CUST-NO,FILLER,FILLER,FIRST,LAST,THIRD"}},
        {"an automatic set without owner: nothing created",
         {V(op::kCreateRecord, "PDGROUP", pdgroup("    9", "X"), NOOWN),
          V(op::kCreateRecord, "PDEXTEN", pdexten("K", "V"), NOOWN),
          V(op::kCreateRecord, "SYSPARAM", Bytes(10, 0), status::kAreaTooSmall),
          S(op::kFindLastMember, "PDGREFS", OK),
          G(op::kGetMemberItem, "PDGREF,PDGREFS", OK, "    4")},
         {"PDGREFS.M=G4"},
         {}},
        {"move an element: find by key leaves the set's position alone (MOVEMEMBER)",
         plus(on_customer(),
              {G(op::kGetMemberDbkey, "PDGROUPS", OK, "G1"), S(op::kRemoveMember, "PDGROUPS", OK),
               G(op::kGetCurrentItem, "PDGNAME", OK, "FILLER"),
               S(op::kFindLastMember, "PDGROUPS", OK), K(op::kFindByDbkey, "", "G1", OK),
               S(op::kInsertMember, "PDGROUPS", OK)}),
         {"CR=G1", "PDGROUPS.M=G1"},
         {"PDGROUPS/PDGNAME=FILLER,CUST-NAME,FILLER,CUST-NO"}},
        {"insert of a record already connected, and of a wrong type",
         plus(on_customer(), {S(op::kInsertMember, "PDGROUPS", status::kConnected),
                              S(op::kFindFirstMember, "PDRECS", OK),
                              S(op::kInsertMember, "PDGROUPS", status::kMemberType),
                              S(op::kFirstUnderCurrent, "RELFROM", status::kOwnerType),
                              S(op::kFirstUnderCurrent, "V0300", status::kOwnerType),
                              V(op::kFindBySortKey, "PDGROUPS", T(33, "X"), status::kNotSorted)}),
         {"CR=RA", "PDGROUPS.M=G1"},
         {"PDGROUPS/PDGNAME=CUST-NO,FILLER,CUST-NAME,FILLER"}},
        {"a member found by key takes its owner along (VIACHECK)",
         plus(on_sales(),
              {V(op::kFindBySortKey, "PDRECS", T(33, "ACCOUNT"), OK),
               S(op::kFirstUnderMember, "PDRTO,PDRECS", OK),
               G(op::kGetMemberDbkey, "PDRTO", OK, "S1"), S(op::kFindOwnerVia, "PDRFROM,PDRTO", OK),
               G(op::kGetCurrentItem, "PDRNAME", OK, "CUSTOMER"),
               S(op::kFirstUnderCurrent, "PDRTO", OK),
               G(op::kGetCurrentItem, "PDSNAME", OK, "BRANCH-CUST"),
               K(op::kFindMemberByDbkey, "PDRTO", "S1", OK), S(op::kFindNextMember, "PDRTO", NONE),
               K(op::kIsCurrent, "", "S1", OK), K(op::kIsCurrent, "", "RC", NONE)}),
         {"CR=S1", "PDRTO.O=RA", "PDRTO.M=S1", "PDRFROM.O=RC"},
         {}},
        {"owner of the current record, and owner to member",
         plus(on_sales(), {S(op::kFirstUnderOwner, "PDSETS,PDRECS", OK),
                           G(op::kGetCurrentItem, "PDSNAME", OK, "BRANCH-CUST"),
                           S(op::kFindOwnerOfCurrent, "PDRFROM", OK),
                           G(op::kGetCurrentItem, "PDRNAME", OK, "BRANCH"),
                           S(op::kOwnerToMember, "PDRECS,PDRFROM", OK),
                           G(op::kGetMemberItem, "PDRNAME,PDRECS", OK, "BRANCH"),
                           S(op::kFirstUnderMember, "PDRFROM,PDRECS", OK),
                           S(op::kFirstUnderMember, "PDSK,PDRFROM", NONE),
                           S(op::kHasOwner, "PDSK", OK), G(op::kGetOwnerDbkey, "PDSK", OK, "S2")}),
         {"CR=S2", "PDSETS.O=SALES", "PDRFROM.O=RB", "PDRECS.M=RB", "PDSK.M=-"},
         {}},
        {"key element through PDGK, element as member of PDGROUPS",
         plus(on_sales(),
              {V(op::kFindBySortKey, "PDSREFS", T(5, "    1"), OK),
               S(op::kFindOwnerVia, "PDSETS,PDSREFS", OK),
               S(op::kFirstUnderMember, "PDSK,PDSETS", OK), S(op::kFindOwnerVia, "PDGK,PDSK", OK),
               G(op::kGetOwnerItem, "PDGNAME,PDGK", OK, "CUST-NO"),
               S(op::kOwnerToMember, "PDGROUPS,PDGK", OK),
               G(op::kGetOwnerItem, "PDRNAME,PDGROUPS", OK, "CUSTOMER"),
               S(op::kFirstUnderCurrent, "PDGK", OK), S(op::kCountMembers, "PDGK", OK)}),
         {"CR=K1", "PDGROUPS.O=RC", "PDGROUPS.M=G1", "PDGK.O=G1", "PDGK.M=K1"},
         {}},
        {"a new key usage joins the set's PDSK and the element's PDGK",
         plus(on_sales(),
              {S(op::kFirstUnderMember, "PDSETS,PDSNAMES", OK),
               V(op::kFindBySortKey, "PDSETS", T(33, "BRANCH-CUST"), OK),
               S(op::kFirstUnderMember, "PDSK,PDSETS", NONE),
               V(op::kFindBySortKey, "PDRECS", T(33, "CUSTOMER"), OK),
               S(op::kFirstUnderMember, "PDGROUPS,PDRECS", OK),
               S(op::kFindNextMember, "PDGROUPS", OK), S(op::kFindNextMember, "PDGROUPS", OK),
               S(op::kFirstUnderCurrent, "PDGK", NONE),
               V(op::kCreateRecord, "PDKUSAGE", I16(0), OK), G(op::kCountMembers, "PDSK", OK, "1"),
               G(op::kCountMembers, "PDGK", OK, "1"), S(op::kFindFirstMember, "PDSK", OK),
               S(op::kFindOwnerVia, "PDGK,PDSK", OK),
               G(op::kGetCurrentItem, "PDGNAME", OK, "CUST-NAME")}),
         {"PDSK.O=S2", "PDGK.O=G3"},
         {}},
        {"extension values through $SYSSET (BLOBSET copy)",
         plus(on_sales(),
              {V(op::kFindBySortKey, "PDRECS", T(33, "CUSTOMER"), OK),
               S(op::kEmptySet, "$SYSSET", NONE), S(op::kFirstUnderMember, "PDEXTENS, PDRECS", OK),
               S(op::kInsertMember, "$SYSSET", OK), S(op::kFindNextMember, "PDEXTENS", OK),
               S(op::kInsertMember, "$SYSSET", OK), G(op::kCountMembers, "$SYSSET", OK, "2"),
               S(op::kFindFirstMember, "$SYSSET", OK),
               G(op::kGetMemberItem, "PDXTYPE,$SYSSET", OK, "IDRLOC"),
               S(op::kRemoveMember, "$SYSSET", OK),
               G(op::kGetCurrentItem, "PDXTYPE", OK, "IDRVSET"),
               S(op::kRemoveMember, "$SYSSET", NONE), S(op::kEmptySet, "$SYSSET", NONE)}),
         {"CR=X2", "$SYSSET.M=-", "PDEXTENS.O=RC", "PDEXTENS.M=X2"},
         {"PDEXTENS/PDXTYPE=IDRLOC,IDRVSET"}},
        {"store and replace an extension value (PDXP_STORE)",
         plus(on_sales(),
              {V(op::kFindBySortKey, "PDRECS", T(33, "BRANCH"), OK),
               S(op::kFirstUnderMember, "PDEXTENS,PDRECS", NONE),
               V(op::kFindBySortKey, "PDEXTENS", T(9, "IDRLOC"), NONE),
               V(op::kCreateRecord, "PDEXTEN", pdexten("IDRLOC", "VIA"), OK),
               V(op::kCreateRecord, "PDEXTEN", pdexten("IDRAREA", "ORDER-AREA"), OK),
               V(op::kCreateRecord, "PDEXTEN", pdexten("IDRLOC", "X"), status::kDuplicate),
               V(op::kFindBySortKey, "PDEXTENS", T(9, "IDRLOC"), OK),
               V(op::kPutCurrentItem, "PDXVALUE", T(65, "CALC"), OK),
               G(op::kGetMemberItem, "PDXVALUE,PDEXTENS", OK, "CALC")}),
         {"PDEXTENS.O=RB"},
         {"PDEXTENS/PDXTYPE=IDRAREA,IDRLOC"}},
        {"system defaults: create, duplicate refused, delete (CO_SETDEFAULT)",
         {V(op::kFindBySortKey, "V0300", T(5, "NEWKY"), NONE),
          V(op::kCreateRecord, "SYSPARAM", sysparam("NEWKY", "1"), OK),
          V(op::kCreateRecord, "SYSPARAM", sysparam("DGLOB", "2"), status::kDuplicate),
          V(op::kFindBySortKey, "V0300", T(5, "DGLOB"), OK), S(op::kDeleteCurrent, "", OK),
          V(op::kFindBySortKey, "V0300", T(5, "DGLOB"), NONE),
          V(op::kFindBySortKey, "V0300", T(5, "NEWKY"), OK),
          V(op::kPutCurrentItem, "SYSKEY", T(5, "QXPDS"), status::kDuplicate),
          G(op::kGetCurrentItem, "SYSKEY", OK, "NEWKY"), G(op::kGetCurrentItem, "SYSVAL", OK, "1")},
         {"CR=?", "V0300.M=?"},
         {"V0300/SYSKEY=NEWKY,QXPDS"}},
        {"renaming re-sorts the record in its sorted sets (type 99)",
         plus(on_customer(), {V(op::kPutMemberItem, "PDGNAME,PDGROUPS", T(65, "ZIP"), OK),
                              V(op::kFindBySortKey, "PDRECS", T(33, "ACCOUNT"), OK),
                              V(op::kPutMemberItem, "PDRNAME,PDRECS", T(33, "DEPOT"), OK),
                              S(op::kFindNextMember, "PDRECS", NONE),
                              G(op::kGetMemberItem, "PDRNAME,PDRECS", OK, "DEPOT")}),
         {"PDRECS.M=RA", "PDGROUPS.M=G1"},
         {"PDGNAMES/PDGNAME=CUST-NAME,FILLER,FILLER,ZIP", "PDRECS/PDRNAME=BRANCH,CUSTOMER,DEPOT",
          "PDGROUPS/PDGNAME=ZIP,FILLER,CUST-NAME,FILLER"}},
        {"a text longer than the item is cut; a short area is refused",
         plus(on_customer(),
              {V(op::kPutMemberItem, "PDGNAME,PDGROUPS",
                 T(65, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), OK),
               G(op::kGetMemberItem, "PDGNAME,PDGROUPS", OK, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"),
               V(op::kPutMemberItem, "PDGNUM1,PDGROUPS", Bytes{1}, status::kAreaTooSmall),
               V(op::kPutMemberItem, "PDGNUM1,PDGROUPS", I16(-7), OK),
               G(op::kGetMemberItem, "PDGNUM1,PDGROUPS", OK, "-7")}),
         {"PDGROUPS.M=G1"},
         {}},
        {"find with over work items, put after each hit (diagram generator)",
         plus(on_sales(), {V(op::kFindFirstWith, "PDRWORK,PDRECS", I16(1), OK),
                           G(op::kGetMemberItem, "PDRNAME,PDRECS", OK, "ACCOUNT"),
                           V(op::kPutMemberItem, "PDRWORK,PDRECS", I16(5), OK),
                           V(op::kFindNextWith, "PDRWORK,PDRECS", I16(1), OK),
                           G(op::kGetMemberItem, "PDRNAME,PDRECS", OK, "CUSTOMER"),
                           V(op::kPutMemberItem, "PDRWORK,PDRECS", I16(5), OK),
                           V(op::kFindNextWith, "PDRWORK,PDRECS", I16(1), NONE),
                           V(op::kFindFirstWith, "PDRWORK,PDRECS", I16(1), NONE),
                           V(op::kFindFirstWith, "PDRWORK,PDRECS", I16(5), OK),
                           V(op::kFindFirstWith, "PDSNAME,PDRECS", T(33, "X"), 4)}),
         {"CR=RA", "PDRECS.M=RA"},
         {}},
        {"many-owner sets: owners of a derived relation",
         {V(op::kFindBySortKey, "RLNREFS", T(5, "    3"), OK),
          S(op::kFindOwnerVia, "RLNTO,RLNREFS", OK),
          G(op::kGetCurrentItem, "RLNAME", OK, "ORDER-FORM"), S(op::kFindNextOwner, "RLNTO", OK),
          G(op::kGetCurrentItem, "RLNAME", OK, "DELIVERY-NOTE"),
          S(op::kFindNextOwner, "RLNTO", NONE), S(op::kFindFirstOwner, "RLNTO", OK),
          G(op::kCountMembers, "RLNTO", OK, "2"), S(op::kFindOwnerVia, "RLNTO,RLNREFS", OK),
          S(op::kFirstUnderMember, "RLNFROM,RLNREFS", OK), G(op::kCountMembers, "RLNFROM", OK, "2"),
          G(op::kGetMemberItem, "RLNAME,RLNFROM", OK, "ORDER-FORM"),
          S(op::kFirstUnderMember, "RFEORDER,RLNREFS", OK)},
         {"CR=F1", "RLNTO.O=N1", "RLNTO.M=N3", "RLNFROM.O=N3", "RFEORDER.O=N3"},
         {"RLNTO/RLNAME=ORDER,ORDER-FORM-OLD"}},
        {"intersect into the work set (entity data items by name)",
         {V(op::kFindBySortKey, "ENTREFS", T(5, "    1"), OK),
          S(op::kFindOwnerVia, "ENTITIES,ENTREFS", OK),
          S(op::kFirstUnderMember, "EDIORDER,ENTITIES", OK),
          V(op::kFindBySortKey, "DSNAMES", T(31, "ADDRESS"), OK),
          S(op::kFirstUnderMember, "EDISYN,DSNAMES", OK),
          S(op::kIntersect, "EDIORDER,EDISYN,$SYSSET", OK), S(op::kHasMember, "$SYSSET", NONE),
          G(op::kCountMembers, "$SYSSET", OK, "2"), S(op::kFindFirstMember, "$SYSSET", OK),
          S(op::kFindNextMember, "$SYSSET", OK),
          G(op::kGetMemberItem, "EDROLE,$SYSSET", OK, "WORK"),
          S(op::kFindOwnerVia, "EDIORDER,$SYSSET", OK), S(op::kFindOwnerVia, "EDINUM,$SYSSET", OK),
          S(op::kFirstUnderCurrent, "EDISYN", status::kOwnerType)},
         {"CR=E1", "EDIORDER.M=ED2", "EDINUM.M=ED2", "EDINUM.O=E1", "$SYSSET.M=ED2"},
         {"$SYSSET/EDREF=    1,    2"}},
        {"delete a member: its successor is current (CTX_SAVE)",
         plus(on_sales(),
              {V(op::kFindBySortKey, "PDRECS", T(33, "CUSTOMER"), OK),
               S(op::kFirstUnderMember, "DESCRIPS,PDRECS", OK),
               V(op::kPutMemberItem, "DESCTEXT,DESCRIPS", T(65, "Changed."), OK),
               S(op::kFindNextMember, "DESCRIPS", OK), S(op::kFindNextMember, "DESCRIPS", NONE),
               S(op::kFindLastMember, "DESCRIPS", OK),
               V(op::kCreateRecord, "DESCLINE", T(65, "Third line."), OK),
               S(op::kHasMember, "DESCRIPS", OK), S(op::kInsertMember, "DESCRIPS", OK),
               G(op::kCountMembers, "DESCRIPS", OK, "3"), S(op::kFindFirstMember, "DESCRIPS", OK),
               S(op::kFindNextMember, "DESCRIPS", OK), S(op::kDeleteMember, "DESCRIPS", OK),
               G(op::kGetCurrentItem, "DESCTEXT", OK, "Third line."),
               S(op::kDeleteMember, "DESCRIPS", NONE), S(op::kDeleteMember, "DESCRIPS", NOMEM)}),
         {"CR=-", "DESCRIPS.M=-", "DESCRIPS.O=RC"},
         {"DESCRIPS/DESCTEXT=Changed."}},
        {"deleting an owner disconnects its members and clears currency on it",
         plus(on_customer(),
              {S(op::kFindOwnerVia, "PDRECS,PDRREFS", NOMEM),
               V(op::kFindBySortKey, "PDRECS", T(33, "CUSTOMER"), OK),
               S(op::kDeleteMember, "PDRECS", NONE), G(op::kCountMembers, "PDRECS", OK, "2"),
               S(op::kFindFirstMember, "PDGROUPS", NOOWN), S(op::kHasOwner, "PDGNAMES", NONE),
               V(op::kFindBySortKey, "PDGREFS", T(5, "    1"), OK),
               S(op::kFindOwnerVia, "PDGROUPS,PDGREFS", NONE),
               V(op::kFindBySortKey, "PDRREFS", T(5, "    1"), NONE)}),
         {"CR=G1", "PDRECS.M=-", "PDGROUPS.O=-", "PDGROUPS.M=G1"},
         {}},
        {"empty a set, count, get the whole area bounded",
         plus(on_customer(),
              {S(op::kEmptySet, "PDGNAMES", OK), G(op::kCountMembers, "PDGNAMES", OK, "0"),
               S(op::kFindFirstMember, "PDGNAMES", NONE),
               G(op::kCountMembers, "PDGROUPS", OK, "4")}),
         {"PDGNAMES.M=-", "PDGNAMES.O=RC"},
         {}},
        {"operation 11, error stop, unknown operation",
         {S(op::kMode, "", OK), S(op::kErrorStop, "", OK), S(99, "", status::kBadOperation)},
         {"CR=-"},
         {}},
    };
    return c;
}

// Runs one table row per parameter. The dictionary is built once for the suite and copied for each
// row, so changes made by one row don't reach another, and the labels gathered at build time still
// name the right keys because the copy is the same file byte for byte.
class Conformance : public ::testing::TestWithParam<std::size_t> {
  protected:
    static void SetUpTestSuite() {
        // The directory has to exist first, as the fixture database is built inside it.
        // make_dictionary also fills the label map, through the pointer passed last.
        dir_ = new TempDir();
        labels_ = new std::map<std::string, DBKEY>();
        make_dictionary(*dir_ / "fixture.db", fixture("fixture_small.txt"), labels_);
    }
    static void TearDownTestSuite() {
        // Run returns at a failed ASSERT before it reaches its own close, so a run unit may still
        // be open on a file in this directory. It is closed before the directory object goes.
        close_run_unit();
        delete dir_;
        delete labels_;
    }
    // Turns a fixture label into its key. An unknown label is reported as a failure and yields 0,
    // the value for no record, so the end iterator is not dereferenced.
    DBKEY key(const std::string& label) {
        auto it = labels_->find(label);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns one.
        EXPECT_NE(it, labels_->end()) << "no label " << label;
        return it == labels_->end() ? 0 : it->second;
    }
    // The reverse of key(), a search through the map by value, so that currency can be compared
    // and printed as names. Should two labels share a key, the alphabetically first is returned.
    std::string label(DBKEY k) {
        // 0 stands for no current record and is written "-", as in "CR=-" or "PDRECS.M=-".
        if (k == 0) return "-";
        for (auto& [l, v] : *labels_)
            if (v == k) return l;
        // Records created by the steps were not in the fixture and have no label. The SYSPARAM
        // record NEWKY, for example, comes out as "?".
        return "?";
    }
    // Static because googletest makes a new Conformance object for each parameter, while the
    // dictionary and its labels must outlive them all.
    static TempDir* dir_;
    static std::map<std::string, DBKEY>* labels_;
};
TempDir* Conformance::dir_ = nullptr;
std::map<std::string, DBKEY>* Conformance::labels_ = nullptr;

// Turns the raw bytes of an item into text for comparison, decoding by the kind the schema gives
// that item. It accepts a full name list such as "PDRNAME,PDRECS" or a bare item name.
std::string item_text(std::string_view names, const Bytes& area) {
    // Keeps what stands before the first comma. Without a comma, find gives npos and the whole
    // string is kept.
    std::string_view item = names.substr(0, names.find(','));
    // Names may have blanks around the comma: "PDRNAME , PDRECS" leaves "PDRNAME ", which the
    // lookup should get as "PDRNAME". Only trailing blanks are removed, so the item name has to
    // start the list.
    while (!item.empty() && item.back() == ' ')
        item.remove_suffix(1);
    auto ref = find_item(item);
    // An item the schema lacks gives "", which shows up as a mismatch wherever a value was
    // expected.
    if (!ref) return "";
    switch (ref->item->kind) {
    case ItemKind::Text: return text_of(area.data());
    case ItemKind::Int16:
        // The low byte comes first. For -7 the bytes are F9 FF, which combine to 65529; the cast
        // to 16 signed bits turns that back into -7.
        return std::to_string(static_cast<std::int16_t>(area[0] | (area[1] << 8)));
    case ItemKind::Chars: {
        // Character items have no length byte, so the width from the schema decides how many bytes
        // are taken.
        std::string s(area.begin(), area.begin() + ref->item->width);
        // Unused zero bytes at the end are dropped, so an item that is all zeros compares as "".
        // Zeros between other characters stay. REXCLG with the byte 13 hex is kept as a string of
        // one character.
        while (!s.empty() && s.back() == 0)
            s.pop_back();
        return s;
    }
    }
    return "";
}

TEST_P(Conformance, Run) {
    const Case& c = cases()[GetParam()];
    SCOPED_TRACE(c.title);
    fs::path db = *dir_ / ("case" + std::to_string(GetParam()) + ".db");
    fs::copy_file(*dir_ / "fixture.db", db, fs::copy_options::overwrite_existing);
    std::string error;
    ASSERT_TRUE(open_run_unit(db.string(), error)) << error;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + operation_name(s.op) + " " + s.names);
        Bytes out(256, 0xEE);
        DmlArgs a;
        a.names = s.names;
        a.in = s.in;
        if (s.check_out && s.op != op::kCountMembers && s.op != op::kGetMemberDbkey &&
            s.op != op::kGetOwnerDbkey)
            a.out = out;
        if (!s.key.empty()) a.key = key(s.key);
        DMLSTATUS st = dml_call(s.op, a);
        ASSERT_EQ(st, s.expect);
        if (!s.check_out || st != OK) continue;
        if (s.op == op::kCountMembers)
            EXPECT_EQ(std::to_string(a.count), s.out);
        else if (s.op == op::kGetMemberDbkey || s.op == op::kGetOwnerDbkey)
            EXPECT_EQ(label(a.key), s.out);
        else
            EXPECT_EQ(item_text(s.names, out), s.out);
    }
    Engine* e = run_unit();
    for (const std::string& want : c.currency) {
        std::size_t eq = want.find('=');
        std::string what = want.substr(0, eq), who = want.substr(eq + 1);
        DBKEY got;
        if (what == "CR") {
            got = e->currency().record;
        } else {
            auto s = find_set(what.substr(0, what.size() - 2));
            ASSERT_TRUE(s) << want;
            got = what.back() == 'M' ? e->currency().member[*s] : e->currency().owner[*s];
        }
        if (who == "?")
            EXPECT_NE(got, 0) << want;
        else
            EXPECT_EQ(label(got), who) << want;
    }
    for (const std::string& want : c.order) {
        std::size_t slash = want.find('/'), eq = want.find('=');
        std::string set = want.substr(0, slash), item = want.substr(slash + 1, eq - slash - 1);
        std::string got, sep;
        for (DMLSTATUS st = dml(*e).FINDFIRSTMEMBER(set); st == OK;
             st = dml(*e).FINDNEXTMEMBER(set)) {
            Bytes area(256, 0);
            ASSERT_EQ(dml(*e).GETMEMBERITEM(item + "," + set, area), OK);
            got += sep + item_text(item, area);
            sep = ",";
        }
        EXPECT_EQ(got, want.substr(eq + 1)) << set;
    }
    close_run_unit();
}

// The upper bound is not included, so the parameters run from 0 to the last row. A new row in the
// table is picked up without further registration.
INSTANTIATE_TEST_SUITE_P(Table, Conformance, ::testing::Range<std::size_t>(0, cases().size()));

TEST(Entry, NothingBeforeTheRunUnitIsOpen) {
    // Tests may run in another order or after one that stopped early, so the closed state is
    // established here and not assumed.
    close_run_unit();
    DmlArgs a;
    a.names = "PDSNAMES";
    EXPECT_EQ(dml_call(op::kFindFirstMember, a), status::kNotLocated);
    // The same call by name has to give the same status as the call by operation number.
    EXPECT_EQ(DML_FINDFIRSTMEMBER("PDSNAMES"), status::kNotLocated);
}

// Follows one path through the named functions, from the schema SALES to its first record, on a
// dictionary of its own. It only reads, so it opens the built file without making a copy.
TEST(Entry, NamedFunctionsReachTheEngine) {
    TempDir dir;
    std::map<std::string, DBKEY> labels;
    make_dictionary(dir / "d.db", fixture("fixture_small.txt"), &labels);
    std::string error;
    ASSERT_TRUE(open_run_unit((dir / "d.db").string(), error)) << error;
    Bytes name = T(L::kPdName, "SALES");
    // Makes SALES the current record, which the next two reads depend on.
    ASSERT_EQ(DML_FINDBYSORTKEY("PDSNAMES", name), 0);
    DBKEY k = 0;
    ASSERT_EQ(DML_GETCURRENTDBKEY(k), 0);
    EXPECT_EQ(k, labels["SALES"]);
    std::uint8_t schema[L::kPdSchemaSize];
    ASSERT_EQ(DML_GETCURRENT(schema), 0);
    EXPECT_EQ(text_of(schema + L::kPdscType), "JEV");
    // The date has no length byte and ends exactly at the record's end, 38 + 10 = 48, so its
    // length has to be given; there is no terminator to stop at.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(schema + L::kPdscDate), L::kPdscDateLen),
              "1990/03/05");
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), 0);
    std::uint32_t n = 0;
    ASSERT_EQ(DML_COUNTMEMBERS("PDRECS", n), 0);
    // ACCOUNT, BRANCH and CUSTOMER.
    EXPECT_EQ(n, 3u);
    // A whole-record read copies at most the area's size, and an item read into
    // a narrower area keeps its length byte inside what was copied.
    std::uint8_t rec[L::kPdRecordSize + 4];
    // The buffer is 4 bytes longer than the record and marked throughout, so a write past the span
    // shows in the byte at 82.
    std::memset(rec, 0xEE, sizeof rec);
    ASSERT_EQ(DML_GETMEMBER("PDRECS", std::span(rec, L::kPdRecordSize)), 0);
    EXPECT_EQ(text_of(rec + L::kPdrName), "ACCOUNT");
    EXPECT_EQ(rec[L::kPdRecordSize], 0xEE);
    // Room for the length byte and 3 characters: "ACCOUNT" has to arrive as length 3 and "ACC". A
    // length of 7 would make the reader run past the array.
    std::uint8_t narrow[4];
    ASSERT_EQ(DML_GETMEMBERITEM("PDRNAME,PDRECS", narrow), 0);
    EXPECT_EQ(text_of(narrow), "ACC");
    // The smallest area has room for the length byte alone, which must then be 0.
    std::uint8_t one = 0;
    ASSERT_EQ(DML_GETMEMBERITEM("PDRNAME,PDRECS", std::span(&one, 1)), 0);
    EXPECT_EQ(one, 0);
    close_run_unit();
}

} // namespace
