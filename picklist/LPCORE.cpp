// LPCORE: the printer layer's core, shared by the classic layer (LP000) and
// the second generation's (LPX000): definition and PARAMS.DAT, report frame,
// attributes, lines and pages, fault dialogue. Every character goes through IX000.
#include "picklist/LPCORE.h"

#include <string>

#include "picklist/IX000.h"
#include "platform/rtl/files.h"

namespace {

constexpr char ESC = 27;

// Built-in values: the printer definition when there is no .PTR file, and the
// fall-backs for a definition that leaves out the page or the line end.
constexpr std::int16_t kBuiltinPC = 80;
constexpr std::int16_t kBuiltinPL = 66;
constexpr std::string_view kBuiltinNL = "\r\n";

void builtins(LPSTATE& s) {
    s.pi.assign(std::string{ESC, '@'});
    s.px.clear();
    s.tf.assign("\f");
    s.nl.assign(kBuiltinNL);
    s.on[LP_CONDENSED].assign("\x0F");
    s.off[LP_CONDENSED].assign("\x12");
    // The last byte is the value 1, not the digit. The braced list also keeps the zero byte of the
    // matching off sequence, at which a plain C string would end.
    s.on[LP_EXPANDED].assign(std::string{ESC, 'W', 1});
    s.off[LP_EXPANDED].assign(std::string{ESC, 'W', 0});
    s.on[LP_BOLD].assign(std::string{ESC, 'E'});
    s.off[LP_BOLD].assign(std::string{ESC, 'F'});
    s.on[LP_DOUBLE].assign(std::string{ESC, 'G'});
    s.off[LP_DOUBLE].assign(std::string{ESC, 'H'});
    s.on[LP_UNDERLINE].assign(std::string{ESC, '-', 1});
    s.off[LP_UNDERLINE].assign(std::string{ESC, '-', 0});
    s.on[LP_NORMAL].assign(std::string{ESC, 'P'});
    // Normal print has no off sequence, so leaving it sends nothing.
    s.off[LP_NORMAL].clear();
    s.pt = true;
    s.pc = kBuiltinPC;
    s.pl = kBuiltinPL;
    s.title.clear();
}

// One printer line of PARAMS.DAT; lines of other codes are left alone.
void apply_line(LPSTATE& s, std::string_view line) {
    if (line.size() < 2) return;
    std::string_view code = line.substr(0, 2);
    struct SeqCode {
        std::string_view code;
        LPSEQ* seq;
    };
    // PI and PX fill the longer 40-byte sequences and therefore cannot stand in the table of LPSEQ
    // pointers below.
    if (code == "PI") return LP_READCODES(line, s.pi);
    if (code == "PX") return LP_READCODES(line, s.px);
    const SeqCode seqs[] = {
        {"TF", &s.tf},
        {"NL", &s.nl},
        {"BO", &s.on[LP_BOLD]},
        {"BX", &s.off[LP_BOLD]},
        {"UO", &s.on[LP_UNDERLINE]},
        {"UX", &s.off[LP_UNDERLINE]},
        {"CO", &s.on[LP_CONDENSED]},
        {"CX", &s.off[LP_CONDENSED]},
        {"DO", &s.on[LP_DOUBLE]},
        {"DX", &s.off[LP_DOUBLE]},
        {"EO", &s.on[LP_EXPANDED]},
        {"EX", &s.off[LP_EXPANDED]},
        {"NT", &s.on[LP_NORMAL]},
    };
    // Reading clears the sequence first, so the later of two lines with the same code wins.
    for (const SeqCode& c : seqs)
        if (code == c.code) return LP_READCODES(line, *c.seq);
    if (code == "PC") s.pc = LP_READNUMBER(line);
    if (code == "PL") s.pl = LP_READNUMBER(line);
    if (code == "PT") s.pt = LP_READFLAG(line);
}

} // namespace

std::int16_t LP_NUMBERAT(std::string_view line, std::int16_t column) {
    if (column < 1) return 0;
    std::size_t from = static_cast<std::size_t>(column - 1);
    if (from >= line.size()) return 0;
    std::string_view digits = line.substr(from, 3);
    int value = 0;
    // "066" runs through 0, 6 and 66. A blank counts as -16, so " 66" gives -1534; as a page
    // length that is not positive, and readparams puts the built-in value in its place.
    for (char c : digits)
        value = value * 10 + (static_cast<unsigned char>(c) - 48);
    return static_cast<std::int16_t>(value);
}

std::int16_t LP_READNUMBER(std::string_view line) {
    return LP_NUMBERAT(line, 4);
}

bool LP_READFLAG(std::string_view line) {
    return line.size() >= 4 && line[3] == 'Y';
}

// The printer lines of the PARAMS.DAT in dir; false when the file is missing
// and the screen side lets the run go on.
bool LPCORE::readparams(const std::string& dir) {
    // The classic layer opens it without the error trap, so a missing file ends
    // the run; the other takes the built-in values instead.
    const bool required = scr_.params_required();
    plat::rtl::TextFile params(required ? plat::rtl::OnIoError::ErrorExit
                                        : plat::rtl::OnIoError::SetResult);
    params.assign(dir + "\\PARAMS.DAT");
    params.reset();
    // Returning before the clearing below leaves the state as it was; setup then fills it with the
    // built-in values.
    if (!required && params.io_result() != 0) return false;
    // An attribute without a line in PARAMS.DAT must send nothing, not the sequence of an earlier
    // definition.
    for (int e = 0; e < 6; ++e) {
        s_.on[e].clear();
        s_.off[e].clear();
    }
    s_.pt = false;
    std::string line;
    while (params.read_line(line, 255))
        apply_line(s_, line);
    params.close();
    // A definition without a page or a line end would print nothing, or
    // everything on one line: those take the built-in values.
    if (s_.pl <= 0) s_.pl = kBuiltinPL;
    if (s_.pc <= 0) s_.pc = kBuiltinPC;
    if (s_.nl.empty()) s_.nl.assign(kBuiltinNL);
    return true;
}

void LPCORE::setup(std::string_view code) {
    plat::rtl::TextFile ptr(plat::rtl::OnIoError::SetResult);
    ptr.assign(std::string(code) + ".PTR");
    ptr.reset();
    if (ptr.io_result() != 0) {
        builtins(s_);
    } else {
        std::string dir, ignored, title;
        // The first line names the directory of PARAMS.DAT, the second is skipped, and the third
        // is the title, read to the 40 characters that its field holds.
        ptr.read_line(dir, 255);
        ptr.read_line(ignored, 255);
        ptr.read_line(title, 40);
        ptr.io_result();
        ptr.close();
        ptr.io_result();
        if (!readparams(dir)) builtins(s_);
        // Assigned after readparams because builtins() clears the title.
        s_.title.assign(title);
    }
    // Only recorded here; startreport sends the matching sequence, and from then on setattrs sends
    // just the differences.
    s_.attrs = ATTRSET{LP_NORMAL};
    s_.screenattr = scr_.text_attr();
    scr_.today(s_.date);
}

// The state is set before the first code goes out: sendcodes does nothing while printeron is
// false, and a fault during these codes may redirect the report, whose 20-line page must not be
// overwritten afterwards.
void LPCORE::startreport() {
    s_.page = 1;
    s_.line = 1;
    s_.column = 1;
    s_.cancel = false;
    s_.printeron = true;
    s_.pagelength = s_.pl;
    sendcodes(s_.pi);
    // Follows the PI sequence, since a printer reset in it, such as the built-in ESC @, would undo
    // the page length.
    if (s_.pt) sendcodes(std::string{ESC, 'C', static_cast<char>(s_.pl & 0xFF)});
    sendcodes(s_.on[LP_NORMAL]);
}

void LPCORE::endreport() {
    // The last page is ended first, so a redirected report still waits for a key before the old
    // screen returns.
    newpage();
    if (!s_.printeron) scr_.restore();
}

void LPCORE::sendexit() {
    sendcodes(s_.px);
}

bool LPCORE::cancelled() {
    // The flag is only ever set here, never cleared, so a single Esc is enough; Esc at the page
    // prompt sets it too.
    if (scr_.esc_waiting()) s_.cancel = true;
    return s_.cancel;
}

void LPCORE::cancelbanner() {
    needlines(5);
    newlines(2);
    repeatchar('*', s_.pc);
    newline();
    repeatchar('*', (s_.pc - 32) / 2);
    printfield("Report cancelled by user", 32, 2);
    // The differing constants make up for the rounding at odd widths: 80 columns give 24 + 32 +
    // 24, and 81 give 24 + 32 + 25.
    repeatchar('*', (s_.pc - 31) / 2);
    newline();
    repeatchar('*', s_.pc);
    newline();
    endreport();
}

void LPCORE::outtext(std::string_view text) {
    for (char c : text) {
        if (!s_.printeron) break;
        // The same character is sent again until it is printed or the user chooses the screen,
        // which clears printeron and ends both loops.
        while (s_.printeron && IX_PRINTCHAR(static_cast<std::uint8_t>(c)) != 0)
            printerfault();
    }
    if (s_.printeron || text.empty()) return;
    const std::int16_t row = static_cast<std::int16_t>(s_.line + 1);
    const int col = s_.column - 1;
    if (col > 79) {
        scr_.write(row, 79, s_.screenattr, "\x10");
        return;
    }
    std::string shown(text);
    // At column offset 70 a text of 15 characters is cut to 10, and the last one becomes the arrow
    // in column 79 that marks the cut.
    if (col + static_cast<int>(shown.size()) > 80) {
        shown.resize(static_cast<std::size_t>(80 - col));
        shown.back() = '\x10';
    }
    scr_.write(row, static_cast<std::int16_t>(col), s_.screenattr, shown);
}

void LPCORE::sendcodes(std::string_view codes) {
    for (char c : codes) {
        // Once the report is redirected the rest of the sequence is dropped, as control codes have
        // no meaning on the screen.
        if (!s_.printeron) return;
        while (s_.printeron && IX_PRINTCHAR(static_cast<std::uint8_t>(c)) != 0)
            printerfault();
    }
}

void LPCORE::printerfault() {
    // Returning with printeron still set makes the calling loop try the character again.
    if (scr_.fault_prompt() != 27) return;
    scr_.redirect();
    s_.pagelength = 20;
    s_.line = 1;
    s_.column = 1;
    s_.printeron = false;
}

void LPCORE::print(std::string_view text) {
    // After the last line the text is discarded until newpage resets the line.
    if (s_.line > s_.pagelength) return;
    outtext(text);
    // Read only after outtext, because a redirection in there sets the column back to 1.
    s_.column = static_cast<std::int16_t>(s_.column + text.size());
}

void LPCORE::printfield(std::string_view text, std::int16_t width, std::int16_t alignment) {
    int w = width;
    // With 80 columns, a field of 10 at column 75 shrinks to 6 and ends in column 80.
    if (s_.column + w > s_.pc + 1) w = s_.pc - s_.column + 1;
    if (w < 0) w = 0; // a column beyond the page width leaves no room
    if (static_cast<int>(text.size()) > w) text = text.substr(0, static_cast<std::size_t>(w));
    const int len = static_cast<int>(text.size());
    // Worked out beforehand because print moves the column. A text of 24 centred in 32 gets 4
    // blanks on each side; an odd blank goes to the right.
    const auto end = static_cast<std::int16_t>(s_.column + w);
    switch (alignment) {
    case 0:
        print(text);
        tocolumn(end);
        break;
    case 1:
        tocolumn(static_cast<std::int16_t>(end - len));
        print(text);
        break;
    case 2:
        tocolumn(static_cast<std::int16_t>(s_.column + (w - len) / 2));
        print(text);
        tocolumn(end);
        break;
    default: break;
    }
}

void LPCORE::printint(std::int16_t value, std::int16_t width) {
    std::string t = std::to_string(value);
    // A number longer than the width is printed in full, whereas printfield would cut it.
    if (static_cast<int>(t.size()) < width)
        t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    print(t);
}

void LPCORE::printchar(char ch) {
    print(std::string_view(&ch, 1));
}

void LPCORE::repeatchar(char ch, std::int32_t count) {
    // A negative count would turn into a huge size in the conversion below.
    if (count <= 0) return;
    print(std::string(static_cast<std::size_t>(count), ch));
}

void LPCORE::tocolumn(std::int16_t column) {
    // Moves forward only; a column already reached or passed prints nothing.
    if (s_.column < column) repeatchar(' ', column - s_.column);
}

void LPCORE::setattrs(ATTRSET attrs) {
    // Only differences are sent, all off codes before the on codes. Going from double strike to
    // bold, one mixed loop would brighten the screen for bold and then dim it again for double
    // strike, as both share one bit.
    const ATTRSET leaving = s_.attrs - attrs, entering = attrs - s_.attrs;
    for (int e = 0; e < 6; ++e)
        if (leaving.contains(e)) {
            sendcodes(s_.off[e]);
            if (e == LP_BOLD || e == LP_DOUBLE) s_.screenattr = scr_.emphasis(s_.screenattr, false);
        }
    for (int e = 0; e < 6; ++e)
        if (entering.contains(e)) {
            sendcodes(s_.on[e]);
            if (e == LP_BOLD || e == LP_DOUBLE) s_.screenattr = scr_.emphasis(s_.screenattr, true);
        }
    s_.attrs = attrs;
}

void LPCORE::printat(std::int16_t column, std::string_view text, ATTRSET attrs) {
    // The gap is filled under the old attributes, so a new underline starts at the text itself.
    tocolumn(column);
    setattrs(attrs);
    print(text);
}

void LPCORE::printintat(std::int16_t column, std::int16_t value, std::int16_t width,
                        ATTRSET attrs) {
    tocolumn(column);
    setattrs(attrs);
    printint(value, width);
}

void LPCORE::printcharat(std::int16_t column, char ch, ATTRSET attrs) {
    tocolumn(column);
    setattrs(attrs);
    printchar(ch);
}

void LPCORE::newline() {
    // On the last line no line end is sent; the line just moves one past the page, 66 to 67, where
    // print is silent and further calls change nothing. The form feed in newpage then ends the
    // page.
    if (s_.line < s_.pagelength) {
        sendcodes(s_.nl);
        ++s_.line;
        s_.column = 1;
    } else if (s_.line == s_.pagelength) {
        ++s_.line;
    }
}

void LPCORE::newlines(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        newline();
}

void LPCORE::toline(std::int16_t line) {
    // A line already reached or passed gives a count of zero or less, and nothing happens.
    newlines(line - s_.line);
}

void LPCORE::newpage() {
    // At the top of an untouched page nothing is sent, so endreport right after a page change adds
    // no blank page.
    if (s_.line == 1 && s_.column == 1) return;
    sendcodes(s_.tf);
    // Tested after the form feed, which can itself end in a redirection. Esc only sets the flag;
    // the report stops when it asks cancelled().
    if (!s_.printeron && scr_.page_prompt() == 27) s_.cancel = true;
    ++s_.page;
    s_.line = 1;
    s_.column = 1;
}

bool LPCORE::needlines(std::int16_t count) {
    if (s_.line + count - 1 <= s_.pagelength) return false;
    newpage();
    return true;
}
