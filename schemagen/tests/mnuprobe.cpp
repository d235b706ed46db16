// mnuprobe: a started program that uses the result slots as brontel and vorel1
// do. Word 1 is the mailbox token; each further word "S=TEXT" writes TEXT into
// slot S, "S#N" writes N letters x, and "S?" appends the slot's text to GOT.TXT.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/rtl/params.h"
#include "platform/runtime/startup.h"
#include "schemagen/mnu000.h"

namespace {

void body() {
    const std::vector<std::string> w = plat::rtl::param_words("PROG_TAIL");
    MNU_SETMAILBOX(w.empty() ? std::string() : w[0]);
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string& c = w[i];
        if (c.size() < 2) continue;
        const char slot = c[0];
        if (c[1] == '=') {
            MNU_PUTSLOT(slot, c.substr(2));
        } else if (c[1] == '#') {
            MNU_PUTSLOT(slot, std::string(std::strtoul(c.c_str() + 2, nullptr, 10), 'x'));
        } else if (c[1] == '?') {
            std::string text;
            MNU_GETSLOT(slot, text);
            if (std::FILE* f = std::fopen("GOT.TXT", "a")) {
                std::fprintf(f, "%c:%s\n", slot, text.c_str());
                std::fclose(f);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
