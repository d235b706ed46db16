// AC000: dictionary access by record kind for the pick lists and the report
// (picklist/): find a record of a kind by name or reference, position on the
// first or last of a kind (optionally by a name prefix), step next or prior, and
// keep each kind's name set and reference set on the same record. Every status
// goes through CO_CHECKSTATUS; 21 no owner, 22 anchor not found, 27 no set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

// Record kinds.
enum : std::uint8_t {
    AC_RELATION = 1,
    AC_FIELD = 2,
    AC_ENTITY = 3,
    AC_ENTITYITEM = 4,
    AC_RELATIONSHIP = 5,
    AC_DATAITEM = 6,
    AC_DATASTRUCTURE = 7,
    AC_DIAGRAM = 8,
};

// Scan directions.
enum : std::uint8_t { AC_FIRST = 0, AC_LAST = 1, AC_NEXT = 2, AC_PRIOR = 3 };

using ACNAME = plat::rtl::PStr<31>;

DMLSTATUS AC_FINDNAMED(std::uint8_t kind, char qualifier, const ACNAME& name);
// AC_FINDNAMED with the currency of the sets involved put back afterwards.
DMLSTATUS AC_EXISTS(std::uint8_t kind, char qualifier, const ACNAME& name);
// order 0 name order, 1 reference order.
DMLSTATUS AC_SCAN(std::uint8_t kind, char qualifier, std::uint8_t order, const ACNAME& anchor,
                  const ACNAME& prefix, std::uint8_t direction);
DMLSTATUS AC_STEP(std::uint8_t kind, char qualifier, std::uint8_t order, const ACNAME& prefix,
                  std::uint8_t direction);

// Internal.
DMLSTATUS AC_SETNAME(std::uint8_t kind, bool byref, plat::rtl::PStr<8>& set);
DMLSTATUS AC_MATCH(const plat::rtl::PStr<8>& set, char qualifier, const ACNAME& prefix);
DMLSTATUS AC_SCANSET(std::uint8_t direction, char qualifier, const plat::rtl::PStr<8>& set,
                     const ACNAME& prefix, const ACNAME& anchor);
void AC_CARRYCURRENCY(const plat::rtl::PStr<8>& set);

// Helpers shared with the list modules: "A,B", a text item of the current member
// or owner, a one-character item, and the RLNTYPE key (qualifier, filler, name).
std::string AC_JOIN(std::string_view a, std::string_view b);
ACNAME AC_GETTEXT(std::string_view itemset, bool owner = false);
char AC_GETCHAR(std::string_view itemset, bool owner = false);
std::string AC_RELATIONKEY(char qualifier, std::string_view name);
