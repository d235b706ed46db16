// kefu_order: the order of a record's elements and of a set's key parts is the order
// of the members of PDGROUPS and PDSK. A member is placed by making the one before it
// current (or none for the first) and letting the manager connect after it.
#include "pdeditor/kefu_order.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "basex/cox000.h"
#include "pdeditor/kefu.h"
#include "pdeditor/kefu02_format.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"

namespace {

namespace lay = plat::dbm::layout;
using plat::rtl::PStr;

std::string_view set_of(char kind) {
    return kind == '4' ? "PDGROUPS" : "PDSK";
}

// The target position: the text's integer within lo..hi, or hi when it is no number.
std::int64_t target(std::string_view position, std::int64_t hi) {
    if (!fdf::integer_text(position)) return hi;
    // KEFU_LEADINGINTEGER stops at a space, so leading blanks go first. With hi 6, "  3" gives 3,
    // "0" gives 1 and "99" gives 6.
    std::string_view s = position.substr(position.find_first_not_of(' '));
    return std::clamp<std::int64_t>(KEFU_LEADINGINTEGER(s), 1, hi);
}

// Makes the member at 1-based position p - 1 of set current (none for p = 1).
void after(std::string_view set, std::int64_t p, std::int64_t last, std::int16_t clear,
           std::int16_t tail, std::int16_t first, std::int16_t next) {
    // last is one more than the members now in the set: KEFU_INSERTMEMBER passes n + 1,
    // KEFU_MOVEMEMBER passes n after taking one out. With A B C D and p = 3 the walk takes one
    // step and stops on B, so the new member becomes third.
    if (p <= 1) {
        DBCHECKX(DML_CLEARMEMBER(set), STATUSSET{0}, clear);
    } else if (p >= last) {
        DBCHECKX(DML_FINDLASTMEMBER(set), STATUSSET{0}, tail);
    } else {
        DBCHECKX(DML_FINDFIRSTMEMBER(set), STATUSSET{0}, first);
        for (std::int64_t i = 2; i < p; ++i)
            DBCHECKX(DML_FINDNEXTMEMBER(set), STATUSSET{0}, next);
    }
}

PStr<lay::kPdName> member_name(char kind, std::int16_t owner_site, std::int16_t name_site) {
    PStr<lay::kPdName> name;
    if (kind == '4') {
        DBCHECKX(DML_GETMEMBERITEM("PDGNAME,PDGROUPS", name.bytes()), STATUSSET{0}, name_site);
    } else {
        // A key usage is named by the element that owns it in PDGK. The owner must become the
        // current record before its name can be read, while the place in PDSK has to stay put for
        // the caller's next step.
        DBCHECKX(DML_FINDOWNEROFCURRENT("PDGK"), STATUSSET{0}, owner_site);
        DBCHECKX(DML_GETCURRENTITEM("PDGNAME", name.bytes()), STATUSSET{0}, name_site);
    }
    return name;
}

} // namespace

std::int32_t KEFU_LEADINGINTEGER(std::string_view s) {
    std::size_t i = 0;
    const bool minus = i < s.size() && s[i] == '-';
    if (minus) ++i;
    std::int64_t v = 0;
    // The cap keeps a long run of digits from overflowing: "99999999999" gives 1000000000. Reading
    // ends at the first other character, so "12A" gives 12.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = std::min<std::int64_t>(v * 10 + (s[i] - '0'), 1'000'000'000);
    return static_cast<std::int32_t>(minus ? -v : v);
}

void KEFU_NEWELEMENT(std::string_view name) {
    PStr<5> ref;
    cox::CO_NEXTREF(PStr<8>("PDGREFS"), PStr<8>("PDGREF"), ref);
    // Bytes other than the reference and the name stay zero.
    std::array<std::uint8_t, lay::kPdGroupSize> data{};
    PStr<lay::kPdName> n(name);
    std::copy(ref.bytes().begin(), ref.bytes().end(), data.begin() + lay::kPdgRef);
    std::copy(n.bytes().begin(), n.bytes().end(), data.begin() + lay::kPdgName);
    DBCHECKX(DML_CREATERECORD("PDGROUP", data), STATUSSET{0}, 910);
}

void KEFU_INSERTMEMBER(std::string_view name, std::string_view position, char kind) {
    const std::string_view s = set_of(kind);
    if (kind == '6') {
        PStr<lay::kPdName> want(name), have;
        // The walk accepts only status 0, so name must be an element of the current record. The
        // first match is taken.
        DBCHECKX(DML_FINDFIRSTMEMBER("PDGROUPS"), STATUSSET{0}, 920);
        DBCHECKX(DML_GETMEMBERITEM("PDGNAME,PDGROUPS", have.bytes()), STATUSSET{0}, 940);
        while (!(have == want)) {
            DBCHECKX(DML_FINDNEXTMEMBER("PDGROUPS"), STATUSSET{0}, 960);
            DBCHECKX(DML_GETMEMBERITEM("PDGNAME,PDGROUPS", have.bytes()), STATUSSET{0}, 980);
        }
        DBCHECKX(DML_FIRSTUNDERCURRENT("PDGK"), STATUSSET{0, 255}, 1000);
    }
    std::uint32_t n = 0;
    DBCHECKX(DML_COUNTMEMBERS(s, n), STATUSSET{0}, 1020);
    // An empty set has no member to stand after, so positioning is skipped.
    if (n > 0) after(s, target(position, n + 1), n + 1, 1040, 1060, 1080, 1100);
    if (kind == '6') {
        std::array<std::uint8_t, lay::kPdKusageSize> data{};
        DBCHECKX(DML_CREATERECORD("PDKUSAGE", data), STATUSSET{0}, 1120);
    } else {
        KEFU_NEWELEMENT(name);
    }
}

void KEFU_MOVEMEMBER(std::string_view name, std::string_view position, char kind) {
    const std::string_view s = set_of(kind);
    std::int64_t q = 0;
    // Several elements may be called FILLER, so a search by name could stop on the wrong one.
    // Without a FILLERPOS q is 0, which equals no target, and the move goes ahead.
    if (kind == '4' && name == "FILLER") {
        // The FILLER element the screen-1 check left current, at the position chosen.
        q = FILLERPOS.empty() ? 0 : KEFU_LEADINGINTEGER(FILLERPOS.view());
    } else {
        PStr<lay::kPdName> want(name);
        DBCHECKX(DML_FINDFIRSTMEMBER(s), STATUSSET{0}, 1160);
        q = 1;
        bool found = member_name(kind, 1180, 1200) == want;
        while (!found) {
            DBCHECKX(DML_FINDNEXTMEMBER(s), STATUSSET{0}, 1220);
            ++q;
            found = member_name(kind, 1240, 1260) == want;
        }
    }
    std::uint32_t n = 0;
    DBCHECKX(DML_COUNTMEMBERS(s, n), STATUSSET{0}, 1280);
    const std::int64_t p = target(position, n);
    // Leaves before the member is disconnected, so the set's order is untouched.
    if (p == q) return;
    DBKEY moved = 0;
    // The key is kept because after() makes other records current; it brings the moved record back
    // for the insert. Moving A to 3 in A B C D leaves B C D, stops on C and gives B C A D.
    DBCHECKX(DML_GETMEMBERDBKEY(s, moved), STATUSSET{0}, 1300);
    DBCHECKX(DML_REMOVEMEMBER(s), STATUSSET{0, 255}, 1320);
    after(s, p, n, 1340, 1360, 1380, 1400);
    DBCHECKX(DML_FINDBYDBKEY(moved), STATUSSET{0}, 1420);
    DBCHECKX(DML_INSERTMEMBER(s), STATUSSET{0}, 1440);
}
