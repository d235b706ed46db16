// kefu_order: inserting and moving elements (PDGROUPS) and key usages (PDSK) at
// 1-based positions, and the data of a new element.
#pragma once

#include <cstdint>
#include <string_view>

// The integer at the start of a text: an optional "-" and digits (0 without digits).
std::int32_t KEFU_LEADINGINTEGER(std::string_view s);

// A new element name in the current record's PDGROUPS ("4"), or a key usage of the
// key element name in the current set's PDSK ("6"), at position (clamped; not a
// number: last).
void KEFU_INSERTMEMBER(std::string_view name, std::string_view position, char kind);
// Creates the element record with the next reference after the current member of
// PDGROUPS.
void KEFU_NEWELEMENT(std::string_view name);
// Moves the element or key usage named name to position (clamped; not a number: last).
void KEFU_MOVEMEMBER(std::string_view name, std::string_view position, char kind);
