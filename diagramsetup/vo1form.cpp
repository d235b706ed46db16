// vo1form: the form loop of vorel1. Each refusal is a message of MSFILE.KV shown
// with FMX_ERROR; the field is then edited again.
#include "diagramsetup/vo1form.h"

#include <cstdint>

#include "basex/FMX000.h"
#include "basex/cox000.h"
#include "diagramgen/genpic.h"
#include "diagramsetup/vo1jev.h"
#include "diagramsetup/vo1pick.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"

namespace {

namespace lay = plat::dbm::layout;

constexpr KEYCODE kF2 = 180, kF9 = 187;
// The form and its help (kForm + 1), and the refusals.
constexpr std::int16_t kForm = 12;
constexpr std::int16_t kNotIdms = 350, kEmpty = 33, kExists = 334, kNoSchema = 335,
                       kBadLetter = 348, kTooLong = 349;
constexpr std::int16_t kSiteFind = 1000, kSiteType = 1010;

const KEYSET kEnds{KBX_TAB, KBX_ENTER, KBX_ESC, KBX_SHIFTTAB, KBX_F1, kF2, kF9, KBX_UP, KBX_DOWN};

KEYSET schema_chars() {
    return KEYSET::range('0', '9') + KEYSET::range('A', 'Z') + KEYSET{'#', '$', '-', '@'};
}
KEYSET output_chars() {
    return KEYSET::range('0', '9') + KEYSET::range('A', 'Z');
}

struct Field {
    std::int16_t row = 0, column = 0, width = 0;
};

// A value put in a field from outside the editor: blanked, then as much of it as
// the field shows.
void show(const Field& f, const std::string& value) {
    FMX_CLEARFIELD(f.row, f.column, f.width);
    FMX_WRITE(f.row, f.column, FMX_COLOURS.input,
              std::string_view(value).substr(0, static_cast<std::size_t>(f.width)));
}

// Field 1 on Tab, Enter or F9: the schema must be in PDSNAMES with type "JEV"; an
// empty output name then takes the schema's name.
std::int16_t check_schema(const std::string& schema, std::string& output, const Field& second) {
    plat::rtl::PStr<lay::kPdName> key(schema);
    if (DBCHECKX(DML_FINDBYSORTKEY("PDSNAMES", key.bytes()), {0, 255}, kSiteFind) != 0)
        return kNoSchema;
    plat::rtl::PStr<lay::kPdscTypeLen> type;
    DBCHECKX(DML_GETCURRENTITEM("PDSCTYPE", type.bytes()), {0}, kSiteType);
    if (type != "JEV") return kNotIdms;
    if (output.empty()) {
        output = schema;
        show(second, output);
    }
    return 0;
}

// Field 2: a name from "A" to "W" whose diagram file fits GENPIC.DM and is not
// there yet.
std::int16_t check_output(const std::string& output) {
    if (output.empty()) return kEmpty;
    if (output[0] < 'A' || output[0] > 'W') return kBadLetter;
    if (output.size() > GENPIC_OUTPUTMAX) return kTooLong;
    if (VO1_JEVEXISTS(output)) return kExists;
    return 0;
}

} // namespace

bool VO1_RUNFORM(std::string& schema, std::string& output) {
    FIELDTABLE table;
    FMX_FIELDTABLE("03,05", "34,34", "08,08", "00,00", table, 2);
    Field fields[2];
    for (std::int16_t i = 0; i < 2; ++i) {
        bool required = false;
        FMX_GETFIELD(table, static_cast<std::int16_t>(i + 1), fields[i].row, fields[i].column,
                     fields[i].width, required);
    }
    FMX_MESSAGE(kForm);
    for (const Field& f : fields)
        FMX_CLEARFIELD(f.row, f.column, f.width);
    output.clear();
    const KEYSET valid[2] = {schema_chars(), output_chars()};

    int current = 1;
    for (;;) {
        const Field& f = fields[current - 1];
        std::string& text = current == 1 ? schema : output;
        std::int16_t error = 0, position = 0;
        bool empty = false;
        FMX_SETUPPERCASE(true);
        KEYCODE key =
            FMX_INPUT(f.row, f.column, kEnds, f.width, valid[current - 1], position, text, empty);
        if (key == KBX_ESC) return false;
        if ((key == KBX_TAB || key == KBX_ENTER) && empty) error = kEmpty;
        if (key == KBX_F1) FMX_HELP(kForm);
        if (key == kF2) {
            if (current == 1) {
                std::string name;
                if (VO1_PICKSCHEMA(name)) {
                    schema = name.substr(0, lay::kPdName);
                    show(f, schema);
                    key = KBX_ENTER;
                }
            } else {
                VO1_BROWSEJEV();
            }
        }
        if (error == 0 && (key == KBX_TAB || key == KBX_ENTER || key == kF9)) {
            if (current == 1) error = check_schema(schema, output, fields[1]);
            if (error == 0 && key == kF9) current = 2;
            if (error == 0 && current == 2) error = check_output(output);
        }
        if (error != 0) {
            FMX_ERROR(error);
            continue;
        }
        if (key == KBX_TAB || key == KBX_ENTER) ++current;
        if ((key == KBX_SHIFTTAB || key == KBX_UP) && current > 1) --current;
        if (key == kF9 || current > 2) return true;
    }
}
