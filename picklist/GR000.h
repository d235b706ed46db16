// GR000: the selection lists of the first-generation pick lists (picklist/): two
// lists of up to 100 references, each ascending or in the order added. The list
// panel marks the current list's members; the report prints list 1.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/pstr.h"

inline constexpr int GR_MAXKEYS = 100;

struct SELECTLIST_T {
    std::array<std::array<plat::rtl::PStr<5>, GR_MAXKEYS>, 2> entries{};
    std::array<std::int16_t, 2> count{};
    std::array<std::uint8_t, 2> order{}; // 0 ascending, 1 insertion order
    std::uint8_t current = 0;            // the list the panel marks
    bool active = false;                 // the panel marks selections at all
};

extern SELECTLIST_T SELECTLIST;

// List numbers other than 0 and 1 are refused: nothing changes, nothing is found.
void GR_INITLIST(std::uint8_t list, std::uint8_t order);
void GR_SETLIST(std::uint8_t list);
void GR_RELEASE();
// Removes the key when the list holds it, else adds it; ok is false only when a
// key to be added finds the list full (ERFILE message 2 is shown).
void GR_TOGGLE(std::uint8_t list, const plat::rtl::PStr<5>& key, bool& ok);
void GR_CONTAINS(std::uint8_t list, const plat::rtl::PStr<5>& key, bool& found);
