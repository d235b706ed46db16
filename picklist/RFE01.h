// RFE01: the relation field buffer (picklist/): one walk over the field entries
// that a relation's RFE records (set RFEORDER) pack up to 30 to a record, with
// first, last, next and prior steps, finds by reference and name, and ten saved
// positions. Results: 0 done, 255 end or not found, 22 no relation or walk not
// started, 24 position cannot be restored, 25 slot outside 1..10.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

// The caller's copy of one field entry.
struct RFEFIELD {
    plat::rtl::PStr<5> ref;
    plat::rtl::PStr<31> name;
    std::int16_t number = 0;
    char mark1 = ' ', mark2 = ' ', mark3 = ' ', mark4 = ' ';
};

// Walk directions of RFE_GETFIELD.
enum : std::uint8_t { RFE_FIRST = 0, RFE_LAST = 1, RFE_NEXT = 2, RFE_PRIOR = 3 };

inline constexpr std::size_t RFE_AREASIZE = 1442;
inline constexpr int RFE_ENTRIES = 30;

// Entries in use of an RFE data area, kept to 0..30.
int RFE_ITEMS(std::span<const std::uint8_t> area);
// Entry i (1..30) of an RFE data area.
RFEFIELD RFE_ENTRY(std::span<const std::uint8_t> area, int i);
// Writes entry i (1..30) into an RFE data area (for building fixtures).
void RFE_PUTENTRY(std::span<std::uint8_t> area, int i, const RFEFIELD& field);

DMLSTATUS RFE_STARTFIELDS();
DMLSTATUS RFE_GETFIELD(std::uint8_t mode, RFEFIELD& field);
DMLSTATUS RFE_FINDREF(const plat::rtl::PStr<5>& ref);
// Mode 2 forward, any other backward. A base name also matches the composite
// names formed from it ("{" or "_{" right after it).
DMLSTATUS RFE_FINDNAME(std::uint8_t mode, const plat::rtl::PStr<31>& name);
DMLSTATUS RFE_UNPACK(RFEFIELD& field);
DMLSTATUS RFE_SAVEPOS(std::int16_t slot);
DMLSTATUS RFE_RESTOREPOS(std::int16_t slot);
