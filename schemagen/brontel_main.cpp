// brontel: the program's entry: start-up, the input form, and the generation
// run unless the form was left with Esc.
#include "basex/FMX000.h"
#include "platform/runtime/startup.h"
#include "schemagen/brn06.h"
#include "schemagen/brontel.h"

namespace {

void brontel_main() {
    BRN_STARTUP();
    if (BRN_RUNFORM() != KBX_ESC) {
        const BRNPROGRAM& p = BRN_PROGRAM;
        BRN_GENERATE(p.schema, p.base, p.structure);
    }
    FMX_SHUTDOWN();
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, brontel_main);
}
