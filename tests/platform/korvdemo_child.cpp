// korvdemo-child: started by korvdemo through EXEC. Checks the block at the
// far address of its command tail, draws a framed window over the parent's
// screen, writes a greeting into the block, and puts the cells back.
#include "platform/machine/machine.h"
#include "platform/rtl/params.h"
#include "platform/rtl/program_exit.h"
#include "platform/runtime/startup.h"
#include "tests/platform/demo_screen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTop = 8, kLeft = 20, kBottom = 14, kRight = 59;

void body() {
    unsigned seg = 0, off = 0;
    std::string tail = plat::rtl::param_line("block address");
    plat::machine::FarPtr p{};
    if (std::sscanf(tail.c_str(), "%4x:%4x", &seg, &off) == 2)
        p = plat::machine::FarPtr::make(static_cast<std::uint16_t>(seg),
                                        static_cast<std::uint16_t>(off));
    if (!plat::machine::object_ok(p, 64)) {
        std::fputs("korvdemo-child: the block address is not a block of 64 bytes\n", stderr);
        plat::rtl::exit_program(2);
    }
    std::vector<std::uint16_t> saved = demo::save_cells(kTop, kLeft, kBottom, kRight);
    demo::frame(kTop, kLeft, kBottom, kRight, 0x4F);
    demo::write_at(kTop + 2, kLeft + 3, 0x4F, "Child window: press Enter");
    while (demo::read_key() != 13)
        demo::beep();
    std::strcpy(reinterpret_cast<char*>(plat::machine::at(p)), "hello from the child");
    demo::restore_cells(kTop, kLeft, kBottom, kRight, saved);
    plat::rtl::exit_program(7);
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
