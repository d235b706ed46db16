// kefu03: the editor's FORMCHECK and FORMMESSAGE. On screen 1 the checks look up the
// schema, area, record, set, element or key usage named and leave it the current
// member of its set, which the main loop's actions use; on screen 2 they check the
// values that name other dictionary objects. Finds accept 0 and 255, reads and
// currency moves 0 only; call sites 2300 to 3960.
#include "pdeditor/kefu03.h"

#include <array>
#include <string>

#include "basex/DSX000.h"
#include "basex/DSX999.h"
#include "basex/FMX000.h"
#include "basex/KBX000.h"
#include "basex/cox000.h"
#include "pdeditor/kefu.h"
#include "pdeditor/kefu02.h"
#include "pdeditor/kefu_order.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"

namespace {

namespace lay = plat::dbm::layout;
using plat::rtl::PStr;
using Name = PStr<lay::kPdName>;

constexpr KEYCODE F9 = 187;

// The kind of the current run and whether screen 1 names no schema.
char kind = '1';
bool noschema = false;
// Schema and record of a FILLER element chosen by position.
Name FILLERSCHEMA, FILLERRECORD;

const DMLSTATUS kFound = 0;
// A look-up in a set whose owner is not chosen yet: the field that chooses it was
// passed over (Shift-Tab, Up) or refused. screen1 turns it into the field's message.
constexpr std::int16_t kUnplaced = -1;
constexpr DMLSTATUS kNoOwner = 21, kNoMember = 22;

Name member_item(std::string_view itemset, std::int16_t site) {
    Name n;
    DBCHECKX(DML_GETMEMBERITEM(itemset, n.bytes()), STATUSSET{0}, site);
    return n;
}
Name owner_item(std::string_view itemset, std::int16_t site) {
    Name n;
    DBCHECKX(DML_GETOWNERITEM(itemset, n.bytes()), STATUSSET{0}, site);
    return n;
}

// A find by name; among the members of an owner that may not be chosen yet, owned.
DMLSTATUS find_name(std::string_view set, std::string_view v, std::int16_t site,
                    bool owned = false) {
    Name key(v);
    return DBCHECKX(DML_FINDBYSORTKEY(set, key.bytes()),
                    owned ? STATUSSET{0, kNoOwner, 255} : STATUSSET{0, 255}, site);
}

// 1 to 5 digits: the reference, right-aligned in five blanks.
bool as_number(std::string_view v, PStr<5>& ref) {
    bool ok = false;
    COX_CHECKNUMBER(v, ref, ok);
    return ok;
}

void redraw(const FORMFIELD& f) {
    FMX_CLEARFIELD(f.row, f.column, f.length);
    if (!f.value.empty()) FMX_WRITE(f.row, f.column, FMX_COLOURS.input, f.value.view());
}

// ---- Screen 1 -----------------------------------------------------------------------

std::int16_t KEFU_FINDSCHEMA(const std::string& v) {
    if (find_name("PDSNAMES", v, 2300) != kFound) return kefu::kNoSchema;
    switch (kind) {
    case '2': DBCHECKX(DML_FIRSTUNDERCURRENT("PDARES"), STATUSSET{0, 255}, 2320); break;
    case '3':
    case '4': DBCHECKX(DML_FIRSTUNDERCURRENT("PDRECS"), STATUSSET{0, 255}, 2340); break;
    case '5':
    case '6': DBCHECKX(DML_FIRSTUNDERCURRENT("PDSETS"), STATUSSET{0, 255}, 2360); break;
    default: break;
    }
    if (kind == '4' && !FILLERPOS.empty() && !(FILLERSCHEMA == v)) FILLERPOS.clear();
    return 0;
}

std::int16_t KEFU_FINDAREA(const std::string& v) {
    // The area found is the current member of the set it was found in.
    const bool all = noschema;
    const std::int16_t s = all ? 2380 : 2440;
    const DMLSTATUS st = find_name(all ? "PDANAMES" : "PDARES", v, s, !all);
    if (st == kNoOwner) return kUnplaced;
    if (st != kFound) return all ? kefu::kNoArea : kefu::kAreaNotOnSchema;
    // Found among all areas, it is made the current member of its schema's areas too,
    // so that screen 2 shows it and its schema the same way in both cases.
    if (all) DBCHECKX(DML_FINDOWNERVIA("PDARES,PDANAMES"), STATUSSET{0}, 2390);
    DBCHECKX(DML_FIRSTUNDERMEMBER(all ? "PDAREC,PDANAMES" : "PDAREC,PDARES"), STATUSSET{0, 255},
             s + 20);
    DBCHECKX(DML_FIRSTUNDERMEMBER(all ? "PDASET,PDANAMES" : "PDASET,PDARES"), STATUSSET{0, 255},
             s + 40);
    return 0;
}

// What tells records and sets apart in their look-up.
struct ObjectSets {
    std::string_view refs, pair, byname, name, ref;
    std::int16_t site; // first call site; the others follow in steps of 20
    std::int16_t noref, other, notonschema;
};
constexpr ObjectSets kRecords{"PDRREFS",        "PDRECS,PDRREFS",         "PDRECS",
                              "PDRNAME,PDRECS", "PDRREF,PDRECS",          2500,
                              kefu::kNoRecord,  kefu::kRecordOtherSchema, kefu::kRecordNotOnSchema};
constexpr ObjectSets kSets{"PDSREFS",        "PDSETS,PDSREFS",      "PDSETS",
                           "PDSNAME,PDSETS", "PDSREF,PDSETS",       2680,
                           kefu::kNoSet,     kefu::kSetOtherSchema, kefu::kSetNotOnSchema};

// A record or set by reference number (shown by its name afterwards) or by name.
std::int16_t find_named(const ObjectSets& o, std::string& v, bool number, const PStr<5>& ref) {
    const std::int16_t s = o.site;
    DBKEY schema = 0;
    if (DBCHECKX(DML_GETMEMBERDBKEY("PDSNAMES", schema), STATUSSET{0, kNoMember}, s) != kFound)
        return kUnplaced;
    if (number) {
        if (DBCHECKX(DML_FINDBYSORTKEY(o.refs, ref.bytes()), STATUSSET{0, 255}, s + 20) != kFound)
            return o.noref;
        DBCHECKX(DML_FINDOWNERVIA(o.pair), STATUSSET{0}, s + 40);
        if (DBCHECKX(DML_ISCURRENT(schema), STATUSSET{0, 255}, s + 60) != kFound) {
            DBCHECKX(DML_FIRSTUNDERDBKEY(o.byname, schema), STATUSSET{0, 255}, s + 80);
            return o.other;
        }
        v = member_item(o.name, s + 100).str();
    } else {
        const DMLSTATUS st = find_name(o.byname, v, s + 120, true);
        if (st == kNoOwner) return kUnplaced;
        if (st != kFound) return o.notonschema;
        PStr<5> r;
        DBCHECKX(DML_GETMEMBERITEM(o.ref, r.bytes()), STATUSSET{0}, s + 140);
    }
    return 0;
}

std::int16_t KEFU_FINDRECORD(std::string& v, bool number, const PStr<5>& ref) {
    std::int16_t code = find_named(kRecords, v, number, ref);
    if (code == kUnplaced) return code;
    if (code == 0) {
        DBCHECKX(DML_FIRSTUNDERMEMBER("PDGNAMES,PDRECS"), STATUSSET{0, 255}, 2660);
        DBCHECKX(DML_FIRSTUNDERMEMBER("PDGROUPS,PDRECS"), STATUSSET{0, 255}, 2661);
        if (kind == '4' && !FILLERPOS.empty() && !(FILLERRECORD == v)) FILLERPOS.clear();
    }
    // BLOB and INDEX records belong to the system. A reference not found leaves
    // PDRECS as it was, also without an owner (21).
    Name n(v);
    if (DBCHECKX(DML_FINDFIRSTWITH("PDRNAME,PDRECS", n.bytes()), STATUSSET{0, kNoOwner, 255},
                 3740) == 0) {
        PStr<lay::kPdrTypeLen> type;
        DBCHECKX(DML_GETMEMBERITEM("PDRTYPE,PDRECS", type.bytes()), STATUSSET{0}, 3746);
        if (type == "BLOB" || type == "INDEX") code = kefu::kSystemRecord;
    }
    return code;
}

std::int16_t KEFU_FINDSET(std::string& v, bool number, const PStr<5>& ref) {
    std::int16_t code = find_named(kSets, v, number, ref);
    if (code != 0) return code;
    DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDSETS"), STATUSSET{0}, 2840);
    DBCHECKX(DML_FINDOWNERVIA("PDRTO,PDSETS"), STATUSSET{0}, 2860);
    if (kind == '6') DBCHECKX(DML_FIRSTUNDERMEMBER("PDSK,PDSETS"), STATUSSET{0, 255}, 2880);
    return 0;
}

std::int16_t KEFU_FINDOBJECT(std::string& v, bool number, const PStr<5>& ref) {
    switch (kind) {
    case '2': return KEFU_FINDAREA(v);
    case '3':
    case '4': return KEFU_FINDRECORD(v, number, ref);
    case '5':
    case '6': return KEFU_FINDSET(v, number, ref);
    default: return 0;
    }
}

// The first member of the current owner's set: 0, 255 when it has none, kNoOwner.
DMLSTATUS first_member(std::string_view set, std::int16_t site) {
    return DBCHECKX(DML_FINDFIRSTMEMBER(set), STATUSSET{0, kNoOwner, 255}, site);
}

// Walks PDGROUPS from its first member for an element named v; it stays current.
// 0 found, 255 not there, kNoOwner without a current record.
DMLSTATUS walk_elements(const std::string& v, std::int16_t site) {
    const Name want(v);
    DMLSTATUS st = first_member("PDGROUPS", site);
    while (st == 0) {
        if (member_item("PDGNAME,PDGROUPS", site + 20) == want) return kFound;
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDGROUPS"), STATUSSET{0, 255}, site + 40);
    }
    return st;
}

// A key element for insert: of the set's member record, and not yet a key of the set.
std::int16_t new_key_element(const std::string& v) {
    if (v == "FILLER") return kefu::kFillerKey;
    if (DBCHECKX(DML_FINDOWNERVIA("PDRTO,PDSETS"), STATUSSET{0, kNoMember}, 3260) != kFound)
        return kUnplaced;
    if (DBCHECKX(DML_FIRSTUNDEROWNER("PDGROUPS,PDRTO"), STATUSSET{0, 255}, 3280) != 0 ||
        walk_elements(v, 3300) != kFound)
        return kefu::kNoElement;
    if (DBCHECKX(DML_FIRSTUNDERMEMBER("PDGK,PDGROUPS"), STATUSSET{0, 255}, 3380) == 0) {
        const Name set = member_item("PDSNAME,PDSETS", 3400);
        DMLSTATUS st = 0;
        while (st == 0) {
            DBCHECKX(DML_FINDOWNERVIA("PDSK,PDGK"), STATUSSET{0}, 3420);
            if (owner_item("PDSNAME,PDSK", 3440) == set) return kefu::kExists;
            st = DBCHECKX(DML_FINDNEXTMEMBER("PDGK"), STATUSSET{0, 255}, 3460);
        }
        DBCHECKX(DML_FIRSTUNDERMEMBER("PDSK,PDSETS"), STATUSSET{0, 255}, 3540);
    }
    return 0;
}

// A key usage of the current set by the name of its element.
std::int16_t key_usage_named(const std::string& v) {
    const Name want(v);
    DMLSTATUS st = first_member("PDSK", 3560);
    if (st == kNoOwner) return kUnplaced;
    while (st == 0) {
        DBCHECKX(DML_FINDOWNERVIA("PDGK,PDSK"), STATUSSET{0}, 3580);
        if (owner_item("PDGNAME,PDGK", 3600) == want) {
            DBCHECKX(DML_OWNERTOMEMBER("PDGROUPS,PDGK"), STATUSSET{0}, 3680);
            return 0;
        }
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDSK"), STATUSSET{0, 255}, 3620);
    }
    return kefu::kNoElement;
}

std::int16_t KEFU_FINDELEMENT(const std::string& v, char action) {
    if (kind == '4') {
        DMLSTATUS st = 255;
        if (action == 'I') {
            if (v != "FILLER") st = walk_elements(v, 3100);
            return st == kNoOwner ? kUnplaced : st == kFound ? kefu::kExists : 0;
        }
        if (action == 'A' || action == 'D' || action == 'M') {
            st = walk_elements(v, 3180);
            return st == kNoOwner ? kUnplaced : st == kFound ? 0 : kefu::kNoElement;
        }
    } else if (kind == '6') {
        if (action == 'I') return new_key_element(v);
        if (action == 'A' || action == 'D' || action == 'M') return key_usage_named(v);
    }
    return 0;
}

// Makes the p-th member of set current: 0, 255 past the end, kNoOwner.
DMLSTATUS nth_member(std::string_view set, std::int32_t p, std::int16_t site) {
    DMLSTATUS st = first_member(set, site);
    for (std::int32_t i = 1; i < p && st == 0; ++i)
        st = DBCHECKX(DML_FINDNEXTMEMBER(set), STATUSSET{0, 255}, site + 20);
    return st;
}

std::int16_t KEFU_ELEMENTAT(std::string& v, char action) {
    const std::int32_t p = KEFU_LEADINGINTEGER(v);
    if (p < 1) return kefu::kPositionBelowOne;
    const DMLSTATUS st = nth_member("PDGROUPS", p, 2900);
    if (st != kFound) return st == kNoOwner ? kUnplaced : kefu::kNoElement;
    if (action != 'I') v = member_item("PDGNAME,PDGROUPS", 2940).str();
    return 0;
}

std::int16_t KEFU_KEYUSAGEAT(std::string& v) {
    const std::int32_t p = KEFU_LEADINGINTEGER(v);
    if (p < 1) return kefu::kPositionBelowOne;
    const DMLSTATUS st = nth_member("PDSK", p, 2960);
    if (st != kFound) return st == kNoOwner ? kUnplaced : kefu::kNoKeyUsage;
    DBCHECKX(DML_FINDOWNERVIA("PDGK,PDSK"), STATUSSET{0}, 3000);
    DBCHECKX(DML_OWNERTOMEMBER("PDGROUPS,PDGK"), STATUSSET{0}, 3020);
    v = owner_item("PDGNAME,PDGK", 3040).str();
    return 0;
}

std::int16_t KEFU_FINDBYPOSITION(std::string& v, char action) {
    if (kind == '4') {
        FILLERPOS.assign(v);
        std::int16_t code = KEFU_ELEMENTAT(v, action);
        if (code == 0 && v == "FILLER") {
            FILLERSCHEMA = owner_item("PDSCNAME,PDRECS", 3060);
            FILLERRECORD = owner_item("PDRNAME,PDGROUPS", 3080);
        } else {
            FILLERPOS.clear();
        }
        return code;
    }
    if (kind == '6') return KEFU_KEYUSAGEAT(v);
    return 0;
}

std::string trim_separators(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && fdf::is_separator(s[a]))
        ++a;
    while (b > a && fdf::is_separator(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::int16_t lookup(std::int16_t field, std::string& v, bool& number, const PStr<5>& ref,
                    char action) {
    switch (field) {
    case 1: return KEFU_FINDSCHEMA(v);
    case 2: return KEFU_FINDOBJECT(v, number, ref);
    case 4:
        if (!FILLERPOS.empty()) {
            v = FILLERPOS.str();
            number = true;
        }
        if (!number) return KEFU_FINDELEMENT(v, action);
        if (action == 'I') return kefu::kNumberNotAllowed;
        return KEFU_FINDBYPOSITION(v, action);
    case 5:
        v = trim_separators(v);
        number = true;
        return 0;
    default: return 0;
    }
}

// A look-up without its owner gives the field's not-found message and sends the
// cursor to the field that chooses the owner: the schema for field 2, the record or
// set for field 4.
std::int16_t screen1(std::int16_t& field, std::string& v, bool& number, const PStr<5>& ref,
                     char action) {
    const std::int16_t code = lookup(field, v, number, ref, action);
    if (code != kUnplaced) return code;
    if (field == 2) {
        field = 1;
        if (kind == '2') return kefu::kAreaNotOnSchema;
        return kind == '3' || kind == '4' ? kefu::kRecordNotOnSchema : kefu::kSetNotOnSchema;
    }
    field = 2;
    return kind == '6' && number ? kefu::kNoKeyUsage : kefu::kNoElement;
}

// ---- Screen 2 -----------------------------------------------------------------------

// The VIA set of a record: a set it is the member of; through a BLOB record, the set
// that leads into the BLOB record stands for the one out of it.
std::int16_t via_set(const std::string& v) {
    const Name want(v);
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"), STATUSSET{0, 255}, 3760);
    while (st == 0) {
        const Name name = member_item("PDSNAME,PDRTO", 3780);
        DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDRTO"), STATUSSET{0}, 3800);
        PStr<lay::kPdrTypeLen> type;
        DBCHECKX(DML_GETCURRENTITEM("PDRTYPE", type.bytes()), STATUSSET{0}, 3820);
        if (!(type == "BLOB")) {
            if (name == want) return 0;
        } else {
            if (name == want) return kefu::kNoViaSet;
            DBKEY s = 0;
            DBCHECKX(DML_GETMEMBERDBKEY("PDRTO", s), STATUSSET{0}, 3840);
            bool match = false;
            if (DBCHECKX(DML_FIRSTUNDERCURRENT("PDRTO"), STATUSSET{0, 255}, 3860) == 0)
                match = member_item("PDSNAME,PDRTO", 3880) == want;
            DBCHECKX(DML_FINDMEMBERBYDBKEY("PDRTO", s), STATUSSET{0}, 3900);
            if (match) return 0;
        }
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDRTO"), STATUSSET{0, 255}, 3920);
    }
    return kefu::kNoViaSet;
}

std::int16_t calc_element(const std::string& v) {
    if (DBCHECKX(DML_FIRSTUNDERMEMBER("PDGROUPS,PDRECS"), STATUSSET{0, 255}, 3940) != 0)
        return kefu::kNoCalcElement;
    const Name n(v);
    return DBCHECKX(DML_FINDFIRSTWITH("PDGNAME,PDGROUPS", n.bytes()), STATUSSET{0, 255}, 3960) == 0
               ? 0
               : kefu::kNoCalcElement;
}

std::int16_t KEFU_CHECKAREA(const std::string& v) {
    if (DBCHECKX(DML_FIRSTUNDERMEMBER("PDARES,PDSNAMES"), STATUSSET{0, 22, 255}, 3700) != 0)
        return kefu::kAreaNotOnSchema;
    return find_name("PDARES", v, 3720) == kFound ? 0 : kefu::kAreaNotOnSchema;
}

std::int16_t screen2(std::int16_t field, FORMFIELD& f, const std::string& v, bool number) {
    if (kind == '4' && f.key == "IDGLEVL") {
        std::size_t at = v.find_first_not_of(' ');
        if (at != std::string::npos && v[at] >= '0' && v[at] <= '9') {
            const std::int32_t level = KEFU_LEADINGINTEGER(v.substr(at));
            if (level <= 9) {
                f.value.assign(std::string("0") + static_cast<char>('0' + level));
                redraw(f);
            }
        }
    }
    if (kind == '4' && f.key == "IDGKEYN" && v == "FILLER") return kefu::kFillerKey;
    if (kind == '6' && f.type == fdf::type::kNameItem && v == "FILLER") return kefu::kFillerKey;
    if (kind == '2' && f.type == fdf::type::kIdmsName11 && number) return kefu::kInvalidName;
    if (kind == '3' && f.key == "IDRVSET" && field > 1) {
        const std::string mode = FORMTABLE[static_cast<std::int16_t>(field - 1)].value.str();
        if (mode == "VIA") return via_set(v);
        if (mode == "CALC") return calc_element(v);
    }
    // The area field; with check 0 a record or set would otherwise be linked to an
    // area the schema does not have.
    if (f.type == fdf::type::kIdmsName && !v.empty() &&
        (f.check != 0 || kind == '3' || kind == '5'))
        return KEFU_CHECKAREA(v);
    return 0;
}

} // namespace

std::int16_t KEFU_CHECKINPUT(std::int16_t& field, std::int16_t& count, KEYCODE& key,
                             std::int16_t& screen, char& ctx) {
    if (key == KBX_UP || key == KBX_SHIFTTAB) return 0;
    FORMFIELD& f = FORMTABLE[field];
    std::string v = f.value.str();
    PStr<5> ref;
    bool number = as_number(v, ref);
    kind = ctx;
    const bool members = kind == '4' || kind == '6';
    char action = ' ';
    if (screen == 1) {
        noschema = FORMTABLE[1].value.empty();
        if (members && count >= 3 && !FORMTABLE[3].value.empty()) action = FORMTABLE[3].value[0];
    }
    std::int16_t code = 0;
    if (screen == 1 && v.empty() && ((members && field == 4) || (field == 1 && kind != '2'))) {
        // The element (and the schema, but for areas) must be named whatever the form says.
        code = kefu::kMandatory;
    } else if (v.empty() && !f.mandatory) {
        code = 0;
    } else if (screen == 1) {
        code = screen1(field, v, number, ref, action);
        if (code == 0 && number) {
            f.value.assign(v);
            redraw(f);
        }
        if (code == 0 && f.type == fdf::type::kIdmsName11 && f.check != 0)
            for (char c : v)
                if (!f.valid.contains(static_cast<unsigned char>(c))) code = kefu::kInvalidName;
    } else if (screen == 2) {
        code = screen2(field, f, v, number);
    }
    // Editing or deleting: the position field is not visited.
    if (code == 0 && screen == 1 && field == 4 && field < count && members &&
        (action == 'A' || action == 'D') &&
        (key == KBX_TAB || key == KBX_ENTER || key == F9 || key == KBX_DOWN)) {
        field = 5;
        const FORMFIELD& p = FORMTABLE[5];
        if (!p.value.empty()) FMX_CLEARFIELD(p.row, p.column, p.length);
    }
    return code;
}

void KEFU_SHOWTEXT(std::string_view text) {
    FMX_TELL(text);
}

void KEFU_SHOWERROR(std::int16_t& code) {
    static constexpr std::array<const char*, 19> texts = {
        "B 130 No such Element",
        "B 131 No such Schema",
        "B 132 Record/Table belongs to another Schema",
        "B 133 Record/Table does not exist on Schema",
        "B 134 No such Record/Table",
        "B 135 Set/Index belongs to another Schema",
        "B 136 Set/Index does not exist on Schema",
        "B 137 No such Set/Index",
        "B 138 No such Key Usage",
        "B 139 File/Area does not exist on Schema",
        "B 140 No such File/Area",
        "B 141 Item already exists",
        "B 142 Cannot delete Element with Key Usage link to Set/Index",
        "B 143 Invalid IDMS name",
        "B 144 No such via set",
        "B 145 No such element in record",
        "B 146 Not allowed use a FILLER as a key ",
        "B 147 Not allowed edit system records",
        "B 148 If location mode is VIA/CALC, this field is mandatory",
    };
    if (code < kefu::kNoElement || code > kefu::kViaCalcMandatory) return FMX_ERROR(code);
    KEFU_SHOWTEXT(std::string(texts[static_cast<std::size_t>(code - kefu::kNoElement)]) +
                  " \x11\xD9");
}
