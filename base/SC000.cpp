// SC000 (blank-scan part): SC_SCAN and its two modes over a text of any length.
#include "base/SC000.h"

namespace {
// Texts are at most 255 characters; positions stay 16-bit.
std::string_view cut(std::string_view line) {
    return line.substr(0, 255);
}
} // namespace

std::int16_t SC_NEXTBLANK(std::string_view line, std::int16_t start) {
    line = cut(line);
    const auto len = static_cast<std::int16_t>(line.size());
    for (std::int16_t p = start < 1 ? std::int16_t{1} : start; p <= len; ++p)
        if (line[p - 1] == ' ') return p;
    return static_cast<std::int16_t>(len + 1);
}

std::int16_t SC_NEXTNONBLANK(std::string_view line, std::int16_t start) {
    line = cut(line);
    const auto len = static_cast<std::int16_t>(line.size());
    for (std::int16_t p = start < 1 ? std::int16_t{1} : start; p <= len; ++p)
        if (line[p - 1] != ' ') return p;
    return 0;
}

void SC_SCAN(char mode, std::string_view line, std::int16_t start, std::int16_t& position) {
    position = mode == ' ' ? SC_NEXTBLANK(line, start) : SC_NEXTNONBLANK(line, start);
}
