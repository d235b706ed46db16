// picktest: the pick-list library's headless test program (picklist/tests/). A
// first-generation start-up, then one task named by parameter word 2:
//   print CODE SCENARIO     a report through LP000 (CODE "-": no printer code);
//                           SCENARIO frame, or long N [wait] (N lines, cancel
//                           polled; wait: Enter first)
//   list KIND Q TYPE SET ORDER START   a one-line list, then the name entry
//   relships FORM DIAGRAM NAME         a relationship list (form 1: of entity NAME)
//   fields REF1 REF2                   two relations' fields side by side
//   usages SET DSNAME Q                usage mode of a data structure
//   edit WIDTH POS                     the field editor on row 23 (start value
//                                      from VALUE.TXT)
// "-" stands for an empty word or a blank qualifier. What the dialogues return
// is written to RESULT.TXT, one line each.
#include <string>
#include <vector>

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/GL002.h"
#include "base/IN000.h"
#include "base/KB001.h"
#include "picklist/AC000.h"
#include "picklist/ED000.h"
#include "picklist/LP000.h"
#include "picklist/SC000.h"
#include "picklist/SC001.h"
#include "picklist/SC003.h"
#include "picklist/SC005.h"
#include "platform/rtl/files.h"
#include "platform/runtime/startup.h"

namespace {

using plat::rtl::PStr;

std::vector<std::string> words;
std::vector<std::string> results;

std::string word(std::size_t n) {
    if (n > words.size()) return "";
    return words[n - 1] == "-" ? "" : words[n - 1];
}
char qualifier(std::size_t n) {
    const std::string w = word(n);
    return w.empty() ? ' ' : w[0];
}
int number(std::size_t n) {
    return std::atoi(word(n).c_str());
}

void write_results() {
    plat::rtl::TextFile f;
    f.assign("RESULT.TXT");
    f.rewrite();
    for (const std::string& r : results)
        f.write_line(r);
    f.close();
}

// ---- Reports -----------------------------------------------------------------

void report_frame() {
    LP_STARTREPORT();
    LP_PRINT("Line one");
    LP_NEWLINE();
    LP_PRINTAT(5, "bold", ATTRSET{LP_BOLD});
    LP_PRINTAT(12, " plain", ATTRSET{LP_NORMAL});
    LP_NEWLINE();
    LP_SETATTRS(ATTRSET{LP_CONDENSED, LP_UNDERLINE});
    LP_PRINT("cu");
    LP_SETATTRS(ATTRSET{LP_CONDENSED});
    LP_PRINT("c");
    LP_SETATTRS(ATTRSET{LP_NORMAL});
    LP_NEWLINE();
    LP_PRINTFIELD("centre", 20, 2);
    LP_PRINTINT(-42, 6);
    LP_NEWLINE();
    LP_NEWPAGE();
    LP_NEWPAGE(); // nothing printed on the page: no form feed
    LP_PRINT("Page two");
    LP_NEWLINE();
    LP_ENDREPORT();
}

void report_long(int lines) {
    LP_STARTREPORT();
    for (int i = 1; i <= lines; ++i) {
        if (LP_CANCELLED()) {
            LP_CANCELBANNER();
            return;
        }
        if (LP_STATE.line == 1 || LP_NEEDLINES(1)) {
            LP_PRINT("Page ");
            LP_PRINTINT(LP_STATE.page, 0);
            LP_NEWLINE();
        }
        LP_PRINT("Line ");
        LP_PRINTINT(static_cast<std::int16_t>(i), 3);
        LP_NEWLINE();
    }
    LP_ENDREPORT();
}

void print_task() {
    GL_PRINTERCODE.assign(word(3));
    DS_WRITEAT(5, 10, 0x07, "Before the report");
    LP_SETUP();
    if (word(6) == "wait") KB_GETKEY(KEYSET{KEY_ENTER});
    if (word(4) == "long")
        report_long(number(5));
    else
        report_frame();
    LP_SENDEXIT();
}

// ---- Lists ---------------------------------------------------------------------

// The name entry on the shown list; each accepted name becomes the selection.
void enter_names(std::uint8_t kind) {
    for (;;) {
        PStr<31> name;
        bool ok = false;
        SC_ENTERNAME(1, (kind == AC_FIELD || kind == AC_ENTITYITEM) ? 0 : 1, name, ok);
        results.push_back((ok ? "ok " : "no ") + name.str());
        if (!ok) return;
        SC_SELECTNAME(name, 'Y');
    }
}

// PgUp and PgDn page column 1, Ctrl-PgUp and Ctrl-PgDn column 2; Esc ends.
void browse() {
    constexpr KEYCODE kCtrlPgUp = 252, kCtrlPgDn = 238;
    for (;;) {
        KEYSET keys{KEY_ESC}, right;
        SC_PAGEKEYS(1, keys);
        SC_PAGEKEYS(2, right);
        if (right.contains(KEY_PGUP)) keys.insert(kCtrlPgUp);
        if (right.contains(KEY_PGDN)) keys.insert(kCtrlPgDn);
        const KEYCODE key = KB_GETKEY(keys);
        if (key == KEY_ESC) return;
        const bool col2 = key == kCtrlPgUp || key == kCtrlPgDn;
        const bool down = key == KEY_PGDN || key == kCtrlPgDn;
        SC_PAGELIST(down ? 2 : 3, col2 ? 2 : 1);
        SC_REDRAW();
    }
}

void list_task() {
    const auto kind = static_cast<std::uint8_t>(number(3));
    SC_OPENLIST(0, kind, qualifier(4), static_cast<std::int16_t>(number(5)), PStr<8>(word(6)),
                static_cast<std::uint8_t>(number(7)), 0);
    SC_FILLLIST(PStr<31>(word(8)));
    SC_REDRAW();
    enter_names(kind);
}

void current_diagram(const std::string& name) {
    PStr<31> key(name);
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("LDSDIAGS", key.bytes()), STATUSSET{0});
    CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RELNAMES,LDSDIAGS"), STATUSSET{0, 255});
    CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("ENTITIES,LDSDIAGS"), STATUSSET{0, 255});
}

void relships_task() {
    const auto form = static_cast<std::uint8_t>(number(3));
    current_diagram(word(4));
    if (form == 1) CO_CHECKSTATUS(AC_FINDNAMED(AC_ENTITY, ' ', PStr<31>(word(5))), STATUSSET{0});
    SC_LISTRELSHIPS(form, PStr<31>(form == 1 ? "" : word(5)));
    SC_REDRAW();
    enter_names(AC_RELATIONSHIP);
}

void fields_task() {
    SC_LISTFIELDS(PStr<5>(word(3)), PStr<5>(word(4)));
    SC_REDRAW();
    browse();
}

void usages_task() {
    const PStr<8> set(word(3));
    PStr<31> ds(word(4));
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("DSNAMES", ds.bytes()), STATUSSET{0});
    CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER(AC_JOIN(set.view(), "DSNAMES")), STATUSSET{0});
    SC_LISTUSAGES(set, qualifier(5));
    SC_REDRAW();
    browse();
}

// ---- The field editor -------------------------------------------------------------

void edit_task() {
    PStr<80> value;
    plat::rtl::TextFile in(plat::rtl::OnIoError::SetResult);
    in.assign("VALUE.TXT");
    in.reset();
    if (in.io_result() == 0) {
        std::string v;
        in.read_line(v, 255);
        value.assign(v);
        in.close();
    }
    in.io_result();
    auto pos = static_cast<std::int16_t>(number(4));
    for (;;) {
        KEYCODE key = 0;
        ED_EDITFIELD(0, 23, static_cast<std::int16_t>(number(3)), value, pos, key, KB_TEXT,
                     KEYSET{KEY_ENTER, KEY_ESC}, DS_ATTR[3]);
        results.push_back(std::to_string(key) + " " + std::to_string(pos) + " [" + value.str() +
                          "] [" + ED_CLIPBOARD.str() + "]");
        if (key == KEY_ESC) return;
    }
}

void body() {
    IN_UNITS();
    const std::string line = IN_BEGIN("PICKTEST");
    for (std::size_t i = 0, j; i < line.size(); i = j) {
        i = line.find_first_not_of(' ', i);
        if (i == std::string::npos) break;
        j = line.find(' ', i);
        if (j == std::string::npos) j = line.size();
        words.push_back(line.substr(i, j - i));
    }
    const std::string task = word(2);
    if (task == "print")
        print_task();
    else if (task == "list")
        list_task();
    else if (task == "relships")
        relships_task();
    else if (task == "fields")
        fields_task();
    else if (task == "usages")
        usages_task();
    else if (task == "edit")
        edit_task();
    write_results();
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
