// fsx000: file names ([drive ":"] [directory] [name ["." extension]]):
// reading one from the user, taking it apart, putting it together, making it
// absolute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "basex/KBX001.h"

// Parse status of FSX_SPLITPATH.
inline constexpr std::uint16_t FSX_GOOD = 0, FSX_BADDRIVE = 1, FSX_BADNAME = 2, FSX_BADDIR = 3;

// FMX_INPUTTEXT with upper-case conversion on; the text comes back without
// leading and trailing separators.
KEYCODE FSX_INPUTFILENAME(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                          std::int16_t& position, std::string& text, bool& empty);
// Splits a filespec (upper-cased, "/" read as "\"): drive blank when none,
// the directory up to the last "\", a name of 1 to 8 and an extension of up to 3
// name characters. Returns the parse status; drive, directory, name and extension are set as far as
// read.
std::uint16_t FSX_SPLITPATH(std::string_view filespec, char& drive, std::string& directory,
                            std::string& name, std::string& extension);
void FSX_JOINPATH(char drive, std::string_view directory, std::string_view name,
                  std::string_view extension, std::string& filespec);
// Drive and directory made absolute against the current drive and directory.
void FSX_FULLPATH(std::string_view filespec, std::string& result);
