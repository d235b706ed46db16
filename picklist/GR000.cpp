// GR000: the two selection lists, kept ascending (as length-prefixed strings, so
// right-aligned references sort as numbers) or in insertion order.
#include "picklist/GR000.h"

#include "base/ER000.h"

// Keeps two independent key lists in fixed arrays, where the first count entries of a list are in
// use without gaps. A toggle finds the key's place and removes or inserts it there, and the lookup
// walks the list in the same order. The early stop of both relies on an ascending list having been
// filled as one, so the order is set by GR_INITLIST, which also empties the list.
SELECTLIST_T SELECTLIST;

namespace {

bool valid(std::uint8_t list) {
    return list <= 1;
}

// A full list refuses a new key with message 2.
bool full(std::uint8_t list) {
    if (SELECTLIST.count[list] < GR_MAXKEYS) return false;
    ER_MESSAGE(2, 2); // No more than 100 can be selected
    return true;
}

} // namespace

void GR_INITLIST(std::uint8_t list, std::uint8_t order) {
    if (!valid(list)) return;
    SELECTLIST.count[list] = 0;
    SELECTLIST.order[list] = order;
}

void GR_SETLIST(std::uint8_t list) {
    if (!valid(list)) return;
    SELECTLIST.current = list;
    SELECTLIST.active = true;
}

void GR_RELEASE() {
    SELECTLIST.active = false;
}

void GR_TOGGLE(std::uint8_t list, const plat::rtl::PStr<5>& key, bool& ok) {
    ok = true;
    if (!valid(list)) {
        ok = false;
        return;
    }
    auto& e = SELECTLIST.entries[list];
    std::int16_t& n = SELECTLIST.count[list];
    const bool ascending = SELECTLIST.order[list] == 0;
    int i = 0;
    // In insertion order a new key's scan runs to n, which appends it. Ascending, with 12 and 30
    // held, 20 stops at index 1 and 30 moves up.
    while (i < n && !(e[i] == key) && !(ascending && key.view() < e[i].view()))
        ++i;
    if (i < n && e[i] == key) {
        for (int j = i; j + 1 < n; ++j)
            e[j] = e[j + 1];
        --n;
        return;
    }
    if (full(list)) {
        ok = false;
        return;
    }
    // Moving from the end down keeps entries from being overwritten before they are copied.
    for (int j = n; j > i; --j)
        e[j] = e[j - 1];
    e[i] = key;
    ++n;
}

void GR_CONTAINS(std::uint8_t list, const plat::rtl::PStr<5>& key, bool& found) {
    found = false;
    if (!valid(list)) return;
    const auto& e = SELECTLIST.entries[list];
    const bool ascending = SELECTLIST.order[list] == 0;
    for (int i = 0; i < SELECTLIST.count[list]; ++i) {
        if (e[i] == key) {
            found = true;
            return;
        }
        if (ascending && key.view() < e[i].view()) return;
    }
}
