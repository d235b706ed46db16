// Item values and comparable keys of the database manager stand-in.
#include "platform/dbm/dbm_keys.h"

#include <algorithm>
#include <cstring>

namespace plat::dbm {

namespace {

// Cuts or space-pads to exactly cap bytes, so later key parts keep a fixed position. With cap 5,
// "AB" becomes "AB" plus three spaces, the same key as "AB" stored with trailing spaces.
void append_text(std::size_t cap, const std::uint8_t* chars, std::size_t len, Bytes& out) {
    len = std::min(len, cap);
    out.insert(out.end(), chars, chars + len);
    out.insert(out.end(), cap - len, static_cast<std::uint8_t>(' '));
}

void append_int(std::uint16_t v, Bytes& out) {
    // Flipping the sign bit and writing the high byte first makes plain byte comparison follow
    // signed order: -1 gives 7F FF, 0 gives 80 00, 1 gives 80 01.
    v ^= 0x8000;
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

} // namespace

void append_item_key(const ItemDef& item, std::span<const std::uint8_t> area, Bytes& out) {
    for (std::uint16_t e = 0; e < item.count; ++e) {
        const std::uint8_t* p = area.data() + item.offset + e * item.stride;
        switch (item.kind) {
        // p[0] is the length and the characters follow it; bytes past that length never reach the
        // key.
        case ItemKind::Text: append_text(item.width, p + 1, p[0], out); break;
        case ItemKind::Int16:
            append_int(static_cast<std::uint16_t>(p[0] | (p[1] << 8)), out);
            break;
        case ItemKind::Chars: out.insert(out.end(), p, p + item.width); break;
        }
    }
}

// Returns the bytes consumed from given, not the bytes appended: the key part is full width even
// when given is short or empty.
std::size_t append_value_key(const ItemDef& item, std::span<const std::uint8_t> given, Bytes& out) {
    switch (item.kind) {
    case ItemKind::Text: {
        if (given.empty()) {
            static constexpr std::uint8_t kNone = 0; // no characters, never a null pointer
            append_text(item.width, &kNone, 0, out);
            return 0;
        }
        // A length byte that claims more than was given is cut to what is there: 5,'A','B' yields
        // two characters.
        std::size_t len = std::min<std::size_t>(given[0], given.size() - 1);
        append_text(item.width, given.data() + 1, len, out);
        // Text takes up its whole field, whatever its length byte says: width 8 consumes 9 bytes
        // if that many remain.
        return std::min<std::size_t>(given.size(), item.width + 1u);
    }
    case ItemKind::Int16: {
        std::uint16_t v = 0;
        if (given.size() >= 1) v = given[0];
        if (given.size() >= 2) v = static_cast<std::uint16_t>(v | (given[1] << 8));
        append_int(v, out);
        return std::min<std::size_t>(given.size(), 2);
    }
    case ItemKind::Chars: {
        std::size_t n = std::min<std::size_t>(given.size(), item.width);
        out.insert(out.end(), given.begin(), given.begin() + static_cast<std::ptrdiff_t>(n));
        // Chars are padded with zeros, unlike text, which gets spaces.
        out.insert(out.end(), item.width - n, 0);
        return n;
    }
    }
    return 0;
}

Bytes record_key(SetId s, std::span<const std::uint8_t> area) {
    Bytes k;
    for (const KeyPart& part : set_def(s).key) {
        if (part.item.empty()) continue;
        append_item_key(*find_item(part.item)->item, area, k);
    }
    return k;
}

Bytes search_key(SetId s, std::span<const std::uint8_t> given) {
    Bytes k;
    std::size_t pos = 0;
    for (const KeyPart& part : set_def(s).key) {
        // pos can run past the end after a nameless part, and subspan must not be called with such
        // an offset.
        std::span<const std::uint8_t> rest =
            pos < given.size() ? given.subspan(pos) : std::span<const std::uint8_t>{};
        if (part.item.empty()) {
            // A nameless part adds nothing to the key, as in record_key, but still occupies one
            // byte of the caller's value.
            pos += 1;
            continue;
        }
        pos += append_value_key(*find_item(part.item)->item, rest, k);
    }
    return k;
}

void normalise_area(TypeId t, std::span<std::uint8_t> area) {
    for (const ItemDef& item : record_def(t).items) {
        if (item.kind != ItemKind::Text) continue;
        for (std::uint16_t e = 0; e < item.count; ++e) {
            std::uint8_t* p = area.data() + item.offset + e * item.stride;
            // The clamp must precede the memset, whose size would otherwise go negative and wrap
            // to a huge count.
            if (p[0] > item.width) p[0] = static_cast<std::uint8_t>(item.width);
            std::memset(p + 1 + p[0], 0, item.width - p[0]);
        }
    }
}

// On false the area is left untouched. Repeated items are copied raw as one block, length bytes
// included.
bool put_item(const ItemDef& item, std::span<const std::uint8_t> value,
              std::span<std::uint8_t> area) {
    std::uint8_t* p = area.data() + item.offset;
    if (item.count != 1) {
        if (value.size() < item.span()) return false;
        std::memcpy(p, value.data(), item.span());
        return true;
    }
    switch (item.kind) {
    case ItemKind::Text: {
        // The empty test comes first because size() - 1 would wrap on an empty value. Text longer
        // than the item is truncated below, not refused.
        if (value.empty() || value[0] > value.size() - 1) return false;
        std::size_t len = std::min<std::size_t>(value[0], item.width);
        p[0] = static_cast<std::uint8_t>(len);
        std::memcpy(p + 1, value.data() + 1, len);
        std::memset(p + 1 + len, 0, item.width - len);
        return true;
    }
    case ItemKind::Int16:
    case ItemKind::Chars:
        if (value.size() < item.size()) return false;
        std::memcpy(p, value.data(), item.size());
        return true;
    }
    return false;
}

void get_item(const ItemDef& item, std::span<const std::uint8_t> record,
              std::span<std::uint8_t> area) {
    std::size_t n = std::min<std::size_t>(area.size(), item.span());
    std::memcpy(area.data(), record.data() + item.offset, n);
    // When a short area cuts a text, its length byte is lowered to the characters that fit: with n
    // = 4, a length of 9 becomes 3.
    if (item.kind == ItemKind::Text && item.count == 1 && n > 0 && n < item.size() &&
        area[0] > n - 1)
        area[0] = static_cast<std::uint8_t>(n - 1);
}

} // namespace plat::dbm
