// korveldin: the menu's entry; the run-time's runner sets up the DOS machine, the
// terminal or key script and the database manager around MN_MAIN.
#include "menu/MN000.h"
#include "platform/runtime/startup.h"

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, MN_MAIN);
}
