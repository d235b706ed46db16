// The dictionary schema table of the database manager stand-in: every record
// type, item and set the programs name, with the offsets of layout.h.
#include "platform/dbm/dbm_schema.h"

#include <array>
#include <string>
#include <unordered_map>

#include "platform/dbm/layout.h"

namespace plat::dbm {

// Only a text is longer than its width: capacity 5 takes 6 bytes, the length byte included. An
// Int16 is 2 bytes whatever width says. Other size arithmetic, such as span(), builds on this.
std::uint16_t ItemDef::size() const {
    switch (kind) {
    case ItemKind::Text: return static_cast<std::uint16_t>(width + 1);
    case ItemKind::Int16: return 2;
    case ItemKind::Chars: return width;
    }
    // Reached only by a kind value outside the enumerators. The switch has no default, so a
    // compiler that warns about unhandled enumerators points here when a kind is added.
    return 0;
}

// The last element counts with its own size, not its stride, so no gap is added behind it. A
// one-byte item with 30 elements and stride 2 spans 29 * 2 + 1 = 59 bytes, not 60. count must be
// at least 1.
std::uint16_t ItemDef::span() const {
    return count == 1 ? size() : static_cast<std::uint16_t>((count - 1) * stride + size());
}

namespace {

using namespace layout;
using SV = std::string_view;

// The explicit cast is needed because the helpers below receive sizes as parameters, and brace
// initialisation rejects narrowing of a value that is not a constant expression. A value above
// 65535 would wrap without a diagnostic.
constexpr std::uint16_t u16(std::size_t v) {
    return static_cast<std::uint16_t>(v);
}
// Count 1 with stride 0 marks a single item; span() never looks at the stride in that case.
constexpr ItemDef T(SV n, std::size_t cap, std::size_t off) {
    return {n, ItemKind::Text, u16(cap), u16(off), 1, 0, false};
}
// The width of 2 is for readers of the table and for the fingerprint; size() takes the 2 from the
// kind.
constexpr ItemDef I(SV n, std::size_t off) {
    return {n, ItemKind::Int16, 2, u16(off), 1, 0, false};
}
constexpr ItemDef C(SV n, std::size_t len, std::size_t off) {
    return {n, ItemKind::Chars, u16(len), u16(off), 1, 0, false};
}
// Encoded exactly like C; only the reserved flag differs. Bytes that no program names still get an
// item this way, so code that walks the item list sees them.
constexpr ItemDef R(SV n, std::size_t len, std::size_t off) {
    return {n, ItemKind::Chars, u16(len), u16(off), 1, 0, true};
}

// --- record types -----------------------------------------------------------

constexpr ItemDef kLdsDiagItems[] = {T("LDNAME", kLdsName, kLdName)};
// Item names must be unique over all record types, not just within one: find_item() looks a name
// up without a type, and the index keeps the first entry it meets.
constexpr ItemDef kEntityItems[] = {T("ENREF", kRefLen, kEnRef), T("ENNAME", kLdsName, kEnName),
                                    C("ENOPMAS", 1, kEnOpmas), I("ENWORK", kEnWork),
                                    I("ENHISTRY", kEnHistry)};
constexpr ItemDef kRelshipItems[] = {T("REREF", kRefLen, kReRef), T("RENAME", kLdsName, kReName),
                                     C("REXCLG", 1, kReXclg),     C("REOPTION", 1, kReOption),
                                     C("RESINGLE", 1, kReSingle), I("REWORK", kReWork),
                                     I("REHISTRY", kReHistry)};
constexpr ItemDef kRelationItems[] = {
    T("RLREF", kRefLen, kRlRef),     T("RLSTATE", kRlStateLen, kRlState),
    C("RLNSET", 1, kRlnSet),         R("RLFILLER", 1, kRlFiller),
    T("RLNAME", kLdsName, kRlName),  I("RLNORMLV", kRlNormlv),
    I("RLKEYCNT", kRlKeycnt),        I("RLFLDCNT", kRlFldcnt),
    T("RLRFREF", kRefLen, kRlRfref), C("RLRFCOMP", 1, kRlRfcomp)};
// The table is stored by column, not by row: element i of a column lies at offset + i * stride.
// The name of row 3, counted from 0, is at kRfNames + 96. The marks are one byte wide but two
// bytes apart, so they cannot be copied as one contiguous run.
constexpr ItemDef kRfeItems[] = {
    I("RFITEMS", kRfItems),
    {"RFREF", ItemKind::Text, u16(kRefLen), u16(kRfRefs), u16(kRfeEntries), 6, false},
    {"RFNAME", ItemKind::Text, u16(kLdsName), u16(kRfNames), u16(kRfeEntries), 32, false},
    {"RFNUM", ItemKind::Int16, 2, u16(kRfNums), u16(kRfeEntries), 2, false},
    {"RFMARK1", ItemKind::Chars, 1, u16(kRfMark1), u16(kRfeEntries), 2, false},
    {"RFMARK2", ItemKind::Chars, 1, u16(kRfMark2), u16(kRfeEntries), 2, false},
    {"RFMARK3", ItemKind::Chars, 1, u16(kRfMark3), u16(kRfeEntries), 2, false},
    {"RFMARK4", ItemKind::Chars, 1, u16(kRfMark4), u16(kRfeEntries), 2, false}};
constexpr ItemDef kEdEntryItems[] = {T("EDREF", kRefLen, kEdRef), T("EDROLE", kLdsName, kEdRole),
                                     C("EDKEY", 1, kEdKey), C("EDCOMP", 1, kEdComp),
                                     C("EDOPTNL", 1, kEdOptnl)};
constexpr ItemDef kDataStrItems[] = {T("DSNAME", kLdsName, kDsName)};
constexpr ItemDef kDataItemItems[] = {T("DIREF", kRefLen, kDiRef)};
constexpr ItemDef kDescLineItems[] = {T("DESCTEXT", kTextLine, kDescText)};
constexpr ItemDef kSysParamItems[] = {T("SYSKEY", kSysKeyLen, kSysKey),
                                      T("SYSVAL", kTextLine, kSysVal)};
constexpr ItemDef kPdSchemaItems[] = {T("PDSCNAME", kPdName, kPdscName),
                                      T("PDSCTYPE", kPdscTypeLen, kPdscType),
                                      C("PDSCDATE", kPdscDateLen, kPdscDate)};
// PDRRSVD is computed to fill the record from the byte after PDROPMAS to its end. With a size of
// 100 and PDROPMAS at 90 it would be 9 bytes, 91 to 99. A change of the record size therefore
// resizes this item by itself.
constexpr ItemDef kPdRecordItems[] = {T("PDRREF", kRefLen, kPdrRef),
                                      T("PDRNAME", kPdName, kPdrName),
                                      I("PDRHSTRY", kPdrHstry),
                                      I("PDRWORK", kPdrWork),
                                      T("PDRTYPE", kPdrTypeLen, kPdrType),
                                      C("PDROPMAS", 1, kPdrOpmas),
                                      R("PDRRSVD", kPdRecordSize - kPdrOpmas - 1, kPdrOpmas + 1)};
constexpr ItemDef kPdSetItems[] = {T("PDSREF", kRefLen, kPdsRef), T("PDSNAME", kPdName, kPdsName),
                                   I("PDSHSTRY", kPdsHstry), I("PDSWORK", kPdsWork)};
// kPdfName serves as a length here: the reserved bytes start at 0 and end just before PDFNAME, so
// their number equals its offset.
constexpr ItemDef kPdAreaItems[] = {R("PDARSVD", kPdfName, 0), T("PDFNAME", kPdName, kPdfName)};
constexpr ItemDef kPdGroupItems[] = {T("PDGREF", kRefLen, kPdgRef), T("PDGNAME", kPdName, kPdgName),
                                     I("PDGNUM1", kPdgNum1), I("PDGNUM2", kPdgNum2),
                                     T("PDGTEXT", kLdsName, kPdgText)};
constexpr ItemDef kPdKusageItems[] = {I("PDKWORD", kPdkWord)};
constexpr ItemDef kPdExtenItems[] = {T("PDXTYPE", kPdxTypeLen, kPdxType),
                                     T("PDXVALUE", kTextLine, kPdxValue)};

// The position in this table is the type's identity: LDSDIAG is TypeId 1, RFE is 5, PDEXTEN is 17.
// Inserting or moving a row renumbers the types after it and changes the schema fingerprint.
constexpr RecordDef kTypes[] = {
    {"LDSDIAG", u16(kLdsDiagSize), kLdsDiagItems, {}},
    {"ENTITY", u16(kEntitySize), kEntityItems, {}},
    {"RELSHIP", u16(kRelshipSize), kRelshipItems, {}},
    {"RELATION", u16(kRelationSize), kRelationItems, {}},
    {"RFE", u16(kRfeSize), kRfeItems, "RFITEMS"},
    {"EDENTRY", u16(kEdEntrySize), kEdEntryItems, {}},
    {"DATASTR", u16(kDataStrSize), kDataStrItems, {}},
    {"DATAITEM", u16(kDataItemSize), kDataItemItems, {}},
    {"DESCLINE", u16(kDescLineSize), kDescLineItems, {}},
    {"SYSPARAM", u16(kSysParamSize), kSysParamItems, {}},
    {"PDSCHEMA", u16(kPdSchemaSize), kPdSchemaItems, {}},
    {"PDRECORD", u16(kPdRecordSize), kPdRecordItems, {}},
    {"PDSET", u16(kPdSetSize), kPdSetItems, {}},
    {"PDAREA", u16(kPdAreaSize), kPdAreaItems, {}},
    {"PDGROUP", u16(kPdGroupSize), kPdGroupItems, {}},
    {"PDKUSAGE", u16(kPdKusageSize), kPdKusageItems, {}},
    {"PDEXTEN", u16(kPdExtenSize), kPdExtenItems, {}},
};

// --- sets -------------------------------------------------------------------
// Sets that the programs walk with no owner set up first are system-owned: V0300,
// $SYSSET, the name and reference indexes, and PDANAMES (the area lists of all
// schemas). RELFROM, RELTO, PDRFROM and PDRTO keep the order the dictionary was
// loaded in. RLNTO, RLNFROM, RLNSYN and RAWSYN join relations many to many.

constexpr SV oLdsDiag[] = {"LDSDIAG"}, oEntity[] = {"ENTITY"}, oRelation[] = {"RELATION"},
             oDataStr[] = {"DATASTR"}, oDataItem[] = {"DATAITEM"}, oPdSchema[] = {"PDSCHEMA"},
             oPdRecord[] = {"PDRECORD"}, oPdSet[] = {"PDSET"}, oPdArea[] = {"PDAREA"},
             oPdGroup[] = {"PDGROUP"}, oRfe[] = {"RFE"};
// SetDef holds spans, which do not own their elements, so these lists are named arrays that live
// as long as the program. The names are matched as text against kTypes when the index is built; a
// misspelt one still compiles but matches no type.
constexpr SV mSysParam[] = {"SYSPARAM"}, mLdsDiag[] = {"LDSDIAG"}, mEntity[] = {"ENTITY"},
             mRelship[] = {"RELSHIP"}, mRelation[] = {"RELATION"}, mDataStr[] = {"DATASTR"},
             mDataItem[] = {"DATAITEM"}, mPdSchema[] = {"PDSCHEMA"}, mPdArea[] = {"PDAREA"},
             mPdRecord[] = {"PDRECORD"}, mPdSet[] = {"PDSET"}, mPdGroup[] = {"PDGROUP"},
             mEdEntry[] = {"EDENTRY"}, mRfe[] = {"RFE"}, mDescLine[] = {"DESCLINE"},
             mPdKusage[] = {"PDKUSAGE"}, mPdExten[] = {"PDEXTEN"};

// RLNTYPE has the one key of several parts: RLNSET, a skipped byte, then RLNAME. The skipped byte
// has no item name, so key_uses() reports RLNSET and RLNAME as key items of that set but not
// RLFILLER.
constexpr KeyPart kSysKeyK[] = {{"SYSKEY"}}, kLdNameK[] = {{"LDNAME"}}, kEnRefK[] = {{"ENREF"}},
                  kReRefK[] = {{"REREF"}}, kRlRefK[] = {{"RLREF"}},
                  kRlnTypeK[] = {{"RLNSET"}, {""}, {"RLNAME"}}, kDsNameK[] = {{"DSNAME"}},
                  kDiRefK[] = {{"DIREF"}}, kPdscNameK[] = {{"PDSCNAME"}},
                  kPdfNameK[] = {{"PDFNAME"}}, kPdrRefK[] = {{"PDRREF"}}, kPdsRefK[] = {{"PDSREF"}},
                  kPdgRefK[] = {{"PDGREF"}}, kEnNameK[] = {{"ENNAME"}}, kReNameK[] = {{"RENAME"}},
                  kEdRefK[] = {{"EDREF"}}, kPdrNameK[] = {{"PDRNAME"}}, kPdsNameK[] = {{"PDSNAME"}},
                  kPdgNameK[] = {{"PDGNAME"}}, kPdxTypeK[] = {{"PDXTYPE"}};

constexpr SetOrder P = SetOrder::Positional, S = SetOrder::Sorted;
// An empty list means different things by row: a system-owned set has no owner record, while
// DESCRIPS and PDEXTENS accept any type as owner. The flags beside the list decide, so read them
// together.
constexpr std::span<const SV> none{};
// Goes with the positional rows; each sorted row names a key.
constexpr std::span<const KeyPart> nokey{};

// name, system, any owner, owners, any member, members, order, key, unique, automatic, multi
constexpr SetDef kSets[] = {
    {"V0300", true, false, none, false, mSysParam, S, kSysKeyK, true, true, false},
    {"$SYSSET", true, false, none, true, none, P, nokey, false, false, false},
    {"LDSDIAGS", true, false, none, false, mLdsDiag, S, kLdNameK, false, false, false},
    {"ENTREFS", true, false, none, false, mEntity, S, kEnRefK, false, false, false},
    {"RELREFS", true, false, none, false, mRelship, S, kReRefK, false, false, false},
    {"RLNREFS", true, false, none, false, mRelation, S, kRlRefK, false, false, false},
    {"RLNTYPE", true, false, none, false, mRelation, S, kRlnTypeK, false, false, false},
    {"DSNAMES", true, false, none, false, mDataStr, S, kDsNameK, false, false, false},
    {"DIREFS", true, false, none, false, mDataItem, S, kDiRefK, false, false, false},
    {"PDSNAMES", true, false, none, false, mPdSchema, S, kPdscNameK, true, false, false},
    {"PDANAMES", true, false, none, false, mPdArea, S, kPdfNameK, false, false, false},
    {"PDRREFS", true, false, none, false, mPdRecord, S, kPdrRefK, false, false, false},
    {"PDSREFS", true, false, none, false, mPdSet, S, kPdsRefK, false, false, false},
    {"PDGREFS", true, false, none, false, mPdGroup, S, kPdgRefK, false, true, false},
    {"ENTITIES", false, false, oLdsDiag, false, mEntity, S, kEnNameK, false, false, false},
    {"RELNAMES", false, false, oLdsDiag, false, mRelship, S, kReNameK, false, false, false},
    {"RELFROM", false, false, oEntity, false, mRelship, P, nokey, false, false, false},
    {"RELTO", false, false, oEntity, false, mRelship, P, nokey, false, false, false},
    {"EDIORDER", false, false, oEntity, false, mEdEntry, P, nokey, false, false, false},
    {"EDINUM", false, false, oEntity, false, mEdEntry, S, kEdRefK, false, false, false},
    {"EDISYN", false, false, oDataStr, false, mEdEntry, P, nokey, false, false, false},
    {"DSLINKS", false, false, oDataItem, false, mDataStr, P, nokey, false, false, false},
    {"RLNTO", false, false, oRelation, false, mRelation, P, nokey, false, false, true},
    {"RLNFROM", false, false, oRelation, false, mRelation, P, nokey, false, false, true},
    {"RLNSYN", false, false, oDataStr, false, mRelation, P, nokey, false, false, true},
    {"RAWSYN", false, false, oDataStr, false, mRelation, P, nokey, false, false, true},
    {"RLNBACK", false, false, oRelation, false, mRelation, P, nokey, false, false, true},
    {"ENTDERIV", false, false, oEntity, false, mRelation, P, nokey, false, false, true},
    {"RFEORDER", false, false, oRelation, false, mRfe, P, nokey, false, false, false},
    {"RFCOMS", false, false, oRfe, false, mDescLine, P, nokey, false, false, false},
    {"DESCRIPS", false, true, none, false, mDescLine, P, nokey, false, false, false},
    {"PDRECS", false, false, oPdSchema, false, mPdRecord, S, kPdrNameK, false, false, false},
    {"PDSETS", false, false, oPdSchema, false, mPdSet, S, kPdsNameK, false, false, false},
    {"PDARES", false, false, oPdSchema, false, mPdArea, S, kPdfNameK, false, false, false},
    {"PDRFROM", false, false, oPdRecord, false, mPdSet, P, nokey, false, false, false},
    {"PDRTO", false, false, oPdRecord, false, mPdSet, P, nokey, false, false, false},
    {"PDAREC", false, false, oPdArea, false, mPdRecord, P, nokey, false, false, false},
    {"PDASET", false, false, oPdArea, false, mPdSet, P, nokey, false, false, false},
    {"PDGROUPS", false, false, oPdRecord, false, mPdGroup, P, nokey, false, true, false},
    {"PDGNAMES", false, false, oPdRecord, false, mPdGroup, S, kPdgNameK, false, true, false},
    {"PDSK", false, false, oPdSet, false, mPdKusage, P, nokey, false, true, false},
    {"PDGK", false, false, oPdGroup, false, mPdKusage, P, nokey, false, true, false},
    {"PDEXTENS", false, true, none, false, mPdExten, S, kPdxTypeK, true, true, false},
};

// Lookup tables derived from kTypes and kSets. The string_view keys and the item pointers refer to
// those constant tables, so they stay valid for the life of the program and nothing is copied.
struct Index {
    std::unordered_map<std::string_view, TypeId> types;
    std::unordered_map<std::string_view, SetId> sets;
    std::unordered_map<std::string_view, ItemRef> items;
    // owner/member allowed, [set][type]
    std::array<std::array<bool, 32>, 64> owns{};
    // Row 0 and column 0 are never filled and stay false, because set and type ids start at 1.
    std::array<std::array<bool, 32>, 64> member{};
};

// Built once, on the first call; initialisation of a local static is thread-safe, and callers get
// a const reference, so lookups need no lock.
const Index& index() {
    static const Index ix = [] {
        // The comparison is strict because slot 0 is unused: 31 types fill columns 1 to 31, and a
        // 32nd would write past the row. Enlarge the arrays in Index together with these limits.
        static_assert(std::size(kTypes) < 32 && std::size(kSets) < 64);
        Index x;
        for (std::size_t t = 0; t < std::size(kTypes); ++t) {
            // The id is the table position plus one; record_def() and set_def() subtract the one
            // again, so both sides must change together.
            x.types.emplace(kTypes[t].name, static_cast<TypeId>(t + 1));
            for (const ItemDef& it : kTypes[t].items)
                x.items.emplace(it.name, ItemRef{static_cast<TypeId>(t + 1), &it});
        }
        for (std::size_t s = 0; s < std::size(kSets); ++s) {
            const SetDef& d = kSets[s];
            x.sets.emplace(d.name, static_cast<SetId>(s + 1));
            for (std::size_t t = 0; t < std::size(kTypes); ++t) {
                // Starting from the flags lets a set with an empty list still match: for DESCRIPS
                // own is true for each type before the owner list is looked at.
                bool own = d.any_owner, mem = d.any_member;
                for (SV o : d.owners)
                    own = own || o == kTypes[t].name;
                for (SV m : d.members)
                    mem = mem || m == kTypes[t].name;
                // A system-owned set never has a record as owner, whatever its owner list or
                // any_owner flag says. Membership on the next line is not limited this way.
                x.owns[s + 1][t + 1] = own && !d.system_owned;
                x.member[s + 1][t + 1] = mem;
            }
        }
        return x;
    }();
    return ix;
}

} // namespace

// Element i of the span has TypeId i + 1.
std::span<const RecordDef> record_types() {
    return kTypes;
}
std::span<const SetDef> sets() {
    return kSets;
}
// t must be a valid id, 1 up to the number of types; it is not checked here. Zero stands for no
// type and has no definition.
const RecordDef& record_def(TypeId t) {
    return kTypes[t - 1];
}
// Same precondition as record_def(): s counts from 1 and is not checked.
const SetDef& set_def(SetId s) {
    return kSets[s - 1];
}

// The whole name must match exactly, including case: "entity" or a blank-padded "ENTITY " is not
// found, so callers must trim fixed-width names first.
std::optional<TypeId> find_type(std::string_view name) {
    auto& m = index().types;
    auto it = m.find(name);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

std::optional<SetId> find_set(std::string_view name) {
    auto& m = index().sets;
    auto it = m.find(name);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

// The result also tells which record type holds the item, which is why a name may occur only once
// in the schema.
std::optional<ItemRef> find_item(std::string_view name) {
    auto& m = index().items;
    auto it = m.find(name);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

// Searches one type only, for callers that already know the record. It returns a pointer into the
// same constant table as find_item(), so both give the same address for the same item; nullptr
// when the type lacks it.
const ItemDef* find_item_in(TypeId t, std::string_view name) {
    for (const ItemDef& it : record_def(t).items)
        if (it.name == name) return &it;
    return nullptr;
}

// Type 0 is answered with false before the table is read. s is not checked and must be a valid set
// id.
bool can_own(SetId s, TypeId t) {
    return t > 0 && index().owns[s][t];
}
bool can_be_member(SetId s, TypeId t) {
    return t > 0 && index().member[s][t];
}

// Compares item names rather than pointers; item must not be null. A positional set has no key
// parts, so the answer is false for it.
bool key_uses(SetId s, const ItemDef* item) {
    for (const KeyPart& k : set_def(s).key)
        if (!k.item.empty() && k.item == item->name) return true;
    return false;
}

// Writes the schema out as text and hashes that text, once per process. Row order counts as well
// as content, since the text follows the tables. The reserved flag and table_count are not
// written, so changing only those leaves the value as it was.
std::uint64_t schema_fingerprint() {
    static const std::uint64_t fp = [] {
        std::string d;
        for (const RecordDef& r : kTypes) {
            d += "R:" + std::string(r.name) + ":" + std::to_string(r.size) + ";";
            // The kind goes in as its enumerator number, so reordering ItemKind changes the
            // fingerprint too. RFNUM, an Int16 with stride 2, starts as "I:RFNUM:1:2:" and goes on
            // with offset, count and stride.
            for (const ItemDef& i : r.items)
                d += "I:" + std::string(i.name) + ":" + std::to_string(int(i.kind)) + ":" +
                     std::to_string(i.width) + ":" + std::to_string(i.offset) + ":" +
                     std::to_string(i.count) + ":" + std::to_string(i.stride) + ";";
        }
        for (const SetDef& s : kSets) {
            // Each flag adds its own letter, or nothing when false, so the combination stays
            // unambiguous. PDEXTENS comes out as "S:PDEXTENS:akut:mPDEXTEN:kPDXTYPE;" and RLNTO
            // has the letters "pm".
            d += "S:" + std::string(s.name) + ":" + (s.system_owned ? "s" : "") +
                 (s.any_owner ? "a" : "") + (s.any_member ? "A" : "") +
                 (s.order == SetOrder::Sorted ? "k" : "p") + (s.unique ? "u" : "") +
                 (s.automatic ? "t" : "") + (s.multi ? "m" : "");
            for (SV o : s.owners)
                d += ":o" + std::string(o);
            for (SV m : s.members)
                d += ":m" + std::string(m);
            // A skipped key byte adds a bare ":k", so adding or removing one changes the
            // fingerprint although it names no item.
            for (const KeyPart& k : s.key)
                d += ":k" + std::string(k.item);
            d += ";";
        }
        // The starting value and the multiplier are part of the stored result: altering either
        // changes the fingerprint of an unchanged schema, and values saved earlier no longer
        // match.
        std::uint64_t h = 1469598103934665603ull;
        // Reading the bytes as unsigned keeps the result the same on platforms where char is
        // signed. The multiplication is meant to wrap at 64 bits, which unsigned arithmetic
        // defines, and each step depends on the one before, so the order of the text matters.
        for (unsigned char c : d)
            h = (h ^ c) * 1099511628211ull;
        return h;
    }();
    return fp;
}

} // namespace plat::dbm
