// ER000: the fatal-error banner and exit, numbered user-error messages from
// ERFILE.DM on the message line (row 23, columns 35-79), and the unit's set-up.
#pragma once

#include <cstdint>
#include <string_view>

// Error number of a fatal error = code + this.
inline constexpr int ER_NUMBERBASE = 3000;

// Banner on the standard output, wait for Enter (only F1 live), then the run-time
// error exit "KORVELDIN Error  " with code + 3000 and the database code.
[[noreturn]] void ER_FATAL(int code, int dbcode, std::string_view description);
// Kind 0: clears the screen and ends with the text, error number 3000, status 1.
// Other kinds: "A" + the text on row 23 from column 35, beep, wait for Enter.
void ER_MESSAGE(std::int16_t kind, std::int16_t n);
// Opens GL_SYSDIR + "\ERFILE.DM" for direct access, without an error trap.
void ER_OPEN();
void ER_CLOSE();
// Blanks row 23, columns 35-79, in DS_ATTR[2].
void ER_CLEARMSG();
// Unit initialisation (body runs once): the file variable, then HP_INIT, HP_INITPAGES.
void ER_INIT();

// The text ER_MESSAGE shows for message n: "A" and the record's 44 characters
// (a placeholder when the file has no record n).
std::string ER_TEXT(std::int16_t n);
