// mnstub: stands in for the menu's programs in the menu's tests. Started through a
// link named after a program, it appends "NAME|TAIL|SLOTS" to STUBLOG.TXT in the
// work folder (SLOTS: ok when a token word of the tail names a valid block of
// result slots, bad when it names anything else, none without one), shows its name
// on the screen and does what KORVSTUB_NAME asks: words "exit=N", "slot=TEXT"
// (into slot 1 through the token), "note=TEXT" (a line for the menu's child-report
// area, "_" standing for a blank), "key" (wait for one key), "kill" (SIGKILL).
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/DS000.h"
#include "base/KB000.h"
#include "base/ST000.h"
#include "platform/machine/machine.h"
#include "platform/rtl/params.h"
#include "platform/rtl/program_exit.h"
#include "platform/runtime/startup.h"

namespace {

std::string program_name;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool hex4(const std::string& s, std::size_t at, unsigned& v) {
    if (s.size() < at + 4) return false;
    v = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return true;
}

void body() {
    const std::string tail = plat::rtl::param_line("PROG_TAIL");
    std::string setting;
    std::string env = "KORVSTUB_" + program_name;
    if (const char* v = std::getenv(env.c_str())) setting = v;

    // A token: characters 2-5 the segment, 7-10 the offset, in hex.
    std::string slots = "none";
    std::uint8_t* mailbox = nullptr;
    const std::vector<std::string> w = words(tail);
    for (std::size_t i = 1; i < w.size(); ++i) {
        unsigned seg, off;
        if (w[i].size() != 10 || !hex4(w[i], 1, seg) || !hex4(w[i], 6, off)) continue;
        const auto p = plat::machine::FarPtr::make(static_cast<std::uint16_t>(seg),
                                                   static_cast<std::uint16_t>(off));
        slots = plat::machine::object_ok(p, 410) ? "ok" : "bad";
        if (slots == "ok") mailbox = plat::machine::at(p);
    }
    if (FILE* f = std::fopen("STUBLOG.TXT", "a")) {
        std::fprintf(f, "%s|%s|%s\n", program_name.c_str(), tail.c_str(), slots.c_str());
        std::fclose(f);
    }
    DS_CLEARSCREEN(0x1F);
    DS_WRITEAT(1, 1, 0x1F, "STUB " + program_name);

    int code = 0;
    for (const std::string& word : words(setting)) {
        if (word.rfind("exit=", 0) == 0) code = std::atoi(word.c_str() + 5);
        if (word.rfind("slot=", 0) == 0 && mailbox) {
            const std::string text = word.substr(5);
            mailbox[0] = static_cast<std::uint8_t>(text.size());
            std::memcpy(mailbox + 1, text.data(), text.size());
        }
        if (word.rfind("note=", 0) == 0) {
            std::string text = word.substr(5);
            std::replace(text.begin(), text.end(), '_', ' ');
            plat::machine::add_note(text);
        }
        if (word == "key") {
            while (!ST_KEYPRESSED()) {
            }
            std::uint8_t ch, scan;
            KB_READKEY(ch, scan);
        }
        if (word == "kill") std::raise(SIGKILL);
    }
    plat::rtl::exit_program(code);
}

} // namespace

int main(int argc, char** argv) {
    program_name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
    return plat::runtime::run(argc, argv, body);
}
