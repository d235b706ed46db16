// GLX000: what the file-name services share: the character classes of DOS file
// names, and small position helpers on texts (positions count from 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "basex/KBX001.h"

// A to Z, a to z, 0 to 9, ! # $ % & ' ( ) - ^ _ ~ and "@".
const KEYSET& GLX_FILECHARS();
// File-name characters, "." and "\".
const KEYSET& GLX_DIRCHARS();
// File-name characters, "*" and "?".
const KEYSET& GLX_NAMECHARS();

// The position of c at or after from; length + 1 when it is not there.
int GLX_POSFROM(std::string_view text, char c, int from);
// The position of the last "\"; 0 when there is none.
int GLX_LASTBACKSLASH(std::string_view text);
// Every character from position first to last (both included) is in the class;
// true for an empty range.
bool GLX_ALLIN(std::string_view text, int first, int last, const KEYSET& chars);
// The characters from position first to last (both included).
std::string GLX_COPY(std::string_view text, int first, int last);
