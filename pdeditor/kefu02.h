// kefu02: the form engine. Loads one screen block of a form-definition file, runs it
// with the program's three callbacks and stores the values in the dictionary: screen 1
// as system defaults, every other screen as extension values of the current object.
#pragma once

#include <array>
#include <cstdint>

#include "basex/FMX000.h"
#include "pdeditor/kefu02_format.h"
#include "platform/rtl/files.h"

// The input fields of the screen loaded last, entries 1 to 30; a help form leaves it
// alone, and entries after the loaded count keep what they held.
struct FORMTABLE_T {
    std::array<FORMFIELD, fdf::kMaxFields> entries;
    FORMFIELD& operator[](std::int16_t i) { return entries[static_cast<std::size_t>(i - 1)]; }
    const FORMFIELD& operator[](std::int16_t i) const {
        return entries[static_cast<std::size_t>(i - 1)];
    }
};
extern FORMTABLE_T FORMTABLE;

// Characters an IDMS name (types 0, 11, 99) may not begin with; empty until the program
// sets it.
extern KEYSET NOLEADCHARS;

// The program's check of a field whose own check passed, with the key that leaves it;
// 0 accepts. It may change field, count and key; the engine moves on from what it left.
using FORMCHECK = std::int16_t (*)(std::int16_t& field, std::int16_t& count, KEYCODE& key,
                                   std::int16_t& screen, char& ctx);
// F2 (status -1 or 0; the callee sets 0 once its list is set up; key Enter: it put a value
// into the field), and once with status 1 at the end of every run.
using FORMPICK = void (*)(std::int16_t field, std::int16_t& listrow, char& ctx,
                          std::int16_t& screen, std::int16_t& status, KEYCODE& key);
// Shows the message of an error code (never called for 393).
using FORMMESSAGE = void (*)(std::int16_t& code);

// The engine's own messages.
inline constexpr std::int16_t FDF_INVALIDNAME = 393; // "B 144 Invalid IDMS name"
inline constexpr std::int16_t FDF_NOINPUT = 395;     // "B 145 No input fields found"
inline constexpr std::int16_t FDF_NOSCREEN = 396;    // "B 146 Screen details not found in FDF"
inline constexpr std::int16_t FDF_TOOMANY = 399;     // "B 149 More than 30 input fields in FDF"

// Loads the entry ("E") or help ("H") form of screen from f (assigned by the caller;
// reopened at every call, never closed). attr: colour of stored values; mode "I" is
// insert mode. count: input fields (0 for a help form and for an entry block that has no
// input line or more than 30, which is refused; -1 when the header is missing); listrow:
// largest input row + 3, else 0.
// A help form waits for Esc and puts the screen back.
void FDF_LOADSCREEN(plat::rtl::TextFile& f, char kind, std::int16_t screen, std::uint8_t attr,
                    char mode, std::int16_t& listrow, std::int16_t& count);

// Runs the screen loaded last from field (1..count). Returns Esc (nothing stored), or the
// key that ended the last editing step before the screen was accepted and stored.
KEYCODE FDF_RUNSCREEN(FORMMESSAGE message, FORMPICK pick, FORMCHECK check, std::int16_t& screen,
                      char& ctx, plat::rtl::TextFile& f, std::int16_t& listrow, std::int16_t& field,
                      std::int16_t& count);

// 393, 395, 396 and 399 on row 22 (slot 0) with the Enter sign, a beep and any key
// (396 and 399 also end the program with the failure's exit code); any other code
// through FMX_ERROR.
void FDF_SHOWERROR(std::int16_t& code);
