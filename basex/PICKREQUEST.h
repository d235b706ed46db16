// The pick-list request block (PICKREQUEST, 786 bytes), its window record
// (WINDOWRECORD, 4008 bytes) and the command tail that names the block: the one
// layout that GI000 and DW000 write and the list programs KAV and KAR read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "platform/rtl/bytes.h"

namespace pick {

// PICKREQUEST offsets.
inline constexpr std::size_t REQ_SIZE = 786;
inline constexpr std::size_t REQ_WINDOW = 0;     // far address: offset word, segment word
inline constexpr std::size_t REQ_WINDOWFLAG = 4; // 1: rectangle stored, or window closed
inline constexpr std::size_t REQ_PRESETFLAG = 5;
inline constexpr std::size_t REQ_BOTTOM = 6, REQ_LEFT = 8, REQ_TOP = 10, REQ_RIGHT = 12;
inline constexpr std::size_t REQ_ATTR1 = 14, REQ_ATTR2 = 15, REQ_ATTR3 = 16;
inline constexpr std::size_t REQ_MODE = 17;
inline constexpr std::size_t REQ_SOURCE = 18; // text of capacity 40
inline constexpr std::size_t REQ_COLCOUNT = 60;
inline constexpr std::size_t REQ_COLUMNS = 62;
inline constexpr std::size_t REQ_KEYCOUNT = 362;
inline constexpr std::size_t REQ_KEYS = 364;
inline constexpr std::size_t REQ_ENDKEYS = 580; // KEYSET, 32 bytes
inline constexpr std::size_t REQ_SPARE = 612;   // 4 bytes the caller does not use
inline constexpr std::size_t REQ_VALUES = 616;  // PICKVALUES, 168 bytes
inline constexpr std::size_t REQ_KEY = 784;

inline constexpr std::size_t TEXT_CAP = 40; // source, paths, key values, values
inline constexpr std::size_t MAX_COLUMNS = 6, COL_SIZE = 50;
inline constexpr std::size_t COL_PATH = 0, COL_LINE = 42, COL_COLUMN = 44, COL_WIDTH = 46,
                             COL_FLAG = 48;
inline constexpr std::size_t MAX_KEYS = 4, KEY_SIZE = 54;
inline constexpr std::size_t KEY_NAME = 0, KEY_NAMECAP = 8, KEY_VALUE = 10, KEY_FLAG = 52;
inline constexpr std::size_t VALUE_COUNT = 4, VALUE_SIZE = 42;
inline constexpr std::size_t VALUES_SIZE = VALUE_COUNT * VALUE_SIZE; // 168
inline constexpr std::size_t KEYSET_SIZE = 32;

inline constexpr std::size_t col_at(std::size_t n) {
    return REQ_COLUMNS + COL_SIZE * n;
} // 0-based
inline constexpr std::size_t key_at(std::size_t n) {
    return REQ_KEYS + KEY_SIZE * n;
}
inline constexpr std::size_t value_at(std::size_t n) {
    return REQ_VALUES + VALUE_SIZE * n;
}

// WINDOWRECORD offsets: the rectangle (bottom -1 = not open), then 25 x 80 cells
// of character and attribute.
inline constexpr std::size_t WIN_SIZE = 4008;
inline constexpr std::size_t WIN_BOTTOM = 0, WIN_LEFT = 2, WIN_TOP = 4, WIN_RIGHT = 6;
inline constexpr std::size_t WIN_CELLS = 8;
inline constexpr int SCREEN_ROWS = 25, SCREEN_COLS = 80;
inline constexpr std::size_t cell_at(int row, int col) {
    return WIN_CELLS + static_cast<std::size_t>(row * SCREEN_COLS + col) * 2;
}

using Bytes = std::span<std::uint8_t>;
using CBytes = std::span<const std::uint8_t>;

inline std::int16_t get_int(CBytes b, std::size_t at) {
    return static_cast<std::int16_t>(plat::rtl::get16(b, at));
}
inline void put_int(Bytes b, std::size_t at, std::int16_t v) {
    plat::rtl::put16(b, at, static_cast<std::uint16_t>(v));
}
// A length-prefixed text of capacity cap at at; a length byte above cap reads as cap.
inline std::string get_text(CBytes b, std::size_t at, std::size_t cap) {
    std::size_t n = b[at] > cap ? cap : b[at];
    return std::string(reinterpret_cast<const char*>(b.data() + at + 1), n);
}
// Writes the length byte and the characters, cut to cap; the bytes after stay.
inline void put_text(Bytes b, std::size_t at, std::size_t cap, std::string_view s) {
    std::size_t n = s.size() > cap ? cap : s.size();
    b[at] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i)
        b[at + 1 + i] = static_cast<std::uint8_t>(s[i]);
}

inline plat::machine::FarPtr get_far(CBytes b, std::size_t at) {
    return plat::machine::FarPtr::make(plat::rtl::get16(b, at + 2), plat::rtl::get16(b, at));
}
inline void put_far(Bytes b, std::size_t at, plat::machine::FarPtr p) {
    plat::rtl::put16(b, at, p.off);
    plat::rtl::put16(b, at + 2, p.seg);
}

// The request block or window record at a far address as bytes.
inline Bytes request_bytes(plat::machine::FarPtr p) {
    return {plat::machine::at(p), REQ_SIZE};
}
inline Bytes window_bytes(plat::machine::FarPtr p) {
    return {plat::machine::at(p), WIN_SIZE};
}

// PICKCOMMANDTAIL: segment and offset, unsigned decimal, right-aligned in 8
// characters each, one blank between (17 characters).
inline constexpr std::size_t TAIL_SIZE = 17;
inline std::string make_tail(plat::machine::FarPtr p) {
    char t[TAIL_SIZE + 1];
    std::snprintf(t, sizeof t, "%8u %8u", static_cast<unsigned>(p.seg),
                  static_cast<unsigned>(p.off));
    return t;
}
// Reads the two numbers from the start of a tail (blanks before each); what
// follows them is ignored. False when either is missing or above 65535.
inline bool parse_tail(std::string_view tail, plat::machine::FarPtr& p) {
    std::size_t i = 0;
    unsigned v[2] = {0, 0};
    for (unsigned& n : v) {
        while (i < tail.size() && tail[i] == ' ')
            ++i;
        std::size_t digits = 0;
        while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9') {
            n = n * 10 + static_cast<unsigned>(tail[i++] - '0');
            if (n > 0xFFFF) return false;
            ++digits;
        }
        if (digits == 0) return false;
    }
    p = plat::machine::FarPtr::make(static_cast<std::uint16_t>(v[0]),
                                    static_cast<std::uint16_t>(v[1]));
    return true;
}

} // namespace pick
