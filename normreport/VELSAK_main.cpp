// VELSAK: the program's entry; the runner sets up the DOS machine, the front end
// and the database manager around VELSAK_main.
#include "normreport/VELSAK.h"
#include "platform/runtime/startup.h"

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, VELSAK_main);
}
