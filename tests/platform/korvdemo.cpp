// korvdemo: the platform's own test program. Draws through XI_INTR, echoes
// typed keys, and on F2 starts korvdemo-child through EXEC with the far
// address of a shared block, then shows what the child wrote there.
#include "base/XI000.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/rtl/params.h"
#include "platform/rtl/program_exit.h"
#include "platform/runtime/startup.h"
#include "tests/platform/demo_screen.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Follows the link to the running executable, so the child is found beside it whatever the current
// directory is.
std::string self_dir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

void run_child() {
    using plat::machine::FarPtr;
    // The child refuses a block that fails its own test for 64 bytes, so the two sizes must change
    // together.
    FarPtr block = plat::machine::alloc(64);
    char tail[32];
    // Four hex digits on each side, such as 1234:0010, match the %4x:%4x with which the child
    // reads its command tail.
    std::snprintf(tail, sizeof tail, "%04X:%04X", block.seg, block.off);
    std::string t(tail);
    plat::dos::Err e = plat::dos::exec(self_dir() + "/korvdemo-child",
                                       {reinterpret_cast<const std::uint8_t*>(t.data()), t.size()});
    demo::clear_row(20, 0x1E);
    demo::clear_row(21, 0x1E);
    if (e != 0) {
        demo::write_at(20, 2, 0x1C, "EXEC failed, DOS error " + std::to_string(e));
    } else {
        // The string ends at the zero byte that the child's strcpy writes after its greeting.
        const char* text = reinterpret_cast<const char*>(plat::machine::at(block));
        demo::write_at(20, 2, 0x1E, "Child wrote: " + std::string(text));
        demo::write_at(21, 2, 0x1E,
                       "Child ended with code " +
                           std::to_string(plat::dos::child_return_code() & 0xFF));
    }
    // Released after the text has been copied to the screen, and also when EXEC failed.
    plat::machine::free(block);
}

void body() {
    demo::clear(0x1E);
    demo::write_at(0, 0, 0x70, std::string(80, ' '));
    demo::write_at(0, 2, 0x70, "KORVELDIN platform test");
    demo::write_at(2, 2, 0x1F,
                   "Type to echo on the line below. F2 opens a child window, Esc ends.");
    std::string line;
    for (;;) {
        // Padding to 60 columns wipes what a Backspace removed: "hi" is followed by 58 blanks. A
        // line longer than 60 would make the unsigned subtraction wrap, so the length test below
        // must keep the same limit.
        demo::write_at(4, 2, 0x1E, line + std::string(60 - line.size(), ' '));
        demo::set_cursor(4, 2 + static_cast<int>(line.size()));
        // Polling first, as the programs do, keeps to the wait rule.
        while (!demo::key_waiting()) {
        }
        REGBLOCK r;
        // AH = 0 asks the BIOS keyboard service for the next key; the character comes back in AL
        // and the scan code in AH.
        r.ax = 0x0000;
        XI_INTR(0x16, r);
        std::uint8_t ch = r.al(), scan = r.ah();
        if (ch == 27) break;
        // F2 has no character, so it arrives as 0 and is told apart by its scan code.
        if (ch == 0 && scan == 0x3C) {
            run_child();
        } else if (ch == 8) {
            if (!line.empty()) line.pop_back();
        } else if (ch >= 32 && line.size() < 60) {
            line.push_back(static_cast<char>(ch));
        } else if (ch != 13) {
            // Reached by control keys such as Tab, by other keys without a character, and by a
            // printable key when the line is full. Enter is ignored silently.
            demo::beep();
        }
    }
    // The exit dump test expects this attribute in its first row.
    demo::clear(0x07);
    demo::set_cursor(0, 0);
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
