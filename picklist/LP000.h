// LP000: the classic printer layer (picklist/): printer definition and printer
// codes, report frame, attribute changes, lines and pages, the cancel poll and
// the fault dialogue that retries or sends the rest of the report to the screen.
// The core (LPCORE) is shared with the second generation's twin, which brings
// its own screen side (LPSCREEN).
#pragma once

#include <cstdint>
#include <string_view>

#include "picklist/LPCORE.h"

// ---- The classic layer ------------------------------------------------------

extern LPSTATE LP_STATE;

void LP_SETUP();
void LP_STARTREPORT();
void LP_ENDREPORT();
void LP_SENDEXIT();
bool LP_CANCELLED();
void LP_CANCELBANNER();

void LP_PRINT(std::string_view text);
// alignment 0 left, 1 right, 2 centred, 3 nothing printed.
void LP_PRINTFIELD(std::string_view text, std::int16_t width, std::int16_t alignment);
void LP_PRINTINT(std::int16_t value, std::int16_t width);
void LP_PRINTCHAR(char ch);
void LP_REPEATCHAR(char ch, std::int32_t count);
void LP_TOCOLUMN(std::int16_t column);
void LP_SETATTRS(ATTRSET attrs);
void LP_PRINTAT(std::int16_t column, std::string_view text, ATTRSET attrs);
void LP_PRINTINTAT(std::int16_t column, std::int16_t value, std::int16_t width, ATTRSET attrs);
void LP_PRINTCHARAT(std::int16_t column, char ch, ATTRSET attrs);

void LP_NEWLINE();
void LP_NEWLINES(std::int32_t count);
void LP_TOLINE(std::int16_t line);
void LP_NEWPAGE();
bool LP_NEEDLINES(std::int16_t count);

void LP_OUTTEXT(std::string_view text);
void LP_SENDCODES(std::string_view codes);
void LP_PRINTERFAULT();
