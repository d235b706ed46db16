// LPX000: the second generation's printer layer, on the shared core (LPCORE)
// with the second-generation screen and keyboard: colour slots for the screen
// fall-back, the printer code as an argument, no move to a given line.
#pragma once

#include <cstdint>
#include <string_view>

#include "picklist/LPCORE.h"

extern LPSTATE LPX_STATE;

// Reads CODE.PTR in the current directory and the PARAMS.DAT it names; without
// the definition, or when its PARAMS.DAT is missing, the built-in values.
void LPX_SETUP(std::string_view code);
void LPX_STARTREPORT();
void LPX_ENDREPORT();
void LPX_SENDEXIT();
bool LPX_CANCELLED();
void LPX_CANCELBANNER();

void LPX_PRINT(std::string_view text);
// alignment 0 left, 1 right, 2 centred, 3 nothing printed.
void LPX_PRINTFIELD(std::string_view text, std::int16_t width, std::int16_t alignment);
void LPX_PRINTINT(std::int16_t value, std::int16_t width);
void LPX_PRINTCHAR(char ch);
void LPX_REPEATCHAR(char ch, std::int32_t count);
void LPX_TOCOLUMN(std::int16_t column);
void LPX_SETATTRS(ATTRSET attrs);
void LPX_PRINTAT(std::int16_t column, std::string_view text, ATTRSET attrs);
void LPX_PRINTINTAT(std::int16_t column, std::int16_t value, std::int16_t width, ATTRSET attrs);
void LPX_PRINTCHARAT(std::int16_t column, char ch, ATTRSET attrs);

void LPX_NEWLINE();
void LPX_NEWLINES(std::int32_t count);
void LPX_NEWPAGE();
bool LPX_NEEDLINES(std::int16_t count);

void LPX_OUTTEXT(std::string_view text);
void LPX_SENDCODES(std::string_view codes);
void LPX_PRINTERFAULT();
// The attribute byte of a colour slot.
std::uint8_t LPX_SLOTCOLOUR(std::int16_t slot);
