// qantor: the program's entry; the run-time's runner sets up the DOS machine,
// the front end and the database manager around qantor_main.
#include "ldssync/qantor.h"
#include "platform/runtime/startup.h"

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, qantor_main);
}
