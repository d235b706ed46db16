// CO000: the common routines of the first generation: the database status check,
// references, dictionary names, parameter words, date and time, and the system
// defaults kept as SYSPARAM records in set V0300.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/BYTESET.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

using STATUSSET = BYTESET;
using plat::rtl::PStr;

// The status when it is in the accepted set; otherwise DML_ERRORSTOP and fatal 5.
DMLSTATUS CO_CHECKSTATUS(DMLSTATUS status, const STATUSSET& accepted);

// ok := 1..5 characters, each a digit or blank; then target := them right-aligned
// in five blanks. Not ok leaves target unchanged.
void CO_FORMATREF(std::string_view source, PStr<5>& target, bool& ok);
// Adds 1 to a 5-character reference; a carry out of position 1 is fatal 10.
void CO_INCREF(PStr<5>& ref);
// The reference after the highest in the set (item of its last member); "    1"
// for an empty set. The caller's current member of the set is kept.
void CO_NEXTREF(const PStr<8>& set, const PStr<8>& item, PStr<5>& ref);
// Today as 10 characters in the country's date order, parts separated by "/".
void CO_TODAY(std::array<char, 10>& date);
// A blank and the time of day "hh:mm:ss".
void CO_NOW(std::array<char, 9>& time);
// a + "," + b.
PStr<17> CO_JOINNAMES(const PStr<8>& a, const PStr<8>& b);
// First two characters of the record or set name + "NAME" + two blanks.
PStr<8> CO_NAMEITEM(const PStr<8>& record);
// First two characters + "REF" + three blanks.
PStr<8> CO_REFITEM(const PStr<8>& record);
// "RL" 1, "RF" 2, "EN" 3, "ED" 4, "RE" 5, "DI" 6, "DS" 7, else 0.
std::int16_t CO_RECTYPE(const PStr<8>& record);
// base_{qualifier} into its parts; without "{" the name is the base.
void CO_SPLITNAME(const PStr<31>& name, PStr<31>& base, PStr<31>& qualifier);
PStr<31> CO_BUILDNAME(const PStr<31>& base, const PStr<31>& qualifier);
// Word n (from 1) of a line of blank-separated words; empty when there are fewer.
// A word longer than the target's capacity is cut to it.
std::string_view CO_WORD(std::string_view line, std::int16_t n);
template <std::size_t N> void CO_GETWORD(std::string_view line, std::int16_t n, PStr<N>& word) {
    word.assign(CO_WORD(line, n));
}
// System defaults: key of 5 characters, value of up to 65 ("" = not set).
void CO_GETDEFAULT(const PStr<5>& key, PStr<65>& value);
// The value comes first. An empty value deletes the default.
void CO_SETDEFAULT(const PStr<65>& value, const PStr<5>& key);
