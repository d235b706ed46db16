// basex_desc_demo: a small second-generation program for the tests of the
// description editor and the file-name services. Parameter line: HOME [MODE ARGS].
// Without a mode it starts through the forms frame, locates the dictionary and
// shows a form of two fields, the schema (the default schema to start with) and
// the lines the description window shows; Enter on the last field opens that
// schema's description: F10 stores it, Esc or Up on line 1 leaves it as stored,
// and the form comes back; Esc on the form ends the program. The modes:
//   copy SOURCE TARGET   FSX_COPYFILE         exists NAME     FSX_FILEEXISTS
//   testwrite NAME       FSX_TESTWRITE        full NAME       FSX_FULLPATH
//   find NAME            IX_FINDFILE (find first, any file)
//   input                FSX_INPUTFILENAME in a field of 30 at row 10, column 10
// A mode writes its result to RESULT.TXT in the work folder.
#include "basex/FMX000.h"
#include "basex/FSX001.h"
#include "basex/cox000.h"
#include "basex/ctx000.h"
#include "basex/fsx000.h"
#include "picklist/IX000.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/files.h"
#include "platform/rtl/params.h"
#include "platform/rtl/pstr.h"
#include "platform/runtime/startup.h"

#include <algorithm>
#include <string>

namespace {

using Word = plat::rtl::PStr<80>;

constexpr std::int16_t kFields = 2, kWindowTop = 5, kMaxWindow = 15;
const STATUSSET kOk{0}, kOkOrNone{0, 255};

void write_result(const std::string& line) {
    plat::rtl::TextFile f;
    f.assign("RESULT.TXT");
    f.rewrite();
    f.write_line(line);
    f.close();
}

// The schema as the current owner of DESCRIPS; false when there is no such schema.
bool own_description(const std::string& schema) {
    const plat::rtl::PStr<33> key(schema);
    if (DBCHECKX(DML_FINDBYSORTKEY("PDSNAMES", key.bytes()), kOkOrNone, 20) != 0) return false;
    DBCHECKX(DML_FIRSTUNDERMEMBER("DESCRIPS,PDSNAMES"), kOkOrNone, 30);
    return true;
}

void edit_description(const std::string& schema, std::int16_t lines) {
    FMX_CLEARAREA(20, 0, kWindowTop, 79);
    CTX_LOAD(kWindowTop, 2, static_cast<std::int16_t>(kWindowTop + lines - 1), FMX_COLOURS.input);
    FMX_WRITE(22, 0, FMX_COLOURS.prompt, "F10 stores the description, Esc leaves it");
    const KEYCODE key = CTX_EDIT(KEYSET{KBX_ESC, KBX_F10});
    if (key == KBX_F10 && own_description(schema)) CTX_SAVE();
    FMX_CLEARLINE(22);
    FMX_CLEARLINE(23);
    FMX_WRITE(23, 0, FMX_COLOURS.normal, "Description left with key " + std::to_string(key));
}

void run_form() {
    FMX_CLS();
    FMX_WRITE(0, 2, FMX_COLOURS.prompt, "KORVELDIN  Schema descriptions");
    FMX_WRITE(2, 2, FMX_COLOURS.normal, "Schema");
    FMX_WRITE(3, 2, FMX_COLOURS.normal, "Lines shown");
    FIELDTABLE table;
    FMX_FIELDTABLE("02,03", "16,16", "33,02", "01,01", table, kFields);
    plat::rtl::PStr<65> schema;
    cox::CO_GETDEFAULT(plat::rtl::PStr<5>("QXPDS"), schema);
    std::string values[kFields] = {schema.str(), "8"};
    FIELDFLAGS filled{};
    for (int i = 0; i < kFields; ++i) {
        std::int16_t row, column, length;
        bool required;
        FMX_GETFIELD(table, static_cast<std::int16_t>(i + 1), row, column, length, required);
        FMX_CLEARFIELD(row, column, length);
        FMX_WRITE(row, column, FMX_COLOURS.input, values[i]);
    }
    int i = 0;
    for (;;) {
        std::int16_t row, column, length, position = 0;
        bool required, empty;
        FMX_GETFIELD(table, static_cast<std::int16_t>(i + 1), row, column, length, required);
        const KEYSET ends{KBX_ENTER, KBX_ESC, KBX_UP};
        const KEYCODE key =
            i == 0 ? FMX_INPUTTEXT(row, column, ends, length, position, values[i], empty)
                   : FMX_INPUTDIGITS(row, column, ends, length, position, values[i], empty);
        filled[static_cast<std::size_t>(i)] = !empty;
        if (key == KBX_ESC) return;
        if (key == KBX_UP) {
            i = std::max(0, i - 1);
            continue;
        }
        if (i + 1 < kFields) {
            ++i;
            continue;
        }
        const std::int16_t missing = FMX_CHECKREQUIRED(table, filled, kFields);
        if (missing != 99) {
            i = missing - 1;
            continue;
        }
        i = 0;
        if (!own_description(values[0])) {
            FMX_BEEP();
            continue;
        }
        int lines = 0;
        for (char c : values[1])
            lines = std::min(lines * 10 + (c - '0'), 99);
        lines = std::clamp(lines, 1, static_cast<int>(kMaxWindow));
        edit_description(values[0], static_cast<std::int16_t>(lines));
    }
}

std::string run_mode(const std::string& mode, const std::string& a, const std::string& b) {
    if (mode == "copy") return std::to_string(FSX_COPYFILE(a, b));
    if (mode == "exists") return std::to_string(FSX_FILEEXISTS(a));
    if (mode == "testwrite") return std::to_string(FSX_TESTWRITE(a));
    if (mode == "full") {
        std::string full;
        FSX_FULLPATH(a, full);
        return full;
    }
    if (mode == "input") {
        std::string text;
        std::int16_t position = 0;
        bool empty = false;
        const KEYCODE key =
            FSX_INPUTFILENAME(10, 10, KEYSET{KBX_ENTER, KBX_ESC}, 30, position, text, empty);
        return std::to_string(key) + " [" + text + "]" + (empty ? " empty" : "");
    }
    if (mode == "find") {
        std::string name = a;
        std::uint16_t attr = 0;
        std::uint32_t size = 0;
        const std::uint16_t r = IX_FINDFILE(name, 0, 1, attr, size);
        return std::to_string(r) + " " + name + " " + std::to_string(size);
    }
    return "unknown mode " + mode;
}

void body() {
    FMX_INIT();
    CTX_INIT();
    const std::string line = plat::rtl::param_line("PROG_TAIL");
    Word home, mode, a, b;
    COX_WORD(line, 1, home);
    COX_WORD(line, 2, mode);
    COX_WORD(line, 3, a);
    COX_WORD(line, 4, b);
    FMX_STARTUP(home.view());
    if (!mode.empty()) {
        write_result(run_mode(mode.str(), a.str(), b.str()));
        return;
    }
    DBCHECKX(DML_LOCATE(0x66), kOk, 10);
    run_form();
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
