// The dictionary schema as one table: record types with their items, sets with
// owner and member types, order, sort key and how a new record joins them.
// Part of the database manager stand-in (platform/dbm).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace plat::dbm {

enum class ItemKind : std::uint8_t {
    Text,  // length byte + capacity characters
    Int16, // 2 bytes little-endian, signed
    Chars, // fixed characters (raw bytes)
};

struct ItemDef {
    std::string_view name;
    ItemKind kind;
    std::uint16_t width;  // Text: capacity; Chars: characters; Int16: 2
    std::uint16_t offset; // in the record's data area
    std::uint16_t count;  // elements (1, or 30 for the RFE tables)
    std::uint16_t stride; // bytes from one element to the next
    bool reserved;        // no program reads it; the dump shows it only when not zero

    std::uint16_t size() const; // bytes of one element's encoding
    std::uint16_t span() const; // bytes of the whole item
};

struct RecordDef {
    std::string_view name;
    std::uint16_t size;
    std::span<const ItemDef> items;
    std::string_view table_count; // RFE: the item holding the number of table rows in use
};

enum class SetOrder : std::uint8_t { Positional, Sorted };

// One part of a sort key: an item of the member type, or a byte the key skips.
struct KeyPart {
    std::string_view item; // empty: a filler byte
};

struct SetDef {
    std::string_view name;
    bool system_owned;
    bool any_owner; // DESCRIPS, PDEXTENS: any record can own it
    std::span<const std::string_view> owners;
    bool any_member; // $SYSSET
    std::span<const std::string_view> members;
    SetOrder order;
    std::span<const KeyPart> key;
    bool unique;    // a second member with an equal key is refused
    bool automatic; // a new record of a member type joins it under the current owner
    bool multi;     // a member may belong to several owners' occurrences
};

using TypeId = std::uint8_t; // 1-based index into record_types()
using SetId = std::uint8_t;  // 1-based index into sets()

struct ItemRef {
    TypeId type;
    const ItemDef* item;
};

std::span<const RecordDef> record_types();
std::span<const SetDef> sets();

const RecordDef& record_def(TypeId t);
const SetDef& set_def(SetId s);

std::optional<TypeId> find_type(std::string_view name);
std::optional<SetId> find_set(std::string_view name);
std::optional<ItemRef> find_item(std::string_view name);
const ItemDef* find_item_in(TypeId t, std::string_view name);

bool can_own(SetId s, TypeId t);
bool can_be_member(SetId s, TypeId t);

// Sorted sets whose key uses the item (for the re-sort after a PUT).
bool key_uses(SetId s, const ItemDef* item);

// A fingerprint of the whole table, stored in every dictionary file: a file
// made with another schema is refused.
std::uint64_t schema_fingerprint();

} // namespace plat::dbm
