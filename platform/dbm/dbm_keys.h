// Item values of the database manager stand-in: reading and writing one item
// of a data area, and the comparable (normalised) form of sort keys and of
// find-with values: texts blank-padded to capacity, integers big-endian with
// the sign bit flipped, characters as bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dbm/dbm_schema.h"

namespace plat::dbm {

using Bytes = std::vector<std::uint8_t>;

// Appends the comparable form of the item's value held in a record's area.
void append_item_key(const ItemDef& item, std::span<const std::uint8_t> area, Bytes& out);

// Appends the comparable form of a value as a caller passes it (an item's
// encoding, possibly shorter or, for texts, of another capacity: a text longer
// than the item is cut to the capacity). Returns the bytes used.
std::size_t append_value_key(const ItemDef& item, std::span<const std::uint8_t> given, Bytes& out);

// The sort key of a member in a sorted set, from its record area.
Bytes record_key(SetId s, std::span<const std::uint8_t> area);
// The sort key of a search, from the caller's key bytes.
Bytes search_key(SetId s, std::span<const std::uint8_t> given);

// A record area as the manager keeps it: texts cut to their capacity and the
// bytes after a text's length zeroed. area must have the record's size.
void normalise_area(TypeId t, std::span<std::uint8_t> area);

// Writes a caller's value into the item of a record's area. False when the
// value is too short to hold the item (a text needs its length byte and its
// characters).
bool put_item(const ItemDef& item, std::span<const std::uint8_t> value,
              std::span<std::uint8_t> area);

// Copies the item into the caller's area, at most area.size() bytes; a text
// that does not fit has its length cut to what was copied.
void get_item(const ItemDef& item, std::span<const std::uint8_t> record,
              std::span<std::uint8_t> area);

} // namespace plat::dbm
