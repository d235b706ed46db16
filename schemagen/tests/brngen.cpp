// brngen: a test program that runs brontel's generation without its input
// form. Parameter line: data directory, printer code, mailbox token, schema,
// base name, structure flag (Y).
#include "basex/cox000.h"
#include "platform/runtime/startup.h"
#include "schemagen/brontel.h"

namespace {

void body() {
    BRN_STARTUP();
    const std::string& line = BRN_PROGRAM.params;
    BRN_GENERATE(COX_WORDVIEW(line, 4), COX_WORDVIEW(line, 5), COX_WORDVIEW(line, 6) == "Y");
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
