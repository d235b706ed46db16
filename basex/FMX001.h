// FMX001: writing characters and numbers at a place on the screen (only the digits and
// sign, without padding), and the three integer input routines on the frame's fields.
#pragma once

#include <cstdint>
#include <string>

#include "basex/FMX000.h"

void FMX_WRITECHAR(std::int16_t row, std::int16_t column, std::uint8_t attribute, char character);
// Note the order: width and attribute come before the value.
void FMX_WRITEINT(std::int16_t row, std::int16_t column, std::int16_t width, std::uint8_t attribute,
                  std::int16_t value);
void FMX_WRITEWORD(std::int16_t row, std::int16_t column, std::int16_t width,
                   std::uint8_t attribute, std::uint16_t value);
void FMX_WRITELONG(std::int16_t row, std::int16_t column, std::int16_t width,
                   std::uint8_t attribute, std::int32_t value);
void FMX_WRITEREAL(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t decimals,
                   std::uint8_t attribute, float value);

// The value shown as digits and edited (digits only) until Esc, an empty field (value
// unchanged) or a number of the type (else message 31 and edit again).
KEYCODE FMX_INPUTINT(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                     std::int16_t& position, std::int16_t& value, bool& empty);
KEYCODE FMX_INPUTWORD(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::uint16_t& value, bool& empty);
KEYCODE FMX_INPUTLONG(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::int32_t& value, bool& empty);
