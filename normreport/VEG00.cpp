// VEG00: the inclusion test. It leaves the relation current in RLNREFS, and the
// sets it looked into positioned under it.
#include "normreport/VEG00.h"

#include <array>

#include "base/CO000.h"
#include "base/ER000.h"
#include "platform/rtl/bytes.h"

namespace {

const STATUSSET k0{0};
const STATUSSET k0_255{0, 255};

// The number of members the relation current in RLNREFS has in set (RLNTO or
// RLNFROM); 0 when it has none.
std::uint32_t members_under(std::string_view set) {
    std::string joined(set);
    joined += ",RLNREFS";
    if (CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER(joined), k0_255) == 255) return 0;
    std::uint32_t n = 0;
    CO_CHECKSTATUS(DML_COUNTMEMBERS(set, n), k0);
    return n;
}

} // namespace

bool VEG_INCLUDE(std::int16_t listtype, const plat::rtl::PStr<5>& key, std::int16_t& message) {
    message = 0;
    if (listtype != 0) CO_CHECKSTATUS(DML_FINDBYSORTKEY("RLNREFS", key.bytes()), k0);
    switch (listtype) {
    case 0: return true;
    case 1:
    case 2: {
        std::array<std::uint8_t, 1> set{};
        CO_CHECKSTATUS(DML_GETMEMBERITEM("RLNSET,RLNREFS", set), k0);
        if (set[0] != 'R') {
            message = VEG_NOTRAW;
            return false;
        }
        const bool derived = CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RLNTO,RLNREFS"), k0_255) == 0;
        if (listtype == 1 && !derived) message = VEG_NODERIVED;
        if (listtype == 2 && derived) message = VEG_DERIVED;
        return message == 0;
    }
    case 3:
    case 4: {
        std::array<std::uint8_t, 2> level{};
        CO_CHECKSTATUS(DML_GETMEMBERITEM("RLNORMLV,RLNREFS", level), k0);
        const bool normal = plat::rtl::get16(level, 0) == 7;
        return listtype == 3 ? !normal : normal;
    }
    case 5:
        if (members_under("RLNTO") > 1 && members_under("RLNFROM") > 1) return true;
        message = VEG_NOTSPLIT;
        return false;
    default: ER_FATAL(1000, listtype, "Invalid LIST TYPE");
    }
}
