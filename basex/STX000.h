// STX000: separators (blank, TAB, LF, CR) of the second generation: word bounds
// in a text and trimming. Positions count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/pstr.h"

bool STX_ISSEPARATOR(char c);
// First position at or after from holding no separator; 0 when there is none.
void STX_WORDSTART(std::string_view text, std::int16_t from, std::int16_t& position);
// First position at or after from holding a separator; length + 1 when none.
void STX_WORDEND(std::string_view text, std::int16_t from, std::int16_t& position);
// The part of text that STX_TRIM keeps: mode 0 drops leading separators, 1
// trailing ones, 2 both (other modes keep everything).
std::string_view STX_TRIMMED(std::string_view text, std::uint8_t mode);
template <std::size_t N> void STX_TRIM(plat::rtl::PStr<N>& text, std::uint8_t mode) {
    text.assign(std::string(STX_TRIMMED(text.view(), mode)));
}
// Every blank becomes "_".
template <std::size_t N> void STX_BLANKSTOUNDERSCORES(plat::rtl::PStr<N>& text) {
    std::string t = text.str();
    for (char& c : t)
        if (c == ' ') c = '_';
    text.assign(t);
}
