// MN006: task dialogues. A refused answer shows its ERFILE message and the question
// is asked again; Esc leaves the task without writing or starting anything.
#include "menu/MN006.h"

#include <functional>
#include <system_error>

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS004.h"
#include "base/ER000.h"
#include "base/KB001.h"
#include "base/MS001.h"
#include "menu/MN002.h"
#include "menu/MN003.h"
#include "platform/dbm/dml.h"
#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;

// Prompts of MSFILE.DM and messages of ERFILE.DM.
constexpr std::int16_t kAskDiagram = 280, kAskLdsFile = 281, kAskPrinter = 282, kAskLetter = 283,
                       kAskKind = 284, kAskForm = 285;
constexpr std::int16_t kErrEmpty = 203, kErrNoDiagram = 204, kErrNoFile = 205, kErrNotWritten = 206,
                       kErrNoForm = 207, kErrNoPrinter = 208;
// Scripts beside a refused printer code: the codes found, or none.
constexpr std::int16_t kPrinterCodes = 296, kNoPrinterCodes = 297;
constexpr std::int16_t kCodesRow = 23, kCodesCol = 12, kCodesEnd = 34;

// Capacities: diagram and LDS file names as the programs read them; the printer
// code of the report and of the schema generator; the form name.
constexpr std::int16_t kNameWidth = 31, kReportPrinterWidth = 8, kSchemaPrinterWidth = 3,
                       kFormWidth = 40;

using Check = std::function<std::int16_t(const std::string&)>;

KEYSET word_chars() {
    KEYSET s = KB_PRINTABLE;
    s.erase(' ');
    return s;
}

// A file name without a folder.
KEYSET file_chars() {
    KEYSET s = word_chars();
    s.erase('\\');
    s.erase('/');
    return s;
}

// The question until its answer passes the check, or Esc (false).
bool ask(std::int16_t prompt, std::int16_t width, const KEYSET& chars, std::string& answer,
         const Check& check) {
    bool accepted = false;
    for (;;) {
        std::string text = answer;
        const KEYCODE key = MN_ASK(prompt, width, chars, text);
        answer = text;
        if (key == KEY_ESC) break;
        const std::int16_t err = text.empty() ? kErrEmpty : check(text);
        if (err == 0) {
            accepted = true;
            break;
        }
        ER_MESSAGE(2, err);
        // What a check wrote beside its message goes with it.
        DS_CLEARWINDOW(kCodesRow, 0, kCodesRow, kCodesEnd, DS_ATTR[2]);
    }
    DS_CLEARLINE(MN_FIELDROW, DS_ATTR[10]);
    return accepted;
}

// The check for questions where every non-empty answer made of the permitted characters will do.
std::int16_t any(const std::string&) {
    return 0;
}

// Status 0 means found and 255 means no such name. A successful find also makes the record
// current, which check_schema depends on.
bool in_dictionary(std::string_view set, std::string_view name) {
    PStr<33> key(name);
    return CO_CHECKSTATUS(DML_FINDBYSORTKEY(set, key.bytes()), STATUSSET{0, 255}) == 0;
}

// A name that does not map to an existing path counts as no file, and so does a folder. With the
// error_code overload a failed look-up gives false instead of throwing.
bool is_file(const std::string& dos_name) {
    std::string path;
    if (plat::dos::map_path(dos_name, plat::dos::Resolve::Existing, path) != plat::dos::kOk)
        return false;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::int16_t check_diagram(const std::string& name) {
    return in_dictionary("LDSDIAGS", name) ? 0 : kErrNoDiagram;
}

// The printer codes of the work folder that a question of width cells can take:
// the names of its CODE.PTR files, in name order, one blank between.
std::string printer_codes(std::size_t width) {
    std::string codes;
    plat::dos::FindData search;
    for (plat::dos::Err e = plat::dos::find_first("*.PTR", 0, search); e == plat::dos::kOk;
         e = plat::dos::find_next(search)) {
        const std::string& name = search.found.name;
        const std::size_t dot = name.rfind('.');
        if (dot == 0 || dot > width) continue;
        if (!codes.empty()) codes.push_back(' ');
        codes.append(name, 0, dot);
    }
    return codes;
}

// A printer code names its definition CODE.PTR in the work folder. A code without
// one is refused with the codes that are there beside the message.
Check printer_check(std::size_t width) {
    return [width](const std::string& code) -> std::int16_t {
        if (is_file(code + ".PTR")) return 0;
        const std::string codes = printer_codes(width);
        if (codes.empty()) {
            MS_SHOW('S', kNoPrinterCodes);
        } else {
            MS_SHOW('S', kPrinterCodes);
            const std::size_t room = static_cast<std::size_t>(kCodesEnd - kCodesCol + 1);
            DS_WRITEAT(kCodesRow, kCodesCol, DS_ATTR[5],
                       codes.size() <= room ? codes : codes.substr(0, room - 3) + "...");
        }
        return kErrNoPrinter;
    };
}

// The printer question of the report and of the schema generator. It offers the
// last answer (TXT at first) cut to the width, or, when that code has no
// definition in the work folder, the first code that has one.
bool ask_printer(MNANSWERS& a, std::int16_t width) {
    const auto w = static_cast<std::size_t>(width);
    std::string code = a.printer.substr(0, w);
    if (!is_file(code + ".PTR")) {
        const std::string codes = printer_codes(w);
        if (!codes.empty()) code = codes.substr(0, codes.find(' '));
    }
    if (!ask(kAskPrinter, width, file_chars(), code, printer_check(w))) return false;
    a.printer = code;
    return true;
}

// slot1 stays unset here; the tasks that use the slots fill it in after the run.
MNRUN run(const MNCONTEXT& ctx, std::string_view program, const std::string& tail) {
    return MNRUN{std::string(program), MN_RUN(ctx.bindir, program, tail), std::nullopt};
}

std::optional<MNRUN> lds_task(MNCONTEXT& ctx) {
    MNANSWERS& a = ctx.answers;
    if (!ask(kAskDiagram, kNameWidth, KB_PRINTABLE, a.diagram, check_diagram)) return {};
    if (!ask(kAskLdsFile, kNameWidth, word_chars(), a.ldsfile,
             [](const std::string& n) { return is_file(n) ? 0 : kErrNoFile; }))
        return {};
    // The file has to be complete before the start, since the parameter line carries the data
    // folder but neither of the two answers.
    if (!MN_WRITEENTPIC(a.diagram, a.ldsfile)) {
        ER_MESSAGE(2, kErrNotWritten);
        return {};
    }
    return run(ctx, MN_QANTOR, MN_TAILQANTOR(ctx.datadir));
}

std::optional<MNRUN> report_task(MNCONTEXT& ctx) {
    MNANSWERS& a = ctx.answers;
    if (!ask_printer(a, kReportPrinterWidth)) return {};
    if (!ask(kAskLetter, 1, word_chars(), a.letter, any)) return {};
    return run(ctx, MN_VELSAK, MN_TAILVELSAK(ctx.datadir, a.printer, a.letter));
}

std::optional<MNRUN> forms_task(MNCONTEXT& ctx) {
    MNANSWERS& a = ctx.answers;
    const std::string kind = a.kind;
    if (!ask(kAskKind, 1, KEYSET::range('1', '6'), a.kind, any)) return {};
    // The kind's shipped form is offered, unless this kind was given another one.
    if (a.form.empty() || a.kind != kind) a.form = std::string(MN_KEFUFORM(a.kind));
    const std::string home = ctx.datadir;
    if (!ask(kAskForm, kFormWidth, file_chars(), a.form, [&home](const std::string& n) {
            return is_file(home + "\\" + n + ".fdf") ? 0 : kErrNoForm;
        }))
        return {};
    return run(ctx, MN_KEFU, MN_TAILKEFU(ctx.datadir, a.kind, a.form));
}

std::optional<MNRUN> schema_task(MNCONTEXT& ctx) {
    MNANSWERS& a = ctx.answers;
    if (!ask_printer(a, kSchemaPrinterWidth)) return {};
    MN_PUTSLOT(ctx.box, 1, "");
    MNRUN r = run(ctx, MN_BRONTEL, MN_TAILBRONTEL(ctx.datadir, a.printer, MN_TOKEN(ctx.box)));
    r.slot1 = MN_GETSLOT(ctx.box, 1);
    return r;
}

// The two layout phases. vorel2 runs when vorel1 ended normally and handed over an
// output name in slot 1.
std::optional<MNRUN> draw_task(MNCONTEXT& ctx) {
    MN_PUTSLOT(ctx.box, 1, "");
    MNRUN r = run(ctx, MN_VOREL1, MN_TAILVOREL1(ctx.datadir, MN_TOKEN(ctx.box)));
    r.slot1 = MN_GETSLOT(ctx.box, 1);
    if (MN_ENDING(r.outcome) != MNENDING::NORMAL || r.slot1->empty()) return r;
    MNRUN second = run(ctx, MN_VOREL2, MN_TAILVOREL2(ctx.datadir));
    second.ran = r.ran + ", " + second.ran;
    second.outcome.notes = r.outcome.notes + second.outcome.notes;
    second.slot1 = r.slot1;
    return second;
}

} // namespace

std::optional<MNRUN> MN_DOTASK(MNTASK task, MNCONTEXT& ctx) {
    switch (task) {
    case MNTASK::LDS: return lds_task(ctx);
    case MNTASK::REPORT: return report_task(ctx);
    case MNTASK::FORMS: return forms_task(ctx);
    case MNTASK::SCHEMA: return schema_task(ctx);
    case MNTASK::DRAW: return draw_task(ctx);
    case MNTASK::LEAVE: break;
    }
    return {};
}
