// FMX000: the frame's start-up, shutdown and fatal banner. The banner is DOS console
// output, so it shows below whatever the screen holds, then the run-time error exit.
#include "basex/FMX000.h"

#include "base/ST000.h"
#include "basex/DSX000.h"
#include "basex/DSX999.h"
#include "basex/KBX000.h"
#include "basex/KBX001.h"
#include "basex/MSX000.h"
#include "basex/STX000.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_exit.h"

#include <string>

FMXCOLOURS FMX_COLOURS;

namespace {

constexpr std::int16_t kUnitVersion = 1;
constexpr std::size_t kParamLine = 255;
constexpr int kSlotsPerLine = 9;

void read_params(std::string_view home) {
    plat::rtl::TextFile params(plat::rtl::OnIoError::SetResult);
    params.assign(std::string(home) + "\\PARAMS.DAT");
    params.reset();
    if (params.io_result() != 0) FMX_FATAL(16, 0, "System parameter file missing");
    std::string text;
    while (params.read_line(text, kParamLine))
        FMX_COLOURLINE(text);
    params.io_result();
    params.close();
}

} // namespace

void FMX_INIT() {
    MSX_INIT(kUnitVersion);
}

void FMX_COLOURLINE(std::string_view text) {
    if (text.size() < 2 || text[0] != 'S' || (text[1] != '1' && text[1] != '2')) return;
    const int base = text[1] == '1' ? 0 : kSlotsPerLine;
    std::int16_t start = 0;
    STX_WORDSTART(text, 3, start);
    if (start == 0) return;
    for (int i = 0; i < kSlotsPerLine; ++i) {
        const std::size_t at = static_cast<std::size_t>(start - 1 + 4 * i);
        // A number the line does not hold in full leaves its slot (and the rest) alone.
        if (at + 3 > text.size()) return;
        auto d = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]) - 48; };
        const int v = 100 * d(0) + 10 * d(1) + d(2);
        DSX_SETCOLOUR(static_cast<std::uint8_t>(v & 0xFF), static_cast<std::int16_t>(base + i));
    }
}

void FMX_STARTUP(std::string_view home) {
    KBX_FILLCLASSES();
    KBX_UPPEROFF();
    ST_NOBREAK();
    DSX_VIDEOINIT();
    read_params(home);
    DSX_GETCOLOUR(3, FMX_COLOURS.input);
    DSX_GETCOLOUR(10, FMX_COLOURS.normal);
    DSX_GETCOLOUR(4, FMX_COLOURS.slot4);
    DSX_GETCOLOUR(5, FMX_COLOURS.highlight);
    DSX_GETCOLOUR(6, FMX_COLOURS.prompt);
    MSX_OPEN(home);
}

void FMX_SHUTDOWN() {
    MSX_CLOSE();
}

[[noreturn]] void FMX_FATAL(std::int16_t code, std::int16_t dbcode, std::string_view description) {
    ST_FATALBANNER("B00", code, dbcode, description);
    std::uint8_t ch = 0, scan = 0;
    while (KBX_KEYWAITING())
        KBX_READKEY(ch, scan);
    for (;;) {
        KBX_READKEY(ch, scan);
        if (ch == KBX_ENTER) break;
        DSX_BEEP();
    }
    plat::rtl::error_exit("KORVELDIN error", code + FMX_NUMBERBASE, dbcode);
}
