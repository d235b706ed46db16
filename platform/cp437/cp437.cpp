// Code page 437 table and the UTF-8 conversions built on it (platform/cp437).
#include "platform/cp437/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace plat::cp437 {

namespace {

// Bytes 00h-1Fh and 7Fh-FFh; 20h-7Eh are ASCII.
constexpr std::array<char32_t, 32> low_glyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte minus 80h, so the position is the meaning: the third entry, U+00E9, belongs
// to byte 82h. The comment on each row gives the byte of its first entry.
constexpr std::array<char32_t, 128> high_glyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Characters often written for a CP437 glyph that looks the same.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 4> look_alikes = {{
    {0x03B2, 0xE1}, // Greek beta for sharp s
    {0x03BC, 0xE6}, // Greek mu for micro sign
    {0x2126, 0xEA}, // ohm sign for Omega
    {0x2211, 0xE4}, // n-ary summation for Sigma
}};

using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 256 + look_alikes.size()>;

// Derives the character-to-byte table from to_unicode, so the two directions cannot drift apart
// when a glyph is changed.
ReverseTable build_reverse() {
    ReverseTable t{};
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b)
        t[b] = {to_unicode(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(b)};
    // The look-alikes work in one direction only: U+03B2 becomes E1h, but E1h turns back into
    // U+00DF.
    std::copy(look_alikes.begin(), look_alikes.end(), t.begin() + 256);
    // from_unicode does a binary search, which needs this order: by character, then by byte.
    std::sort(t.begin(), t.end());
    return t;
}

// Decodes one UTF-8 sequence at s[i]; returns false when malformed.
bool next_utf8(std::string_view s, std::size_t& i, char32_t& c) {
    // The cast keeps bytes from 80h up from turning negative where char is signed, which would
    // break the mask tests below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    int extra;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        // For each length, c starts with the payload bits of the lead byte, and min is the
        // smallest character that needs that length. C3 A9 starts with 3, and the next byte makes
        // it 3 * 64 + 29h = E9h.
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // i + extra is the index of the last byte of the sequence, so it must lie inside the string
    // before the loop reads it.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char bk = byte(i + k);
        if ((bk & 0xC0) != 0x80) return false;
        c = (c << 6) | (bk & 0x3F);
    }
    // Refuses characters written longer than needed (C0 80 decodes to 0, below 80h), values past
    // the end of Unicode, and surrogates. On every failure i stays at the lead byte.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

} // namespace

// 7Fh needs its own line because it falls between the two tables, which cover 00h to 1Fh and 80h
// to FFh.
char32_t to_unicode(std::uint8_t b) {
    if (b < 0x20) return low_glyphs[b];
    if (b < 0x7F) return b;
    if (b == 0x7F) return 0x2302;
    return high_glyphs[b - 0x80];
}

char32_t display(std::uint8_t b) {
    return b == 0 ? U' ' : to_unicode(b);
}

// Control characters have no byte, because those byte values stand for picture glyphs: tab, line
// feed and U+007F all give -1. U+0000 is the exception and gives 0.
int from_unicode(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    // Built once, on the first call that gets past the ASCII range.
    static const ReverseTable reverse = build_reverse();
    // Pairs compare by character first, so searching with byte 0 lands on the first entry for c if
    // there is one.
    auto it =
        std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, std::uint8_t>{c, 0});
    if (it == reverse.end() || it->first != c) return -1;
    return it->second;
}

// Picks the length by size and spreads the bits, six to each following byte: U+2592 becomes E2 96
// 92. The value is not checked, so c must be a valid Unicode character.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string to_utf8(std::string_view cp437_bytes) {
    std::string out;
    // Only a starting size, since a byte from the upper half of the code page becomes two or three
    // bytes.
    out.reserve(cp437_bytes.size());
    for (char ch : cp437_bytes)
        append_utf8(out, to_unicode(static_cast<std::uint8_t>(ch)));
    return out;
}

std::string display_utf8(std::string_view cp437_bytes) {
    std::string out;
    out.reserve(cp437_bytes.size());
    for (char ch : cp437_bytes)
        append_utf8(out, display(static_cast<std::uint8_t>(ch)));
    return out;
}

// The output is cleared first, so utf8 must not be a view of the same string.
bool from_utf8(std::string_view utf8, std::string& cp437_out) {
    cp437_out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        // A successful decode moves i past the sequence, which is what brings the loop to its end.
        if (!next_utf8(utf8, i, c)) return false;
        int b = from_unicode(c);
        if (b < 0) return false;
        cp437_out.push_back(static_cast<char>(b));
    }
    return true;
}

} // namespace plat::cp437
