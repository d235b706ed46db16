// brontel: start-up, the generation run over the sections of brn01, brn02 and
// brn03, the structure file joined from its temporary, the files put in place
// whole, and the file errors.
#include "schemagen/brontel.h"

#include "basex/FMX000.h"
#include "basex/MSX000.h"
#include "basex/cox000.h"
#include "picklist/IX000.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/files.h"
#include "platform/rtl/params.h"
#include "platform/rtl/program_exit.h"
#include "schemagen/brn01.h"
#include "schemagen/brn02.h"
#include "schemagen/brn03.h"
#include "schemagen/brnutils.h"
#include "schemagen/mnu000.h"

using plat::rtl::OnIoError;
using plat::rtl::TextFile;

BRNPROGRAM BRN_PROGRAM;

void BRN_FILEERROR(std::string_view text) {
    std::string t(text);
    if (t.size() < 33) t.resize(33, ' ');
    BRN_SHOWMESSAGE(t + "\x11\xD9 ");
    plat::rtl::report_failure(text);
}

namespace {

// The structure file: its DEL lines, then the temporary file's lines; false
// after a file error.
bool join(TextFile& structfile, TextFile& tempfile) {
    tempfile.reset();
    bool ok = tempfile.io_result() == 0 && structfile.io_result() == 0;
    std::string line;
    while (ok && !tempfile.eof()) {
        tempfile.read_line(line, 255);
        ok = tempfile.io_result() == 0;
        if (!ok) break;
        structfile.write_line(line);
        ok = structfile.io_result() == 0;
    }
    // The last lines reach the file when it is closed.
    structfile.close();
    ok = structfile.io_result() == 0 && ok;
    if (!ok) BRN_FILEERROR("Error appending temporary file.");
    tempfile.io_result(); // what reading left
    tempfile.discard();
    if (tempfile.io_result() != 0) {
        BRN_FILEERROR("Error deleting temporary file.");
        ok = false;
    }
    return ok;
}

// The new files in place of the old ones, once the run is whole: NAME.CSF, then
// NAME.IDD, or without a structure file an old NAME.IDD deleted.
void putinplace(TextFile& text, TextFile& structfile, bool structure,
                const std::string& structname) {
    text.put_in_place();
    bool ok = text.io_result() == 0;
    if (ok && structure) {
        structfile.put_in_place();
        ok = structfile.io_result() == 0;
    } else if (ok) {
        IX_DELETE(structname);
    }
    if (!ok) BRN_FILEERROR("Error writing to file.");
}

} // namespace

void BRN_GENERATE(std::string_view schema, std::string_view base, bool structure) {
    FMX_WRITE(22, 0, FMX_COLOURS.highlight, "Working...");
    MNU_PUTSLOT('1', base);
    BRN_REPORTINIT(schema);
    // An empty name would make the hidden files ".CSF" and ".$$A".
    if (base.empty()) return;
    const std::string textname = std::string(base) + ".CSF";
    const std::string structname = std::string(base) + ".IDD";
    const std::string tempname = std::string(base) + ".$$A";

    // The three files are written under temporary names beside their own; only a
    // run without a file error puts NAME.CSF and NAME.IDD in place, and every
    // other way out (a file error, the fatal banner, the error exit) removes the
    // temporaries with the variables.
    BRNTEXTFILE text(OnIoError::SetResult), structfile(OnIoError::SetResult),
        tempfile(OnIoError::SetResult);
    text.setreportname(textname);
    structfile.setreportname(structname);
    tempfile.setreportname(structname);
    tempfile.holdlonglines();
    text.assign_whole(textname);
    text.rewrite();
    if (text.io_result() != 0) {
        BRN_FILEERROR("Error opening text file.");
    } else {
        bool ok = true;
        if (structure) {
            structfile.assign_whole(structname);
            structfile.rewrite();
            structfile.write_line("*IDD-DEL");
            const bool structok = structfile.io_result() == 0;
            tempfile.assign_whole(tempname);
            tempfile.rewrite();
            tempfile.write_line("*IDD-ADD");
            const bool tempok = tempfile.io_result() == 0;
            if (!tempok)
                BRN_FILEERROR("Error opening temporary file.");
            else if (!structok)
                BRN_FILEERROR("Error opening structure file.");
            ok = structok && tempok;
        }
        if (ok) {
            BRN_SCHEMASECTION(text, schema);
            BRN_FILESECTION(text, schema);
            BRN_AREASECTION(text, schema);
            BRN_RECORDSECTION(text, schema, structure, structfile, tempfile);
            BRN_SETSECTION(text, schema);
            BRN_STATUS("Finishing ...");
            text.write_line("VALIDATE");
            text.write_line("    .");
            // The last lines reach the file when it is closed.
            text.close();
            if (text.io_result() != 0) {
                BRN_FILEERROR("Error writing to file.");
                ok = false;
            }
            if (structure) {
                tempfile.close(); // its last lines too
                if (structfile.io_result() != 0 || tempfile.io_result() != 0) {
                    BRN_FILEERROR("Error writing temporary file.");
                    ok = false;
                } else if (!join(structfile, tempfile)) {
                    ok = false;
                }
            }
            if (ok) putinplace(text, structfile, structure, structname);
        }
    }
    // The text file has lines once the sections have walked the design.
    BRN_REPORTCLOSE(text.lines() > 0);
}

void BRN_STARTUP() {
    FMX_INIT();
    BRNPROGRAM& p = BRN_PROGRAM;
    p.params = plat::rtl::param_line("PROGRAM_PARAMS");
    p.datadir = std::string(COX_WORDVIEW(p.params, 1));
    p.printercode = std::string(COX_WORDVIEW(p.params, 2)).substr(0, 3);
    if (p.printercode.empty()) p.printercode = "KV";
    p.token = std::string(COX_WORDVIEW(p.params, 3));
    BRN_PRINTERCODE = p.printercode;
    MNU_SETMAILBOX(p.token);
    MNU_PUTSLOT('1', "");
    FMX_STARTUP(p.datadir);
    DBCHECKX(DML_LOCATE(0), {0}, 1000);
    DBCHECKX(DML_HASMEMBER("LDSDIAGS"), {0, 255}, 1010);
    p.formpath = p.datadir + "\\brontel.FDF";
}
