// kefu: start-up and the main loop of the form editor. Each turn runs screen 1 (the
// object and, for elements and key usages, the action), then edits the object on
// screen 2 (3 for a set through a BLOB record), deletes, inserts or moves it.
#include "pdeditor/kefu.h"

#include "basex/FMX000.h"
#include "basex/cox000.h"
#include "pdeditor/kefu02.h"
#include "pdeditor/kefu03.h"
#include "pdeditor/kefu_blob.h"
#include "pdeditor/kefu_order.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"
#include "platform/rtl/program_exit.h"

std::string KEFU_PARAMS;
bool BLOBFLAG = false;
plat::rtl::PStr<31> FILLERPOS;

namespace {

namespace lay = plat::dbm::layout;
using plat::rtl::PStr;

constexpr KEYCODE F3 = 181, F4 = 182;

bool orders_members(char kind) {
    return kind == '4' || kind == '6';
}

// Field i of the screen loaded last, when the screen has it.
std::string value_of(std::int16_t i, std::int16_t count) {
    return i <= count ? FORMTABLE[i].value.str() : std::string();
}

// After screen 2 or 3 was accepted: every area field of the screen.
void area_fields(std::int16_t count, char kind) {
    for (std::int16_t i = 1; i <= count; ++i)
        if (FORMTABLE[i].type == fdf::type::kIdmsName)
            KEFU_AREAFIELD(FORMTABLE[i].value.view(), kind);
}

// The next (F4) or prior (F3) set of the current set's owner record, kept at the
// last or the first.
void step_set(bool next) {
    DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDSETS"), STATUSSET{0}, next ? 1610 : 1620);
    DMLSTATUS st = next ? DBCHECKX(DML_FINDNEXTMEMBER("PDRFROM"), STATUSSET{0, 255}, 1612)
                        : DBCHECKX(DML_FINDPRIORMEMBER("PDRFROM"), STATUSSET{0, 255}, 1622);
    if (st != 0) {
        if (next)
            DBCHECKX(DML_FINDLASTMEMBER("PDRFROM"), STATUSSET{0}, 1616);
        else
            DBCHECKX(DML_FINDFIRSTMEMBER("PDRFROM"), STATUSSET{0}, 1624);
    }
    DBCHECKX(DML_FINDOWNERVIA("PDSETS,PDRFROM"), STATUSSET{0}, next ? 1618 : 1626);
}

struct Turn {
    plat::rtl::TextFile& f;
    char kind;
    std::int16_t lastcount = 0; // input fields of the screen loaded last
};

// Action A: screen 2 (3 through a BLOB record) on the object, stepping with F3/F4.
void edit(Turn& t) {
    for (;;) {
        KEFU_MAKECURRENT(t.kind);
        std::int16_t screen = BLOBFLAG ? 3 : 2, listrow = 0, count = 0, field = 1;
        FDF_LOADSCREEN(t.f, 'E', screen, FMX_COLOURS.input, 'A', listrow, count);
        t.lastcount = count;
        const KEYCODE k2 = FDF_RUNSCREEN(KEFU_SHOWERROR, KEFU_PICKLIST, KEFU_CHECKINPUT, screen,
                                         t.kind, t.f, listrow, field, count);
        if (BLOBFLAG) KEFU_SHAREBLOBKEYS();
        if (k2 != KBX_ESC) area_fields(count, t.kind);
        if (k2 == F4)
            KEFU_NEXTSET();
        else if (k2 == F3)
            KEFU_PRIORSET();
        else
            return;
    }
}

// Action D: the preview of screen 2 and the question. False when the element still
// has key usages (392).
bool drop(Turn& t, std::string_view name) {
    KEFU_MAKECURRENT(t.kind);
    if (t.kind == '4' &&
        DBCHECKX(DML_FIRSTUNDERMEMBER("PDGK,PDGROUPS"), STATUSSET{0, 255}, 1630) == 0) {
        std::int16_t code = kefu::kKeyUsageLink;
        KEFU_SHOWERROR(code);
        return false;
    }
    std::int16_t listrow = 0, count = 0;
    FDF_LOADSCREEN(t.f, 'E', 2, FMX_COLOURS.highlight, 'D', listrow, count);
    t.lastcount = count;
    if (count > 0 && FMX_CONFIRMDELETE(name)) KEFU_DELETEOBJECT(t.kind);
    return true;
}

// Action I: the new member, then screen 2 in insert mode; Esc takes it away again.
void insert(Turn& t, std::string_view name, std::string_view position) {
    KEFU_INSERTMEMBER(name, position, t.kind);
    KEFU_MAKECURRENT(t.kind);
    std::int16_t screen = 2, listrow = 0, count = 0, field = 1;
    FDF_LOADSCREEN(t.f, 'E', screen, FMX_COLOURS.input, 'I', listrow, count);
    t.lastcount = count;
    const KEYCODE k2 = FDF_RUNSCREEN(KEFU_SHOWERROR, KEFU_PICKLIST, KEFU_CHECKINPUT, screen, t.kind,
                                     t.f, listrow, field, count);
    if (k2 != KBX_ESC) {
        area_fields(count, t.kind);
    } else if (t.kind == '4') {
        DBCHECKX(DML_DELETEMEMBER("PDGROUPS"), STATUSSET{0, 255}, 1640);
    } else {
        DBCHECKX(DML_DELETEMEMBER("PDSK"), STATUSSET{0, 255}, 1660);
    }
}

} // namespace

void KEFU_STARTUP(std::string_view params, char& kind, plat::rtl::TextFile& f) {
    NOLEADCHARS = KEYSET{'-'} + KEYSET::range('0', '9');
    std::string home(COX_WORDVIEW(params, 1));
    FMX_STARTUP(home);
    DBCHECKX(DML_LOCATE(0), STATUSSET{0}, 1600);
    const std::string_view option = COX_WORDVIEW(params, 2);
    kind = option.empty() ? '\0' : option[0];
    if (kind < '1' || kind > '6')
        plat::rtl::error_exit("kefu: word 2 must name the object kind, 1 to 6 "
                              "(schema, area, record, element, set, key usage)",
                              2, 0);
    if (home.empty() || home.back() != '\\') home += '\\';
    f.assign(home + std::string(COX_WORDVIEW(params, 3)) + ".fdf");
}

void KEFU_MAIN(std::string_view params) {
    plat::rtl::TextFile f;
    char kind = '1';
    KEFU_STARTUP(params, kind, f);
    Turn t{f, kind};
    std::int16_t count = 0, field = 1, listrow = 0;
    char action = ' ';
    for (;;) {
        FILLERPOS.clear();
        if (action != 'F' && action != 'M') {
            FDF_LOADSCREEN(f, 'E', 1, FMX_COLOURS.input, action, listrow, count);
        } else if (action == 'M' && orders_members(kind)) {
            for (std::int16_t i = field; i <= count; ++i) {
                FORMFIELD& e = FORMTABLE[i];
                e.value.clear();
                FMX_CLEARFIELD(e.row, e.column, e.length);
            }
        }
        std::int16_t screen = 1;
        const KEYCODE k1 = FDF_RUNSCREEN(KEFU_SHOWERROR, KEFU_PICKLIST, KEFU_CHECKINPUT, screen,
                                         kind, f, listrow, field, count);
        // An empty action field is a blank action.
        const std::string act = value_of(3, count);
        action = !orders_members(kind) ? 'A' : act.empty() ? ' ' : act[0];
        const std::int16_t count1 = count, listrow1 = listrow;
        t.lastcount = count;
        bool loaded = false; // a screen other than 1 was loaded
        if (k1 != KBX_ESC) {
            const std::string name = value_of(4, count), position = value_of(5, count);
            switch (action) {
            case 'A':
                edit(t);
                loaded = true;
                break;
            case 'D':
                loaded = drop(t, name);
                if (!loaded) action = 'F';
                break;
            case 'I':
                insert(t, name, position);
                loaded = true;
                break;
            case 'M':
                KEFU_MAKECURRENT(kind);
                KEFU_MOVEMEMBER(name, position, kind);
                break;
            default: break;
            }
        }
        field = orders_members(kind) ? 3 : 1;
        // A block without input lines, or refused for more than 30, cleared the screen and
        // moved the binding: screen 1 is loaded again. A missing block left screen 1 as
        // it was.
        if (loaded && t.lastcount < 0) action = 'F';
        count = count1;
        listrow = listrow1;
        if (k1 == KBX_ESC) break;
    }
    if (f.is_open()) f.close();
    FMX_SHUTDOWN();
}

void KEFU_MAKECURRENT(char kind) {
    switch (kind) {
    case '1': DBCHECKX(DML_MEMBERTOCURRENT("PDSNAMES"), STATUSSET{0}, 620); break;
    case '2':
        DBCHECKX(DML_MEMBERTOCURRENT(FORMTABLE[1].value.empty() ? "PDANAMES" : "PDARES"),
                 STATUSSET{0}, 640);
        break;
    case '3': DBCHECKX(DML_MEMBERTOCURRENT("PDRECS"), STATUSSET{0}, 660); break;
    case '4': DBCHECKX(DML_MEMBERTOCURRENT("PDGROUPS"), STATUSSET{0}, 680); break;
    case '5':
        DBCHECKX(DML_MEMBERTOCURRENT("PDSETS"), STATUSSET{0}, 700);
        KEFU_BLOBSET(BLOBFLAG);
        DBCHECKX(DML_MEMBERTOCURRENT("PDSETS"), STATUSSET{0}, 700);
        break;
    default: DBCHECKX(DML_MEMBERTOCURRENT("PDSK"), STATUSSET{0}, 720); break;
    }
    if (kind != '5') BLOBFLAG = false;
    DBKEY key = 0;
    DBCHECKX(DML_GETCURRENTDBKEY(key), STATUSSET{0}, 740);
    DBCHECKX(DML_FIRSTUNDERDBKEY("PDEXTENS", key), STATUSSET{0, 255}, 760);
    DBCHECKX(DML_FIRSTUNDERDBKEY("DESCRIPS", key), STATUSSET{0, 255}, 780);
}

void KEFU_AREAFIELD(std::string_view value, char kind) {
    if (kind == '3') {
        if (!value.empty()) KEFU_LINKAREA("PDAREC,PDRECS", "PDFNAME,PDAREC", "PDAREC", value);
    } else if (kind == '5') {
        DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDSETS"), STATUSSET{0}, 1584);
        PStr<lay::kPdrTypeLen> type;
        DBCHECKX(DML_GETCURRENTITEM("PDRTYPE", type.bytes()), STATUSSET{0}, 1586);
        if (type == "INDEX" && !value.empty())
            KEFU_LINKAREA("PDASET,PDSETS", "PDFNAME,PDASET", "PDASET", value);
    }
}

void KEFU_LINKAREA(std::string_view pair, std::string_view areaname, std::string_view areaset,
                   std::string_view value) {
    DMLSTATUS st = DBCHECKX(DML_FINDOWNERVIA(pair), STATUSSET{0, 255}, 1460);
    if (st == 0) {
        PStr<lay::kPdName> name;
        DBCHECKX(DML_GETOWNERITEM(areaname, name.bytes()), STATUSSET{0}, 1480);
        if (name == value) return;
    }
    // The new area first: a name the schema does not have leaves the link alone.
    PStr<lay::kPdName> wanted(value);
    DBKEY area = 0;
    if (DBCHECKX(DML_FIRSTUNDERMEMBER("PDARES,PDSNAMES"), STATUSSET{0, 255}, 1540) != 0) return;
    if (DBCHECKX(DML_FINDBYSORTKEY("PDARES", wanted.bytes()), STATUSSET{0, 255}, 1560) != 0) return;
    DBCHECKX(DML_GETCURRENTDBKEY(area), STATUSSET{0}, 1562);
    if (st == 0) {
        DBCHECKX(DML_REMOVEMEMBER(areaset), STATUSSET{0, 255}, 1500);
        DBCHECKX(DML_FINDOWNERVIA(pair), STATUSSET{0, 255}, 1520);
    }
    DBCHECKX(DML_FINDBYDBKEY(area), STATUSSET{0}, 1564);
    DBCHECKX(DML_INSERTOWNER(areaset), STATUSSET{0}, 1580);
}

void KEFU_NEXTSET() {
    step_set(true);
}

void KEFU_PRIORSET() {
    step_set(false);
}
