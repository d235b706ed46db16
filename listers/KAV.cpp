// KAV: the file-list program. Started by a program of the system with the
// address of its request block on the command tail; lists the files with the
// request's extension in the caller's block and window.
#include "listers/kavlist.h"
#include "listers/lister.h"
#include "platform/runtime/startup.h"

namespace {

std::string tail; // the command tail, as EXEC passed it (no prompt when empty)

void body() {
    lister::Request r;
    if (!lister::read_request(tail, r)) return; // a bad address: the caller reads Esc
    lister::run_list(r, kavlist::entries(r));
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) tail = argv[1];
    return plat::runtime::run(argc, argv, body);
}
