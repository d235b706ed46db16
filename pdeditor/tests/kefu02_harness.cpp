// kefu02_harness: a small second-generation program around the form engine for its
// tests. Parameter line: the home directory, the form file, then steps run in turn:
//   schema NAME        the schema becomes the current object (PDEXTENS, DESCRIPS)
//   element REC E      element E of record REC (a name, #N the N-th member, #0 the last)
//                      becomes the current object and the current member of PDGROUPS
//   stale NAME         only the current member of PDSNAMES moves to schema NAME
//   run S / insert S   loads entry screen S (mode blank / "I") and runs it from field 1
//   current            logs PDGREF and PDGNAME of the current member of PDGROUPS
// Callbacks and runs are logged to HARNESS.LOG in the current directory. FORMCHECK
// refuses the value BAD with 393; FORMPICK fills a field with key PICK with "PICKED".
#include "basex/FMX000.h"
#include "basex/cox000.h"
#include "pdeditor/kefu02.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/params.h"
#include "platform/rtl/pstr.h"
#include "platform/runtime/startup.h"

#include <string>

namespace {

using plat::rtl::PStr;

plat::rtl::TextFile logfile;

void log(const std::string& line) {
    logfile.write_line(line);
}

std::int16_t check(std::int16_t& field, std::int16_t&, KEYCODE& key, std::int16_t&, char&) {
    log("check " + std::to_string(field) + " " + std::to_string(key));
    return FORMTABLE[field].value == "BAD" ? FDF_INVALIDNAME : 0;
}

void pick(std::int16_t field, std::int16_t& listrow, char&, std::int16_t&, std::int16_t& status,
          KEYCODE& key) {
    log("pick " + std::to_string(field) + " " + std::to_string(status) + " " +
        std::to_string(listrow));
    if (status == 1) return;
    status = 0;
    if (FORMTABLE[field].key == "PICK") {
        FORMTABLE[field].value.assign("PICKED");
        key = 13;
    }
}

void message(std::int16_t& code) {
    log("message " + std::to_string(code));
}

void fatal_unless(DMLSTATUS st, const char* what) {
    if (st != 0) FMX_FATAL(1, static_cast<std::int16_t>(st), what);
}

// Makes the current member of set the owner of PDEXTENS and DESCRIPS.
void make_object(const std::string& set) {
    DML_FIRSTUNDERMEMBER("PDEXTENS," + set);
    DML_FIRSTUNDERMEMBER("DESCRIPS," + set);
}

void body() {
    FMX_INIT();
    const std::string line = plat::rtl::param_line("HARNESS");
    PStr<80> home, form, word, arg;
    COX_WORD(line, 1, home);
    COX_WORD(line, 2, form);
    FMX_STARTUP(home.view());
    DBCHECKX(DML_LOCATE(0), STATUSSET{0}, 1);
    NOLEADCHARS = KEYSET{'-'} + KEYSET::range('0', '9');
    logfile.assign("HARNESS.LOG");
    logfile.rewrite();
    plat::rtl::TextFile f;
    f.assign(form.view());
    for (std::int16_t n = 3;; ++n) {
        COX_WORD(line, n, word);
        if (word.empty()) break;
        if (word == "schema" || word == "stale") {
            COX_WORD(line, ++n, arg);
            PStr<33> name(arg.view());
            fatal_unless(DML_FINDBYSORTKEY("PDSNAMES", name.bytes()), "no such schema");
            if (word == "schema") {
                DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES");
                make_object("PDSNAMES");
            }
        } else if (word == "element") {
            COX_WORD(line, ++n, arg);
            PStr<33> rec(arg.view());
            fatal_unless(DML_FINDBYSORTKEY("PDRECS", rec.bytes()), "no such record");
            DML_FIRSTUNDERMEMBER("PDGROUPS,PDRECS");
            COX_WORD(line, ++n, arg);
            if (arg == "#0") {
                fatal_unless(DML_FINDLASTMEMBER("PDGROUPS"), "no element");
            } else if (arg[0] == '#') {
                for (int k = std::stoi(arg.str().substr(1)); k > 1; --k)
                    fatal_unless(DML_FINDNEXTMEMBER("PDGROUPS"), "no such element");
            } else {
                PStr<33> name(arg.view());
                fatal_unless(DML_FINDFIRSTWITH("PDGNAME,PDGROUPS", name.bytes()),
                             "no such element");
            }
            make_object("PDGROUPS");
        } else if (word == "run" || word == "insert") {
            COX_WORD(line, ++n, arg);
            std::int16_t screen = static_cast<std::int16_t>(std::stoi(arg.str()));
            std::int16_t listrow = 0, count = 0, field = 1;
            char ctx = '4';
            FDF_LOADSCREEN(f, 'E', screen, FMX_COLOURS.input, word == "insert" ? 'I' : ' ', listrow,
                           count);
            log("loaded " + std::to_string(screen) + " count " + std::to_string(count) +
                " listrow " + std::to_string(listrow));
            KEYCODE k = FDF_RUNSCREEN(message, pick, check, screen, ctx, f, listrow, field, count);
            log("ran " + std::to_string(screen) + " key " + std::to_string(k) + " field " +
                std::to_string(field));
            for (std::int16_t i = 1; i <= count; ++i)
                log("field " + std::to_string(i) + " " + FORMTABLE[i].key.str() + "=" +
                    FORMTABLE[i].value.str() + " length " + std::to_string(FORMTABLE[i].length));
        } else if (word == "current") {
            PStr<5> ref;
            PStr<33> name;
            DML_GETMEMBERITEM("PDGREF,PDGROUPS", ref.bytes());
            DML_GETMEMBERITEM("PDGNAME,PDGROUPS", name.bytes());
            log("current " + ref.str() + " " + name.str());
        }
    }
    if (f.is_open()) f.close();
    logfile.close();
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
