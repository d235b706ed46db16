// The parameter line: joined command-line words, or the console prompt with
// its line editing through the BIOS keyboard and DOS console output.
#include "platform/rtl/params.h"

#include "platform/bios/bios.h"
#include "platform/rtl/program_exit.h"

namespace plat::rtl {
namespace {

// The longest parameter line the run-time holds, given or typed.
constexpr std::size_t kMaxLine = 255;

struct Params {
    std::string line;
    bool known = false; // the line is final (given or typed)
};
Params& params() {
    static Params p;
    return p;
}

void put(std::uint8_t c) {
    bios::console_out(c);
}
void rub_out() {
    put(8);
    put(' ');
    put(8);
}

std::string ask(std::string_view name) {
    for (char c : name)
        put(static_cast<std::uint8_t>(c));
    put(':');
    put(' ');
    std::string typed;
    for (;;) {
        bios::Regs r;
        r.ax = 0x0000;
        bios::intr(0x16, r);
        std::uint8_t ch = r.al(), scan = r.ah();
        if (ch == 13) {
            put(13);
            put(10);
            return typed;
        }
        if (ch == 8) {
            if (!typed.empty()) {
                typed.pop_back();
                rub_out();
            }
        } else if (ch == 27) {
            for (std::size_t i = 0; i < typed.size(); ++i)
                rub_out();
            typed.clear();
        } else if (ch >= 32 && ch != 127 && !(ch == 0xE0 && scan != 0)) {
            if (typed.size() >= kMaxLine) {
                put(7);
            } else {
                typed.push_back(static_cast<char>(ch));
                put(ch);
            }
        }
    }
}

} // namespace

void set_command_line(const std::vector<std::string>& args) {
    Params& p = params();
    p.line.clear();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i > 1) p.line.push_back(' ');
        p.line += args[i];
    }
    p.known = !p.line.empty();
}

void set_command_line(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        args.emplace_back(argv[i]);
    set_command_line(args);
}

const std::string& param_line(std::string_view name) {
    Params& p = params();
    if (!p.known) {
        p.line = ask(name);
        p.known = true;
    }
    // A longer line would lose its last words without a word said.
    if (p.line.size() > kMaxLine)
        error_exit("Parameter line longer than " + std::to_string(kMaxLine) + " characters (" +
                       std::to_string(p.line.size()) + ")",
                   0, 0);
    return p.line;
}

std::vector<std::string> param_words(std::string_view name) {
    std::vector<std::string> words;
    const std::string& line = param_line(name);
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ')
            ++j;
        // Blanks at the end of the line leave j equal to i, which must not add an empty word.
        if (j > i) words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

} // namespace plat::rtl
