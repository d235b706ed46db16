// KAR: the dictionary-list program. Started by a program of the system with the
// address of its request block on the command tail; lists dictionary records
// under the owner its keys name, on the dictionary opened read-only.
#include "listers/karlist.h"
#include "listers/lister.h"
#include "platform/runtime/startup.h"

namespace {

std::string tail; // the command tail, as EXEC passed it (no prompt when empty)

void body() {
    lister::Request r;
    if (!lister::read_request(tail, r)) return; // a bad address: the caller reads Esc
    std::vector<lister::Entry> entries;
    if (karlist::open_dictionary()) entries = karlist::entries(r);
    lister::run_list(r, entries);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) tail = argv[1];
    return plat::runtime::run(argc, argv, body);
}
