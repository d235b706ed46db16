// brn07: the input form's field checks, messages and pick lists. The overwrite
// question is asked whenever the base name differs from the one last allowed; a
// typed NAME.CSF is taken as NAME.
#include "schemagen/brn07.h"

#include <array>

#include "basex/FMX000.h"
#include "basex/GI000.h"
#include "basex/cox000.h"
#include "pdeditor/kefu02.h"
#include "picklist/IX000.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"
#include "schemagen/LPX000.h"
#include "schemagen/brnutils.h"
#include "schemagen/brontel.h"

namespace layout = plat::dbm::layout;

namespace {

PICKREQUESTPTR request;

const KEYSET kFillKeys{KBX_TAB, KBX_ENTER, KBX_SHIFTTAB, 187, KBX_DOWN};

// Field 2's value drawn where the form shows it.
void showbase() {
    const FORMFIELD& f = FORMTABLE[2];
    FMX_CLEARFIELD(f.row, f.column, f.length);
    if (!f.value.empty()) FMX_WRITE(f.row, f.column, FMX_COLOURS.input, f.value.view());
}

// A name without its ".CSF" (any case): as the file list returns it, or typed.
std::string base_of(std::string name) {
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        for (char& c : ext)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (ext == ".CSF") name.resize(name.size() - 4);
    }
    return name;
}

std::int16_t basecheck(KEYCODE key) {
    BRNPROGRAM& p = BRN_PROGRAM;
    if (key == KBX_SHIFTTAB || key == KBX_UP) return 0;
    FORMFIELD& f = FORMTABLE[2];
    // An empty name would create ".CSF": the field must be filled in.
    if (f.value.empty()) return 33;
    // The field takes "." only for the extension; any other dot is refused.
    const std::string base = base_of(f.value.str());
    if (base.find('.') != std::string::npos) return BRN_DOTINNAME;
    if (base.size() != f.value.size()) {
        f.value.assign(base);
        showbase();
    }
    if (p.overwriteconfirmed && p.confirmed == f.value.view()) return 0;
    p.overwriteconfirmed = true;
    p.confirmed = f.value.str();
    std::string name = p.confirmed + ".CSF";
    std::uint16_t attr = 0;
    std::uint32_t size = 0;
    if (IX_FINDFILE(name, 0, 1, attr, size) == 0) {
        const bool yes = FMX_ASKYESNO("Overwrite existing text file ? (Y/N)");
        KBX_UPPERON();
        if (!yes) {
            p.overwriteconfirmed = false;
            p.confirmed.clear();
            f.value.clear();
            return BRN_KEEPNAME;
        }
    }
    return 0;
}

} // namespace

std::int16_t BRN_SCHEMACHECK(std::string_view name) {
    const plat::rtl::PStr<layout::kPdName> key(name);
    if (DBCHECKX(DML_FINDBYSORTKEY("PDSNAMES", key.bytes()), {0, 255}, 1680) == 255)
        return BRN_NOSCHEMA;
    std::array<std::uint8_t, layout::kPdSchemaSize> rec{};
    DBCHECKX(DML_GETCURRENT(rec), {0}, 1690);
    return BRN_TEXTAT(rec, layout::kPdscType) == "JEV" ? 0 : BRN_NOTIDMS;
}

std::int16_t BRN_FORMCHECK(std::int16_t& field, std::int16_t&, KEYCODE& key, std::int16_t&, char&) {
    if (field == 2) return basecheck(key);
    if (field != 1) return 0;
    const std::int16_t code = BRN_SCHEMACHECK(FORMTABLE[1].value.view());
    if (code != 0) return code;
    FORMFIELD& f2 = FORMTABLE[2];
    if (kFillKeys.contains(key) && f2.value.empty()) {
        f2.value = FORMTABLE[1].value;
        BRN_PROGRAM.overwriteconfirmed = false;
        BRN_PROGRAM.confirmed.clear();
        FMX_WRITE(f2.row, f2.column, FMX_COLOURS.input, f2.value.view());
    }
    return 0;
}

void BRN_FORMMESSAGE(std::int16_t& code) {
    if (code < 376) return FMX_ERROR(code);
    if (code == BRN_KEEPNAME) return;
    if (code == BRN_DOTINNAME) return FMX_BEEP();
    const char* text = code == BRN_NOSCHEMA  ? "G 0  No such Schema"
                       : code == BRN_NOTIDMS ? "G 1  Must be an IDMS/R schema"
                                             : "G ??? Unknown error message";
    BRN_SHOWMESSAGE(std::string(text) + " \x11\xD9 ");
}

void BRN_FORMPICK(std::int16_t field, std::int16_t&, char&, std::int16_t&, std::int16_t& status,
                  KEYCODE& key) {
    if (status == 1) return GI_DISPOSEREQUEST(request);
    if (status == -1) {
        GI_SETHOME(BRN_PROGRAM.datadir, LPX_SLOTCOLOUR(5), LPX_SLOTCOLOUR(10), LPX_SLOTCOLOUR(3));
        request = GI_NEWREQUEST();
        status = 0;
    }
    GI_SETWINDOW(request, 18, 17, 13, 61);
    if (field == 1) {
        GI_STARTREQUEST(request, 3, "PDSNAMES");
        GI_ADDCOLUMN(request, "PDSCNAME", 1, 2, 8, 1);
    } else {
        GI_STARTREQUEST(request, 1, "CSF");
    }
    PICKVALUES values;
    key = GI_RUN(request, values);
    if (key == KBX_ENTER) {
        if (field == 1) {
            FORMTABLE[1].value.assign(values.value(1));
        } else {
            FORMTABLE[2].value.assign(base_of(values.value(1)));
            // F2 in field 3 fills field 2: show it there too.
            if (field != 2) showbase();
        }
    }
    GI_CLOSEWINDOW(request);
}
