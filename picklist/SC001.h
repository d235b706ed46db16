// SC001: opening, filling and paging the first-generation pick lists
// (picklist/). The routines fill LISTPANEL and mark lines changed; the caller
// draws with SC_REDRAW. Status message 164 shows while they work, 165 after.
#pragma once

#include <cstdint>

#include "platform/rtl/pstr.h"

// Open mode 0 sets the list up afresh (one-line mode, unfilled); any other mode
// rebuilds it as the panel last left it (mode 1 with messages 164 and 165).
void SC_OPENLIST(std::uint8_t list, std::uint8_t kind, char qualifier, std::int16_t listtype,
                 const plat::rtl::PStr<8>& set, std::uint8_t order, std::uint8_t openmode);
// Fills the current one-line list from the first record whose name begins with start.
void SC_FILLLIST(const plat::rtl::PStr<31>& start);
// Form 0: the current diagram's relationships whose name begins with name; form
// 1: the current entity's relationships, "from" end first, then "to" end.
void SC_LISTRELSHIPS(std::uint8_t form, const plat::rtl::PStr<31>& name);
// direction 2 next page, 3 previous page; column 1 or 2 in field-column mode.
void SC_PAGELIST(std::uint8_t direction, std::uint8_t column);
// The fields of one or two relations side by side.
void SC_LISTFIELDS(const plat::rtl::PStr<5>& ref1, const plat::rtl::PStr<5>& ref2);
// The fields (RLNSYN, RAWSYN) or entity data items (EDISYN) of the set's owner.
void SC_LISTUSAGES(const plat::rtl::PStr<8>& set, char qualifier);
// After a relationship was found through RELREFS (or by name): the walk's set
// follows it.
void SC_CARRYRELSHIP();
