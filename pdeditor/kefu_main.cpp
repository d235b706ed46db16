// kefu: the program's entry. Parameter line: home directory, object kind (1 schema,
// 2 area, 3 record, 4 element, 5 set, 6 key usage), form name.
#include "basex/FMX000.h"
#include "pdeditor/kefu.h"
#include "platform/rtl/params.h"
#include "platform/runtime/startup.h"

namespace {

void kefu_main() {
    FMX_INIT();
    KEFU_PARAMS = plat::rtl::param_line("PROGRAM_PARAMS");
    KEFU_MAIN(KEFU_PARAMS);
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, kefu_main);
}
