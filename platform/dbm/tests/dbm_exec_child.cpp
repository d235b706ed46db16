// A small child program for the read-transaction tests: signs on to the
// dictionary KORVELDIN_DICTIONARY names and appends its one argument (the
// command tail, blanks trimmed) to the value of the default DGLOB.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dml.h"

namespace {

std::vector<std::uint8_t> text(std::size_t cap, const std::string& s) {
    std::vector<std::uint8_t> b(cap + 1, 0);
    b[0] = static_cast<std::uint8_t>(s.size());
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    std::string value = argc > 1 ? argv[1] : "";
    while (!value.empty() && value.front() == ' ')
        value.erase(0, 1);
    std::string error;
    if (!plat::dbm::open_run_unit(plat::dbm::dictionary_path(), error)) return 2;
    if (DML_FINDBYSORTKEY("V0300", text(5, "DGLOB")) != 0) return 3;
    std::vector<std::uint8_t> found(66, 0);
    if (DML_GETCURRENTITEM("SYSVAL", found) != 0) return 4;
    value = std::string(found.begin() + 1, found.begin() + 1 + found[0]) + value;
    if (DML_PUTCURRENTITEM("SYSVAL", text(65, value)) != 0) return 5;
    plat::dbm::close_run_unit();
    return 0;
}
