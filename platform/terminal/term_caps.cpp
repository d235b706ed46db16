// Loading a terminfo entry into TermCaps: setupterm, tigetstr/tigetnum/tigetflag,
// tiparm for the parameterised strings, tputs to expand padding.
#include "platform/terminal/term_caps.h"

#include <cstdlib>
#include <string_view>

// term.h defines a macro for every capability name; it comes last.
#include <term.h>

namespace plat::term {
namespace {

// Looks up one terminfo entry and turns its capabilities into finished byte strings. load_caps
// opens the entry with setupterm, fetches strings through cap, fills in parameters with tiparm and
// has expand run them through tputs, whose callback put_byte collects the output. That callback
// takes no context pointer, so the target sits in the file-wide tputs_target and two expansions
// must not overlap.
std::string* tputs_target = nullptr;
int put_byte(int c) {
    tputs_target->push_back(static_cast<char>(c));
    return c;
}

// The string as the terminal gets it, with any padding expanded.
std::string expand(const char* s) {
    std::string out;
    if (!s) return out;
    tputs_target = &out;
    tputs(s, 1, put_byte);
    tputs_target = nullptr;
    return out;
}

// tigetstr returns -1 for a name that is not a string capability and null for one the entry lacks;
// both become null here, which expand turns into an empty string.
const char* cap(const char* name) {
    char* s = tigetstr(name);
    return s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

std::string plain(const char* name) {
    return expand(cap(name));
}

std::string with_param(const char* name, int p) {
    const char* s = cap(name);
    return s ? expand(tiparm(s, p)) : std::string();
}

} // namespace

std::optional<TermCaps> load_caps(const char* name, int fd, std::string& err) {
    const char* shown = name ? name : std::getenv("TERM");
    int status = 0;
    // Passing &status makes setupterm return on failure; with a null pointer it would print a
    // message and end the process.
    if (setupterm(name, fd, &status) != 0) { // ERR
        err = std::string("terminal type \"") + (shown ? shown : "") + "\" is not known here";
        return std::nullopt;
    }
    TermCaps c;
    c.name = shown ? shown : "";
    const char* cup = cap("cup");
    if (!cup) {
        err = "terminal type \"" + c.name + "\" cannot move the cursor";
        del_curterm(cur_term);
        return std::nullopt;
    }
    c.cup.reserve(kRows * kCols);
    // Filled row by row, the order in which TermCaps::go indexes: row 2, column 5 is entry 165.
    for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < kCols; ++col)
            c.cup.push_back(expand(tiparm(cup, r, col)));
    int colors = tigetnum("colors");
    c.am = tigetflag("am") > 0;
    c.xenl = tigetflag("xenl") > 0;
    c.sgr0 = plain("sgr0");
    c.bold = plain("bold");
    c.blink = plain("blink");
    c.rev = plain("rev");
    c.civis = plain("civis");
    c.cnorm = plain("cnorm");
    c.smcup = plain("smcup");
    c.rmcup = plain("rmcup");
    c.clear = plain("clear");
    c.bel = plain("bel");
    // With fewer than 8 colours, or without both strings, c.colors stays 0 and the renderer falls
    // back to bold and reverse.
    if (colors >= 8 && cap("setaf") && cap("setab")) {
        c.colors = colors;
        int n = colors >= 16 ? 16 : 8;
        for (int i = 0; i < n; ++i) {
            c.setaf[static_cast<std::size_t>(i)] = with_param("setaf", i);
            c.setab[static_cast<std::size_t>(i)] = with_param("setab", i);
        }
    }
    if (cap("Ss")) {
        for (int i = 0; i < 7; ++i)
            c.cursor_style[static_cast<std::size_t>(i)] = with_param("Ss", i);
        c.cursor_style_reset = plain("Se");
    }
    del_curterm(cur_term);
    return c;
}

} // namespace plat::term
