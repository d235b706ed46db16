// SYSDEF: the defaults' database steps and the reference increment.
#include "base/SYSDEF.h"

#include "platform/dbm/layout.h"

#include <array>
#include <cstring>

using plat::rtl::PStr;

namespace {

namespace st = plat::dbm::status;
namespace lay = plat::dbm::layout;

// The encoded form of a text with nothing stale after its characters.
template <std::size_t N> std::array<std::uint8_t, N + 1> encoded(const PStr<N>& s) {
    // The zeroed array keeps unused bytes at 0, so equal texts give equal bytes: "AB" in a
    // 5-character key is 2, A, B, 0, 0, 0.
    std::array<std::uint8_t, N + 1> b{};
    b[0] = static_cast<std::uint8_t>(s.size());
    std::memcpy(b.data() + 1, s.view().data(), s.size());
    return b;
}

} // namespace

// A failed search or read leaves value as it was; only a missing record empties it.
DMLSTATUS SYSDEF_GET(const PStr<5>& key, PStr<65>& value) {
    const auto k = encoded(key);
    DMLSTATUS s = DML_FINDBYSORTKEY("V0300", k);
    if (s == st::kOk) {
        std::array<std::uint8_t, 66> area{};
        s = DML_GETCURRENTITEM("SYSVAL", area);
        if (s == st::kOk) value.load(area);
    } else if (s == st::kNone) {
        value.clear();
    }
    return s;
}

DMLSTATUS SYSDEF_SET(const PStr<65>& value, const PStr<5>& key) {
    const auto k = encoded(key);
    const auto v = encoded(value);
    DMLSTATUS s = DML_FINDBYSORTKEY("V0300", k);
    if (s == st::kOk) {
        s = value.empty() ? DML_DELETECURRENT() : DML_PUTCURRENTITEM("SYSVAL", v);
    } else if (s == st::kNone && !value.empty()) {
        // An empty value for a missing key takes neither branch: nothing is created and the
        // not-found status goes back.
        std::array<std::uint8_t, lay::kSysParamSize> area{};
        std::memcpy(area.data() + lay::kSysKey, k.data(), k.size());
        std::memcpy(area.data() + lay::kSysVal, v.data(), v.size());
        s = DML_CREATERECORD("SYSPARAM", area);
    }
    return s;
}

bool SYSDEF_INCREF(PStr<5>& ref) {
    char pos[5];
    for (std::size_t i = 0; i < 5; ++i)
        pos[i] = i < ref.size() ? ref[i] : ' ';
    int carry = 1;
    for (int i = 4; i >= 0; --i) {
        char ch = pos[i];
        // A blank joins in only when a carry reaches it: "   99" becomes "  100", with the first
        // two positions still blank.
        if (carry && ch == ' ') ch = '0';
        ch = static_cast<char>(ch + carry);
        if (ch > '9') {
            ch = '0';
            carry = 1;
        } else {
            carry = 0;
        }
        if (ch != ' ') pos[i] = ch;
    }
    // ref is written even on overflow: "99999" becomes "00000" and the result is false.
    ref.assign(std::string_view(pos, 5));
    return carry == 0;
}
