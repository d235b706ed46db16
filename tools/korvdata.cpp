// korvdata: the build-time compiler of the data directory's library files (tools/).
// Reads readable UTF-8 sources, writes ERFILE.DM, MSFILE.DM, MSFILE.KV, HELP.DM and
// HPFILE.DM in their fixed records, copies text files as DOS reads them, prints any of
// them back as source, and checks the numbers each program uses.
//
// Usage
//   korvdata build OUTDIR SOURCE...     compile and merge the sources into the five files
//   korvdata text INPUT OUTPUT          copy a text file (PARAMS.DAT, a .PTR, a form
//                                       file .fdf ...), checking what its reader needs
//   korvdata check DATADIR USES...      every number in the uses files exists in DATADIR
//   korvdata --decompile FILE [--as KIND]   print FILE as source; KIND is erfile, msfile,
//                                       kvfile, help, hpfile or text (default: by name)
// Errors go to standard error as FILE:LINE: text; the exit code is then 1 and no output
// file is written (2 for a wrong command line).
//
// Source format (files *.src, UTF-8). One statement a line; "#" starts a comment outside
// a text; texts stand in double quotes with the escapes \" \\ and \xNN (a CP437 byte);
// every other character must have a CP437 byte. Numbers are decimal.
//
//   error N "text"           ERFILE.DM message N (1-9999): up to 44 characters, shown
//                            after the letter "A" on row 23 from column 35
//   topic P E FIRST COUNT    HELP.DM topic for prompt P (0 none) and ERFILE message E
//                            (0 none): COUNT help pages from page FIRST (10 or more);
//                            topic 0 0 is the general topic. Sorted by the compiler.
//
//   [S N] [F N]              MSFILE.DM status script / function-key frame N (1-300;
//                            the two share entries 1-300)
//   [P N]  [P N alt]         MSFILE.DM primary / alternative prompt N (1-300); a prompt
//                            without an alternative shows the primary in both sets
//   [M N]                    MSFILE.KV message N (1-900)
//   [PAGE N]                 HPFILE.DM help page N; pages 1-9 are the help frame:
//                            2 opens, 1 closes, after every topic page 9, then 4 (first
//                            page) or 3 (later), then 6 and 8 (last page) or 5 and 7
//
// Statements of a section, in the order they run (ROW 0-24, COLUMN 0-79, ATTR 0-17: the
// index of a screen attribute of PARAMS.DAT's S1 and S2 lines, in MSFILE.KV the colour
// slot):
//   text ROW COLUMN ATTR "text"   write a text (up to 41 characters in MSFILE.DM, 40 in
//                                 MSFILE.KV, 80 in HPFILE.DM)
//   labels A|N "l1,l2,..."        MSFILE.DM only: labels for the Alt bar (A) or the normal
//                                 bar (N), F1-F9 six characters each, F10 last; a long
//                                 list is split at commas into records of 47 characters;
//                                 at most ten labels for one bar
//   clear ROW COLUMN ROW2 COLUMN2 ATTR    clear a window      (operation 0)
//   clearline ROW ATTR            clear a row                 (1)
//   cleareol ROW COLUMN ATTR      cursor there, clear to the end of the row   (2)
//   cleareop ROW COLUMN ATTR      cursor there, clear to the end of the screen (3)
//   cls ATTR                      clear the screen            (4)
//   beep | show | hide            bell; show / hide the cursor (5, 6, 7)
//   goto ROW COLUMN               cursor there                (8)
//   save | restore                save / restore the cursor   (9, 10); a script that ends
//                                 after save leaves the cursor at the saved place
//   clearmsg ATTR                 clear row 23, columns 0-37  (11)
//   answer COUNT                  answer descriptor, COUNT letters (0-26) for MSFILE.KV's
//                                 questions (12; not in HPFILE.DM)
//   op CODE ROW COLUMN ROW2 COLUMN2 WORD   any operation as given, unchecked
//   break                         start a new operations record
//   raw XX XX ...                 one record as hex bytes, the rest zero
// Consecutive operations share a record (four, in HPFILE.DM eight).
//
// Several sources are merged into one set of files; a number defined twice is refused
// with both places named. The decompiler prints [S N] for entries 1-300 (the file does
// not tell S from F) and raw for records no statement describes;
// decompile(compile(x)) compiles to the same bytes as x.
//
// Uses files (uses.txt beside a program's sources): one kind a line, then numbers or
// ranges N-M:
//   error 7 9 18-23      ERFILE messages      S 22-25   F 120   P 134   (MSFILE.DM)
//   M 20 30-33           MSFILE.KV messages   page 1-9  (HPFILE.DM)
//   topic 0:0 134:0      HELP.DM topics (prompt:error)
//   file KV.PTR          a file of the data directory
#include "tools/korvdata_check.h"
#include "tools/korvdata_compile.h"
#include "tools/korvdata_decompile.h"
#include "tools/korvdata_parse.h"
#include "tools/korvdata_text.h"
#include "platform/files/whole_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace korvdata;

namespace {

std::optional<std::string> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string_view view(const Bytes& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int report(const Diagnostics& diag) {
    for (const auto& m : diag.messages)
        std::cerr << "korvdata: " << m << "\n";
    return diag.ok() ? 0 : 1;
}

int usage() {
    std::cerr << "usage: korvdata build OUTDIR SOURCE...\n"
                 "       korvdata text INPUT OUTPUT\n"
                 "       korvdata check DATADIR USES...\n"
                 "       korvdata --decompile FILE [--as erfile|msfile|kvfile|help|hpfile|text]\n";
    return 2;
}

int build(const std::string& outdir, const std::vector<std::string>& sources) {
    Diagnostics diag;
    Source src;
    for (const auto& path : sources) {
        auto text = read_all(path);
        if (!text) {
            diag.error(path + ": cannot be read");
            continue;
        }
        parse_source(*text, path, src, diag);
    }
    Files files;
    if (!diag.ok() || !compile(src, CompileOptions{}, files, diag)) return report(diag);
    std::error_code ec;
    fs::create_directories(outdir, ec);
    const std::pair<const char*, const Bytes*> outputs[] = {
        {"ERFILE.DM", &files.erfile}, {"MSFILE.DM", &files.msfile}, {"MSFILE.KV", &files.kvfile},
        {"HELP.DM", &files.helpdm},   {"HPFILE.DM", &files.hpfile},
    };
    // All five or none: a failed build leaves the earlier files as they were.
    korv::files::FileSet set;
    std::string why;
    for (const auto& [name, bytes] : outputs)
        if (!set.add((fs::path(outdir) / name).string(), view(*bytes), why))
            diag.error(outdir + "/" + name + ": cannot be written (" + why + ")");
    if (diag.ok() && !set.commit(why)) diag.error(why + ": cannot be put in place");
    return report(diag);
}

int text(const std::string& input, const std::string& output) {
    Diagnostics diag;
    auto in = read_all(input);
    if (!in) {
        diag.error(input + ": cannot be read");
        return report(diag);
    }
    Bytes out;
    std::string name = fs::path(output).filename().string();
    std::string why;
    if (normalise_text(*in, input, max_line_for(name), out, diag) &&
        !korv::files::write_whole(output, view(out), why))
        diag.error(output + ": cannot be written (" + why + ")");
    return report(diag);
}

int check(const std::string& dir, const std::vector<std::string>& lists) {
    Diagnostics diag;
    std::vector<Use> uses;
    for (const auto& path : lists) {
        auto t = read_all(path);
        if (!t)
            diag.error(path + ": cannot be read");
        else
            parse_uses(*t, path, uses, diag);
    }
    int checked = 0;
    if (diag.ok()) check_uses(dir, uses, diag, checked);
    if (diag.ok()) std::cout << "korvdata: " << checked << " numbers checked, all present\n";
    return report(diag);
}

int decompile_file(const std::string& path, const std::string& as) {
    auto in = read_all(path);
    if (!in) {
        std::cerr << "korvdata: " << path << ": cannot be read\n";
        return 1;
    }
    FileKind kind = kind_of(path);
    if (as == "erfile")
        kind = FileKind::erfile;
    else if (as == "msfile")
        kind = FileKind::msfile;
    else if (as == "kvfile")
        kind = FileKind::kvfile;
    else if (as == "help")
        kind = FileKind::helpdm;
    else if (as == "hpfile")
        kind = FileKind::hpfile;
    else if (as == "text")
        kind = FileKind::text;
    else if (!as.empty())
        return usage();
    std::cout << decompile(Bytes(in->begin(), in->end()), kind);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string& cmd = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (cmd == "build" && rest.size() >= 1)
        return build(rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()));
    if (cmd == "text" && rest.size() == 2) return text(rest[0], rest[1]);
    if (cmd == "check" && rest.size() >= 1)
        return check(rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()));
    if ((cmd == "--decompile" || cmd == "decompile") && (rest.size() == 1 || rest.size() == 3)) {
        if (rest.size() == 3 && rest[1] != "--as") return usage();
        return decompile_file(rest[0], rest.size() == 3 ? rest[2] : "");
    }
    return usage();
}
