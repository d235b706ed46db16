// cox000: status checks of the second generation (DBCHECK, DBCHECKX with its
// call-site code), reference numbers, today's date, system defaults and the words
// of the parameter line. Fatal errors go through FMX_FATAL (error 5000 + code).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/BYTESET.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

using STATUSSET = BYTESET;

// The status when it is accepted; otherwise DML_ERRORSTOP and fatal 5.
DMLSTATUS DBCHECK(DMLSTATUS status, const STATUSSET& accepted);
// As DBCHECK; the fatal error's code is the call site's.
DMLSTATUS DBCHECKX(DMLSTATUS status, const STATUSSET& accepted, std::int16_t site);
// ok := 1 to 5 characters, all digits; then out := them right-aligned in five
// blanks. Not ok leaves out unchanged.
void COX_CHECKNUMBER(std::string_view text, plat::rtl::PStr<5>& out, bool& ok);
// Today in the country's date format (0 m/d/y, 1 d/m/y, 2 y/m/d); another format
// gives ten "-".
void COX_TODAY(std::array<char, 10>& date);
// Word n (from 1; 1 or less: the first) of a line of words separated by blanks,
// TABs, CRs or LFs; empty when the line has fewer.
std::string_view COX_WORDVIEW(std::string_view line, std::int16_t n);
template <std::size_t N>
void COX_WORD(std::string_view line, std::int16_t n, plat::rtl::PStr<N>& word) {
    word.assign(COX_WORDVIEW(line, n));
}

// The second generation's twins of the first generation's routines of the same
// names; kept apart so that a program cannot link the other one.
namespace cox {
// The reference after the highest in the set; "    1" for an empty set. Leaves
// the set's last member current. Fatal 9 on a database error, 10 on overflow.
void CO_NEXTREF(const plat::rtl::PStr<8>& set, const plat::rtl::PStr<8>& item,
                plat::rtl::PStr<5>& ref);
// System defaults (SYSPARAM in V0300): not set reads empty. Fatal 17 / 18.
void CO_GETDEFAULT(const plat::rtl::PStr<5>& key, plat::rtl::PStr<65>& value);
// The value comes first; an empty value deletes the default.
void CO_SETDEFAULT(const plat::rtl::PStr<65>& value, const plat::rtl::PStr<5>& key);
} // namespace cox
