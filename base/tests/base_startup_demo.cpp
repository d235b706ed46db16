// base_startup_demo: the smallest first-generation program, for the start-up
// tests: the library's start-up on the parameter line's data directory, then one
// wait for Enter, where F1, Alt-F5 and Alt-F6 work as in every program.
#include "base/DS000.h"
#include "base/IN000.h"
#include "base/KB001.h"
#include "platform/runtime/startup.h"

namespace {

void body() {
    IN_UNITS();
    IN_BEGIN("PROG_TAIL");
    DS_CLEARSCREEN(DS_ATTR[10]);
    DS_WRITEAT(0, 0, DS_ATTR[10], "KORVELDIN start-up demo - Enter ends");
    KB_GETKEY(KEYSET{KEY_ENTER});
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
