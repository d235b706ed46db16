// GLX000: the file-name character classes and position helpers.
#include "basex/GLX000.h"

#include <algorithm>

const KEYSET& GLX_FILECHARS() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and the class does not depend on KBX_FILLCLASSES.
    static const KEYSET chars = [] {
        KEYSET s = KEYSET::range('A', 'Z') + KEYSET::range('a', 'z') + KEYSET::range('0', '9');
        for (char c : std::string_view("!#$%&'()-^_~@"))
            s.insert(static_cast<unsigned char>(c));
        return s;
    }();
    return chars;
}

const KEYSET& GLX_DIRCHARS() {
    static const KEYSET chars = GLX_FILECHARS() + KEYSET{'.', '\\'};
    return chars;
}

const KEYSET& GLX_NAMECHARS() {
    static const KEYSET chars = GLX_FILECHARS() + KEYSET{'*', '?'};
    return chars;
}

int GLX_POSFROM(std::string_view text, char c, int from) {
    const int n = static_cast<int>(text.size());
    // A start below 1 counts as 1. A start past the end skips the loop, so "ab" searched from 5
    // gives 3, which is less than the start.
    for (int i = std::max(from, 1); i <= n; ++i)
        if (text[static_cast<std::size_t>(i - 1)] == c) return i;
    return n + 1;
}

int GLX_LASTBACKSLASH(std::string_view text) {
    const std::size_t at = text.rfind('\\');
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool GLX_ALLIN(std::string_view text, int first, int last, const KEYSET& chars) {
    // Clamping keeps the index inside the text: "abc" from 0 to 9 tests positions 1 to 3.
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(text.size()));
    for (int i = first; i <= last; ++i)
        if (!chars.contains(static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)])))
            return false;
    return true;
}

std::string GLX_COPY(std::string_view text, int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(text.size()));
    // This must come before substr: for "abc" from 5 to 9, last becomes 3, and substr at offset 4
    // would throw.
    if (last < first) return {};
    return std::string(text.substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1)));
}
