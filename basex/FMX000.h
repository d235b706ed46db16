// FMX000: the forms frame of the second-generation programs: start-up, shutdown and
// the fatal banner; field tables, typed field input, the Y/N questions, numbered
// messages on row 22, help, and the frame's writers in the colours of its cache.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "basex/KBX001.h"

// ---- Frame: start-up, shutdown, fatal errors --------------------------------------

// Error number of a fatal error = code + this.
inline constexpr int FMX_NUMBERBASE = 5000;

// The five attributes the frame draws with, copied from the colour table at start-up.
struct FMXCOLOURS {
    std::uint8_t input = 0;     // slot 3: input fields
    std::uint8_t normal = 0;    // slot 10: normal text and clearing
    std::uint8_t slot4 = 0;     // slot 4
    std::uint8_t highlight = 0; // slot 5: highlighted values
    std::uint8_t prompt = 0;    // slot 6: prompts
};
extern FMXCOLOURS FMX_COLOURS;

// Unit initialisation (MSX_INIT). Every second-generation program calls it first.
void FMX_INIT();
// Once, with word 1 of the parameter line (the home directory), before any output:
// character classes, upper case off, Ctrl-Break off, video mode, the S1/S2 colours of
// home + "\PARAMS.DAT" (missing: fatal 16), the colour cache, MSFILE.KV (missing: the
// error exit 5000 without the banner).
void FMX_STARTUP(std::string_view home);
// Closes the message file.
void FMX_SHUTDOWN();
// Applies one PARAMS.DAT line: "S1" sets slots 0-8, "S2" slots 9-17, from the first
// non-separator at or after column 3, a number every 4 columns; a number the line
// does not hold in full leaves its slot as it was. Other lines do nothing.
void FMX_COLOURLINE(std::string_view line);
// The banner on the DOS standard output, a wait for Enter (other keys beep), then the
// run-time error exit "KORVELDIN error" with code + 5000 and the database code.
[[noreturn]] void FMX_FATAL(std::int16_t code, std::int16_t dbcode, std::string_view description);

// ---- Field tables -----------------------------------------------------------------

struct FIELDENTRY {
    std::int16_t row = 0, column = 0, length = 0, required = 0;
};
inline constexpr int FMX_MAXFIELDS = 30;
using FIELDTABLE = std::array<FIELDENTRY, FMX_MAXFIELDS>;
using FIELDFLAGS = std::array<bool, FMX_MAXFIELDS>;

// Entries 1 to count (kept to 1..30) from four lists of two-digit numbers, entry i at
// characters 3i-2 and 3i-1 ("03,05"); a number a list does not hold in full is 0.
void FMX_FIELDTABLE(std::string_view rows, std::string_view columns, std::string_view lengths,
                    std::string_view flags, FIELDTABLE& table, std::int16_t count);
// Entry i (1..30; another i gives zeros); required: its flag is above 0.
void FMX_GETFIELD(const FIELDTABLE& table, std::int16_t i, std::int16_t& row, std::int16_t& column,
                  std::int16_t& length, bool& required);
// The first required entry 1..count not filled: message 33 and its number; else 99.
std::int16_t FMX_CHECKREQUIRED(const FIELDTABLE& table, const FIELDFLAGS& filled,
                               std::int16_t count);

// ---- Field input (texts are edited with EDX_EDITLINE in the input colour) ---------

// empty: the text is empty afterwards.
KEYCODE FMX_INPUT(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                  KEYSET valid, std::int16_t& position, std::string& text, bool& empty);
// Characters 32 to 126.
KEYCODE FMX_INPUTTEXT(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::string& text, bool& empty);
// "0" to "9".
KEYCODE FMX_INPUTDIGITS(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                        std::int16_t& position, std::string& text, bool& empty);
// A dictionary name, 30 wide, upper case: blanks and underscores inside become one "_";
// a name without a letter that holds "_" or is longer than 5 is refused with message 30
// (not when the key is Up, 192). Esc returns at once.
KEYCODE FMX_INPUTNAME(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t& position,
                      std::string& text, bool& empty);
// "." and digits; until Esc, an empty field or a real (else message 31) within
// minimum..maximum (else message 32).
KEYCODE FMX_INPUTREAL(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::string& text, float minimum, float maximum,
                      float& value, bool& empty);
// A one-cell field, upper case, Insert off meanwhile; empty: the character is a blank.
KEYCODE FMX_INPUTCHAR(std::int16_t row, std::int16_t column, KEYSET ends, KEYSET valid,
                      char& character, bool& empty);
// Message 20 and a name at row 20, column 18 (ends Enter and Esc); row 20 cleared.
KEYCODE FMX_ASKNAME(std::string& name);

// ---- Questions on row 22 ----------------------------------------------------------

// The prompt in slot 6 and a Y/N answer one cell after it: Enter alone beeps and asks
// again, Esc gives false. Row 22 is cleared at the end.
bool FMX_ASKYESNO(std::string_view prompt);
// "Delete " + name (slot 5) + ", are you sure? (Y/N) ", answered as FMX_ASKYESNO.
bool FMX_CONFIRMDELETE(std::string_view name);

// ---- Messages and help ------------------------------------------------------------

void FMX_MESSAGE(std::int16_t n);
// Keyboard emptied, message n, bell, any key, row 22 cleared.
void FMX_ERROR(std::int16_t n);
// The same for a program's own text, written at row 22, column 0 in colour slot 0.
void FMX_TELL(std::string_view text);
// Screen saved, message n + 1, waits for Esc (other keys beep), screen restored.
void FMX_HELP(std::int16_t n);

// ---- Writers ----------------------------------------------------------------------

void FMX_WRITE(std::int16_t row, std::int16_t column, std::uint8_t attribute,
               std::string_view text);
// width blanks in the input colour / in the normal colour.
void FMX_CLEARFIELD(std::int16_t row, std::int16_t column, std::int16_t width);
void FMX_ERASEFIELD(std::int16_t row, std::int16_t column, std::int16_t width);
void FMX_CLEARLINE(std::int16_t row);
void FMX_CLS();
// Note the order: bottom row first.
void FMX_CLEARAREA(std::int16_t bottom, std::int16_t left, std::int16_t top, std::int16_t right);
void FMX_SETUPPERCASE(bool on);
void FMX_BEEP();
