// The 32-byte set of 0..255 shared by KEYSET (KB001) and STATUSSET (CO000):
// element e is bit 7 - (e mod 8) of byte e div 8, in memory as in request blocks.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

struct BYTESET {
    std::array<std::uint8_t, 32> bits{};

    BYTESET() = default;
    BYTESET(std::initializer_list<int> elems) {
        for (int e : elems)
            insert(e);
    }
    // Elements lo..hi inclusive.
    static BYTESET range(int lo, int hi) {
        BYTESET s;
        for (int e = lo; e <= hi; ++e)
            s.insert(e);
        return s;
    }

    bool contains(int e) const {
        if (e < 0 || e > 255) return false;
        return (bits[e / 8] & (0x80 >> (e % 8))) != 0;
    }
    void insert(int e) {
        if (e >= 0 && e <= 255) bits[e / 8] |= static_cast<std::uint8_t>(0x80 >> (e % 8));
    }
    void erase(int e) {
        if (e >= 0 && e <= 255) bits[e / 8] &= static_cast<std::uint8_t>(~(0x80 >> (e % 8)));
    }
    BYTESET& operator+=(const BYTESET& o) {
        for (int i = 0; i < 32; ++i)
            bits[i] |= o.bits[i];
        return *this;
    }
    friend BYTESET operator+(BYTESET a, const BYTESET& b) { return a += b; }
    friend bool operator==(const BYTESET&, const BYTESET&) = default;
};
