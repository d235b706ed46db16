// slothost: a menu-like host for the result-slot tests. Holds a MAILBOX filled
// with AAh, starts the program named by word 1 with a token (word 2 says which:
// good, odd, ivt, past, short) followed by the remaining words, then writes the
// 410 bytes as hexadecimal to MAILBOX.HEX.
#include <cstdio>
#include <cstring>
#include <string>

#include "menu/MN004.h"
#include "platform/dos/dos.h"
#include "platform/rtl/params.h"
#include "platform/rtl/program_exit.h"
#include "platform/runtime/startup.h"

namespace {

std::string token_for(const std::string& kind, const MAILBOX& box) {
    char t[16];
    if (kind == "good") return MN_TOKEN(box);
    if (kind == "odd") { // characters 1 and 6 are not read; lower-case digits
        std::snprintf(t, sizeof t, "x%04x/%04x", box.at.seg, box.at.off);
        return t;
    }
    if (kind == "ivt") return "M0000:0000";
    if (kind == "past") { // starts inside the block, ends beyond it
        std::snprintf(t, sizeof t, "M%04X:%04X", box.at.seg, box.at.off + 16u);
        return t;
    }
    return "M12";
}

void body() {
    const std::vector<std::string> w = plat::rtl::param_words("SLOTHOST");
    if (w.size() < 2) plat::rtl::exit_program(2);
    MAILBOX box;
    if (!MN_NEWMAILBOX(box)) plat::rtl::exit_program(2);
    std::uint8_t* bytes = plat::machine::at(box.at);
    std::memset(bytes, 0xAA, MN_MAILBOXSIZE);
    std::string tail = token_for(w[1], box);
    for (std::size_t i = 2; i < w.size(); ++i)
        tail += " " + w[i];
    const plat::dos::Err e =
        plat::dos::exec(w[0], {reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()});
    std::FILE* f = std::fopen("MAILBOX.HEX", "w");
    if (f) {
        for (std::size_t i = 0; i < MN_MAILBOXSIZE; ++i)
            std::fprintf(f, "%02X", bytes[i]);
        std::fprintf(f, "\nexec %u\n", static_cast<unsigned>(e));
        std::fclose(f);
    }
    MN_FREEMAILBOX(box);
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
