// SC000 (name entry part, picklist/): the name dialogue on the message line that
// pages the list panel while a name is typed, the dictionary's name rules, and
// small text helpers. The blank-scan part of SC000 lives in base/.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rtl/pstr.h"

// The name dialogue (row 23, width 30). ok only for a valid, non-empty name
// taken with Enter; name then holds it with blanks as underscores. Context 1 or
// 3 also lets End leave an empty field. Name kind 0 allows braces.
void SC_ENTERNAME(std::uint8_t context, std::uint8_t kind, plat::rtl::PStr<31>& name, bool& ok);
// The name rules in their order; the first broken is shown, ok false. Kind 2
// (relation fields) may begin with a character other than a letter.
void SC_CHECKNAME(const plat::rtl::PStr<31>& name, std::uint8_t kind, bool& ok);
// Blanks to underscores, then the brace rules.
void SC_CHECKBRACES(plat::rtl::PStr<31>& name, bool& ok);

// The number of the first name rule broken (7, 9, 56, 18-23, 25, 82, 86), 0 for
// none; nothing is shown.
std::int16_t SC_NAMERULE(std::string_view name, std::uint8_t kind);
std::int16_t SC_BRACERULE(std::string_view name);

// Mode 0 leading blanks, 1 trailing, 2 both; blanks only become empty.
std::string_view SC_TRIMMED(std::string_view text, std::uint8_t mode);
template <std::size_t N> void SC_TRIM(plat::rtl::PStr<N>& text, std::uint8_t mode) {
    text.assign(std::string(SC_TRIMMED(text.view(), mode)));
}
template <std::size_t N> void SC_BLANKSTOUNDERSCORE(plat::rtl::PStr<N>& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ') text[i] = '_';
}
// Cuts before the first "{", and before the "_" in front of it.
template <std::size_t N> void SC_BASENAME(plat::rtl::PStr<N>& text) {
    const std::size_t p = text.view().find('{');
    if (p == std::string_view::npos) return;
    std::size_t cut = p;
    if (cut > 0 && text[cut - 1] == '_') --cut;
    text.resize(cut);
}
