// VEG00: the inclusion test of the normalisation report (normreport/): whether a
// relation, by its reference, may be reported under the list's LISTTYPE, and
// when not, the ERFILE.DM message that says why.
#pragma once

#include <cstdint>

#include "platform/rtl/pstr.h"

// ERFILE.DM messages of the refusals.
inline constexpr std::int16_t VEG_NOTRAW = 70;   // RLNSET is not "R"
inline constexpr std::int16_t VEG_NODERIVED = 8; // a raw relation without derived relations
inline constexpr std::int16_t VEG_DERIVED = 6;   // LISTTYPE 2: it has derived relations
inline constexpr std::int16_t VEG_NOTSPLIT = 54; // LISTTYPE 5: not derived from and into several

// Finds the relation in RLNREFS (unless LISTTYPE is 0) and tests it. message is
// 0 when allowed, or when LISTTYPE 3 or 4 refuse it. A LISTTYPE outside 0..5 is
// fatal 1000.
bool VEG_INCLUDE(std::int16_t listtype, const plat::rtl::PStr<5>& key, std::int16_t& message);
