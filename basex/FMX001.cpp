// FMX001: numbers and characters written at a place, and the integer input routines.
// A number is formatted in its width and then stripped of the padding, so only its
// digits and sign reach the screen.
#include "basex/FMX001.h"

#include "basex/DSX000.h"
#include "basex/KBX001.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <type_traits>

namespace {

constexpr std::int16_t kMsgNotNumber = 31;

template <typename T>
KEYCODE input_number(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                     std::int16_t& position, T& value, bool& empty) {
    std::string text = std::to_string(value);
    for (;;) {
        const KEYCODE key = FMX_INPUTDIGITS(row, column, ends, width, position, text, empty);
        if (key == KBX_ESC || empty) return key;
        T v{};
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The signed 16-bit type keeps -32768 out, as its editor does.
        if (ec == std::errc() && p == text.data() + text.size() &&
            !(std::is_same_v<T, std::int16_t> && v == -32768)) {
            value = v;
            return key;
        }
        FMX_ERROR(kMsgNotNumber);
    }
}

} // namespace

void FMX_WRITECHAR(std::int16_t row, std::int16_t column, std::uint8_t attribute, char character) {
    DSX_WRITE(row, column, attribute, std::string(1, character));
}

void FMX_WRITEINT(std::int16_t row, std::int16_t column, std::int16_t, std::uint8_t attribute,
                  std::int16_t value) {
    DSX_WRITE(row, column, attribute, std::to_string(value));
}

void FMX_WRITEWORD(std::int16_t row, std::int16_t column, std::int16_t, std::uint8_t attribute,
                   std::uint16_t value) {
    DSX_WRITE(row, column, attribute, std::to_string(value));
}

void FMX_WRITELONG(std::int16_t row, std::int16_t column, std::int16_t, std::uint8_t attribute,
                   std::int32_t value) {
    DSX_WRITE(row, column, attribute, std::to_string(value));
}

void FMX_WRITEREAL(std::int16_t row, std::int16_t column, std::int16_t, std::int16_t decimals,
                   std::uint8_t attribute, float value) {
    char buf[64];
    if (decimals >= 0)
        std::snprintf(buf, sizeof buf, "%.*f", decimals > 30 ? 30 : decimals,
                      static_cast<double>(value));
    else
        std::snprintf(buf, sizeof buf, "%.10E", static_cast<double>(value));
    DSX_WRITE(row, column, attribute, buf);
}

KEYCODE FMX_INPUTINT(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                     std::int16_t& position, std::int16_t& value, bool& empty) {
    return input_number(row, column, ends, width, position, value, empty);
}

KEYCODE FMX_INPUTWORD(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::uint16_t& value, bool& empty) {
    return input_number(row, column, ends, width, position, value, empty);
}

KEYCODE FMX_INPUTLONG(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::int32_t& value, bool& empty) {
    return input_number(row, column, ends, width, position, value, empty);
}
