// Length-prefixed strings of fixed capacity, as the programs keep their texts:
// byte 0 is the length, bytes 1..N the characters (CP437). Longer texts are cut.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plat::rtl {

template <std::size_t N> struct PStr {
    static_assert(N >= 1 && N <= 255);
    std::array<std::uint8_t, N + 1> raw{};

    PStr() = default;
    PStr(std::string_view s) { assign(s); }

    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return raw[0]; }
    bool empty() const { return raw[0] == 0; }
    void clear() { raw[0] = 0; }

    void assign(std::string_view s) {
        std::size_t n = std::min(s.size(), N);
        std::copy_n(s.data(), n, raw.begin() + 1);
        raw[0] = static_cast<std::uint8_t>(n);
    }
    void append(std::string_view s) {
        std::size_t n = std::min(s.size(), N - size());
        std::copy_n(s.data(), n, raw.begin() + 1 + size());
        raw[0] = static_cast<std::uint8_t>(size() + n);
    }
    void push_back(char c) { append(std::string_view(&c, 1)); }
    void resize(std::size_t n, char fill = ' ') {
        n = std::min(n, N);
        for (std::size_t i = size(); i < n; ++i)
            raw[1 + i] = static_cast<std::uint8_t>(fill);
        raw[0] = static_cast<std::uint8_t>(n);
    }

    // Character i (0-based).
    char operator[](std::size_t i) const { return static_cast<char>(raw[1 + i]); }
    char& operator[](std::size_t i) { return reinterpret_cast<char&>(raw[1 + i]); }

    std::string_view view() const {
        return {reinterpret_cast<const char*>(raw.data() + 1), size()};
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    // The whole encoded form (length byte plus capacity), as items store it.
    std::span<std::uint8_t> bytes() { return raw; }
    std::span<const std::uint8_t> bytes() const { return raw; }

    // Reads an encoded form; a length byte above the capacity is cut to it.
    void load(std::span<const std::uint8_t> b) {
        raw.fill(0);
        if (b.empty()) return;
        std::size_t n = std::min<std::size_t>({b[0], N, b.size() - 1});
        std::copy_n(b.begin() + 1, n, raw.begin() + 1);
        raw[0] = static_cast<std::uint8_t>(n);
    }

    friend bool operator==(const PStr& a, const PStr& b) { return a.view() == b.view(); }
    friend bool operator==(const PStr& a, std::string_view b) { return a.view() == b; }
};

} // namespace plat::rtl
