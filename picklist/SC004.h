// SC004: what a pick list shows (picklist/): a list's header, the LISTTYPE
// filters, one step of each display mode's walk over the dictionary, and the
// store steps that turn the current record into panel lines.
#pragma once

#include <cstdint>

#include "picklist/RFE01.h"
#include "picklist/SC005.h"

// The panel's own field record, filled by the field walks.
extern RFEFIELD SC_FIELD;

void SC_INITLIST(std::uint8_t mode, std::uint8_t kind, std::int16_t listtype,
                 const plat::rtl::PStr<8>& set, std::uint8_t order,
                 const plat::rtl::PStr<31>& start, char qualifier, std::uint8_t relform);
// 0 when the current record passes the list's filter, else 255; a LISTTYPE
// outside 0..7 is fatal 1000.
DMLSTATUS SC_CHECKLISTTYPE(std::uint8_t list);
// direction 2 next, 3 prior: the next record that passes the filter, or 255.
DMLSTATUS SC_STEPLIST(std::uint8_t list, std::uint8_t direction);
DMLSTATUS SC_STEPRECORD(std::uint8_t list, std::uint8_t direction);
void SC_STORELINE(std::int16_t n);

void SC_STORERELATION(const plat::rtl::PStr<8>& set, std::int16_t n);
void SC_STOREFIELD(std::int16_t n);
void SC_STOREENTITY(const plat::rtl::PStr<8>& set, std::int16_t n);
void SC_STOREITEM(std::int16_t n);
void SC_STORERELSHIP(std::int16_t n);
void SC_STOREDS(std::int16_t n);
void SC_STOREDIAGRAM(std::int16_t n);
void SC_STORERELENTRY(std::int16_t n);
void SC_STOREPAIR(std::int16_t n);

// Lines 1..30 empty and marked changed.
void SC_CLEARLINES(int from = 1, int to = 30);
