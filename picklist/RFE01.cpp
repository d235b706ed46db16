// RFE01: the walk over a relation's packed field entries. The walk stands on an
// entry of the RFE record that is the current member of RFEORDER; records that
// hold no entries are passed over, and no record is read beyond its 30 entries.
#include "picklist/RFE01.h"

#include <string_view>

#include "base/CO000.h"
#include "platform/rtl/bytes.h"

namespace {

namespace lay {
constexpr std::size_t kItems = 0, kRefs = 2, kNames = 182, kNums = 1142, kMark1 = 1202,
                      kMark2 = 1262, kMark3 = 1322, kMark4 = 1382;
} // namespace lay

const STATUSSET k0{0};
const STATUSSET k0_255{0, 255};

struct Walk {
    std::array<std::uint8_t, RFE_AREASIZE> area{};
    int index = 0;
    bool started = false;
    bool nofields = true;
    std::array<plat::rtl::PStr<5>, 10> saved;
} walk;

int items() {
    return RFE_ITEMS(walk.area);
}

void read_record() {
    CO_CHECKSTATUS(DML_GETMEMBER("RFEORDER", walk.area), k0);
}

// Moves to the first (forward) or last (backward) member, or on to the next or
// prior one, passing records without entries. 255 at the end of the set.
DMLSTATUS enter(bool forward, bool from_end) {
    DMLSTATUS st;
    if (from_end)
        st = forward ? DML_FINDFIRSTMEMBER("RFEORDER") : DML_FINDLASTMEMBER("RFEORDER");
    else
        st = forward ? DML_FINDNEXTMEMBER("RFEORDER") : DML_FINDPRIORMEMBER("RFEORDER");
    for (;;) {
        if (CO_CHECKSTATUS(st, k0_255) == 255) return 255;
        read_record();
        if (items() > 0) break;
        st = forward ? DML_FINDNEXTMEMBER("RFEORDER") : DML_FINDPRIORMEMBER("RFEORDER");
    }
    walk.index = forward ? 1 : items();
    return 0;
}

// One step of a started walk; past either end the walk stops.
DMLSTATUS step(bool forward) {
    if (forward && walk.index < items()) {
        ++walk.index;
        return 0;
    }
    if (!forward && walk.index > 1) {
        --walk.index;
        return 0;
    }
    if (enter(forward, false) == 255) {
        walk.started = false;
        return 255;
    }
    return 0;
}

// The first or last entry of the whole walk.
DMLSTATUS start(bool forward) {
    if (enter(forward, true) == 255) {
        walk.started = false;
        return 255;
    }
    walk.started = true;
    return 0;
}

// A base name matches the composite names formed from it.
bool name_matches(std::string_view entry, std::string_view name) {
    const std::size_t n = name.size();
    if (entry.size() > n && n < 30) {
        if (entry[n] == '{' || (entry[n] == '_' && entry.size() > n + 1 && entry[n + 1] == '{'))
            entry = entry.substr(0, n);
    }
    return entry == name;
}

} // namespace

int RFE_ITEMS(std::span<const std::uint8_t> area) {
    int n = static_cast<std::int16_t>(plat::rtl::get16(area, lay::kItems));
    return n < 0 ? 0 : n > RFE_ENTRIES ? RFE_ENTRIES : n;
}

RFEFIELD RFE_ENTRY(std::span<const std::uint8_t> area, int i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    RFEFIELD f;
    f.ref.load(area.subspan(lay::kRefs + 6 * k, 6));
    f.name.load(area.subspan(lay::kNames + 32 * k, 32));
    f.number = static_cast<std::int16_t>(plat::rtl::get16(area, lay::kNums + 2 * k));
    f.mark1 = static_cast<char>(area[lay::kMark1 + 2 * k]);
    f.mark2 = static_cast<char>(area[lay::kMark2 + 2 * k]);
    f.mark3 = static_cast<char>(area[lay::kMark3 + 2 * k]);
    f.mark4 = static_cast<char>(area[lay::kMark4 + 2 * k]);
    return f;
}

void RFE_PUTENTRY(std::span<std::uint8_t> area, int i, const RFEFIELD& f) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    std::copy(f.ref.bytes().begin(), f.ref.bytes().end(), area.begin() + lay::kRefs + 6 * k);
    std::copy(f.name.bytes().begin(), f.name.bytes().end(), area.begin() + lay::kNames + 32 * k);
    plat::rtl::put16(area, lay::kNums + 2 * k, static_cast<std::uint16_t>(f.number));
    area[lay::kMark1 + 2 * k] = static_cast<std::uint8_t>(f.mark1);
    area[lay::kMark2 + 2 * k] = static_cast<std::uint8_t>(f.mark2);
    area[lay::kMark3 + 2 * k] = static_cast<std::uint8_t>(f.mark3);
    area[lay::kMark4 + 2 * k] = static_cast<std::uint8_t>(f.mark4);
}

DMLSTATUS RFE_STARTFIELDS() {
    for (auto& s : walk.saved)
        s.assign("*****");
    walk.started = false;
    if (CO_CHECKSTATUS(DML_HASMEMBER("RLNREFS"), k0_255) == 255) {
        walk.nofields = true;
        return 22;
    }
    const DMLSTATUS st = CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RFEORDER,RLNREFS"), k0_255);
    walk.nofields = st == 255;
    return st;
}

DMLSTATUS RFE_GETFIELD(std::uint8_t mode, RFEFIELD& field) {
    DMLSTATUS st;
    switch (mode) {
    case RFE_FIRST:
    case RFE_LAST:
        if (walk.nofields) return 255;
        st = start(mode == RFE_FIRST);
        break;
    case RFE_NEXT:
    case RFE_PRIOR:
        if (!walk.started) return 22;
        st = step(mode == RFE_NEXT);
        break;
    default: return 22;
    }
    if (st == 0) field = RFE_ENTRY(walk.area, walk.index);
    return st;
}

DMLSTATUS RFE_FINDREF(const plat::rtl::PStr<5>& ref) {
    if (walk.nofields) return 255;
    // From the first entry, so that the first entry with the reference is found.
    for (DMLSTATUS st = start(true); st == 0; st = step(true))
        if (RFE_ENTRY(walk.area, walk.index).ref == ref) return 0;
    walk.started = false;
    return 255;
}

DMLSTATUS RFE_FINDNAME(std::uint8_t mode, const plat::rtl::PStr<31>& name) {
    if (walk.nofields) return 255;
    const bool forward = mode == RFE_NEXT;
    for (DMLSTATUS st = walk.started ? step(forward) : start(forward); st == 0; st = step(forward))
        if (name_matches(RFE_ENTRY(walk.area, walk.index).name.view(), name.view())) return 0;
    walk.started = false;
    return 255;
}

DMLSTATUS RFE_UNPACK(RFEFIELD& field) {
    if (!walk.started) return 22;
    field = RFE_ENTRY(walk.area, walk.index);
    return 0;
}

DMLSTATUS RFE_SAVEPOS(std::int16_t slot) {
    if (slot < 1 || slot > 10) return 25;
    auto& s = walk.saved[static_cast<std::size_t>(slot - 1)];
    if (walk.started)
        s = RFE_ENTRY(walk.area, walk.index).ref;
    else
        s.clear();
    return 0;
}

DMLSTATUS RFE_RESTOREPOS(std::int16_t slot) {
    if (slot < 1 || slot > 10) return 25;
    const auto& s = walk.saved[static_cast<std::size_t>(slot - 1)];
    if (s == "*****") return 24;
    if (s.empty()) {
        walk.started = false;
        return 255;
    }
    return RFE_FINDREF(s) == 0 ? 0 : 24;
}
