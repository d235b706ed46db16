// basex_msx_demo: a small second-generation program for the message tests. Its
// parameter line is the home directory and then commands, run in turn:
//   N       shows MSFILE.KV message N, then waits for a key
//   ask N   MSX_ASK on message N, writes the answer on row 24
//   check S the status check DBCHECKX(S, {0, 255}, 1300)
// The colour slots are set to 10h + slot so that dumps tell them apart.
#include "basex/DSX000.h"
#include "basex/DSX999.h"
#include "basex/KBX001.h"
#include "basex/MSX000.h"
#include "basex/cox000.h"
#include "platform/rtl/params.h"
#include "platform/rtl/pstr.h"
#include "platform/runtime/startup.h"

#include <charconv>
#include <string>

namespace {

// A decimal word; 0 for anything else.
int number(std::string_view word) {
    int v = 0;
    std::from_chars(word.data(), word.data() + word.size(), v);
    return v;
}

void body() {
    MSX_INIT(0);
    const std::string line = plat::rtl::param_line("HOME");
    plat::rtl::PStr<80> home, word;
    COX_WORD(line, 1, home);
    KBX_FILLCLASSES();
    KBX_UPPEROFF();
    DSX_VIDEOINIT();
    for (std::int16_t s = 0; s < DSX_COLOURSLOTS; ++s)
        DSX_SETCOLOUR(static_cast<std::uint8_t>(0x10 + s), s);
    DSX_CLS(0x07);
    MSX_OPEN(home.view());
    for (std::int16_t n = 2;; ++n) {
        COX_WORD(line, n, word);
        if (word.empty()) break;
        if (word == "ask" || word == "check") {
            plat::rtl::PStr<80> arg;
            COX_WORD(line, ++n, arg);
            const int v = number(arg.view());
            if (word == "check") {
                const DMLSTATUS s = DBCHECKX(static_cast<DMLSTATUS>(v), STATUSSET{0, 255}, 1300);
                DSX_WRITE(24, 0, 0x07, "status " + std::to_string(s) + " accepted");
            } else {
                char answer = 0;
                MSX_ASK(static_cast<std::int16_t>(v), answer);
                DSX_WRITE(24, 0, 0x07, std::string("answer ") + std::to_string(int(answer)));
            }
        } else {
            MSX_SHOW(static_cast<std::int16_t>(number(word.view())));
        }
        KBX_GETKEY(KEYSET::range(0, 255));
    }
    MSX_CLOSE();
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
