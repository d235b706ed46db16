// ST000: the three helpers that need registers XI_INTR does not pass (DS, the zero
// flag), so they use the platform's full-register interrupt call.
#include "base/ST000.h"

#include "platform/bios/bios.h"
#include "platform/dbm/dml.h"
#include "platform/machine/machine.h"
#include "platform/rtl/program_exit.h"

#include <string>

void ST_NOBREAK() {
    plat::bios::Regs r;
    r.ax = 0x2523;
    r.ds = plat::machine::kNativeSeg;
    r.dx = plat::machine::kNativeIret;
    plat::bios::intr(0x21, r);
}

std::int16_t ST_KEYPRESSED() {
    plat::bios::Regs r;
    r.ax = 0x0100;
    plat::bios::intr(0x16, r);
    return (r.flags & plat::bios::kZero) ? 0 : 1;
}

std::uint16_t ST_CONSOLEIN() {
    plat::bios::Regs r;
    r.ax = 0x0600;
    r.dx = 0x00FF;
    plat::bios::intr(0x21, r);
    const std::uint16_t ch = r.al();
    return (r.flags & plat::bios::kZero) ? static_cast<std::uint16_t>(0xFF00 | ch) : ch;
}

namespace {

void console(std::string_view s) {
    for (char c : s)
        plat::bios::console_out(static_cast<std::uint8_t>(c));
}
void console_line(std::string_view s = {}) {
    console(s);
    console("\r\n");
}

} // namespace

void ST_FATALBANNER(std::string_view id, int code, int dbcode, std::string_view description) {
    // What the program did since its last wait for a key is undone before anything shows.
    plat::machine::handover(plat::machine::Handover::Stop);
    if (const char* cause = plat::dbm::status_cause(dbcode)) {
        description = cause;
        plat::rtl::add_closing_note(std::string(cause) + "\n");
    }
    if (description.size() > 80) description = description.substr(0, 80);
    for (int i = 0; i < 30; ++i)
        console_line();
    const std::string stars(47, '*');
    console_line(stars);
    console_line("*****     " + std::string(id) + "  KORVELDIN FATAL ERROR      *****");
    console_line(stars);
    console_line();
    console_line("Error code    : " + std::to_string(code));
    console_line("Database code : " + std::to_string(dbcode));
    console_line("Description   : " + std::string(description));
    console_line();
    console_line();
    console("\x11\xD9 to continue ");
}
