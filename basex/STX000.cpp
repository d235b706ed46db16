// STX000: word bounds and trimming over the four separators.
#include "basex/STX000.h"

bool STX_ISSEPARATOR(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The start is taken by value, so a caller may pass one variable as both from and position, as
// COX_WORDVIEW does.
void STX_WORDSTART(std::string_view text, std::int16_t from, std::int16_t& position) {
    const auto len = static_cast<std::int16_t>(text.size());
    for (std::int16_t i = from < 1 ? 1 : from; i <= len; ++i)
        if (!STX_ISSEPARATOR(text[static_cast<std::size_t>(i - 1)])) {
            position = i;
            return;
        }
    position = 0;
}

void STX_WORDEND(std::string_view text, std::int16_t from, std::int16_t& position) {
    const auto len = static_cast<std::int16_t>(text.size());
    for (std::int16_t i = from < 1 ? 1 : from; i <= len; ++i)
        if (STX_ISSEPARATOR(text[static_cast<std::size_t>(i - 1)])) {
            position = i;
            return;
        }
    // One past the end, so that end minus start is the word's length: "ab" from 1 gives 3, and 3 -
    // 1 = 2.
    position = static_cast<std::int16_t>(len + 1);
}

// The result is a view into the caller's characters, valid only as long as they are. A text of
// separators alone comes back empty in modes 0 to 2.
std::string_view STX_TRIMMED(std::string_view text, std::uint8_t mode) {
    if (mode == 0 || mode == 2)
        while (!text.empty() && STX_ISSEPARATOR(text.front()))
            text.remove_prefix(1);
    if (mode == 1 || mode == 2)
        while (!text.empty() && STX_ISSEPARATOR(text.back()))
            text.remove_suffix(1);
    return text;
}
