// Little-endian byte access for the fixed layouts of records, blocks and files.
#pragma once

#include <cstdint>
#include <span>

namespace plat::rtl {

// Reads and writes 16-bit and 32-bit values low byte first, the 32-bit forms built from two 16-bit
// halves. Indexes are not checked, so the caller must provide two or four bytes from at onward.
inline std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline void put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    // Bytes 78 56 34 12 give 5678h and 1234h, joined to 12345678h.
    return get16(b, at) | (static_cast<std::uint32_t>(get16(b, at + 2)) << 16);
}
inline void put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace plat::rtl
