// genpic: GENPIC.DM, the hand-over file from the schema chooser (vorel1) to the
// diagram generator (vorel2), written and read in one place. Text lines ended by
// CR LF in the current directory: "N" alone, or "Y", the schema, the output file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dbm/layout.h"
#include "platform/rtl/files.h"

inline constexpr std::string_view GENPIC_FILE = "GENPIC.DM";
// Lines 2 and 3 are read up to a schema name's full length (PDSCNAME).
inline constexpr std::size_t GENPIC_NAMECAP = plat::dbm::layout::kPdName;
inline constexpr std::string_view GENPIC_EXT = ".JEV";
// The longest output name whose file name still fits line 3.
inline constexpr std::size_t GENPIC_OUTPUTMAX = GENPIC_NAMECAP - GENPIC_EXT.size();

// The diagram file of an output name: the name + ".JEV".
std::string GENPIC_JEVNAME(std::string_view output);

// Creates or replaces the file through f, with f's error trap: the line "N" when
// the form was cancelled, else "Y", the schema and GENPIC_JEVNAME(output). Closes f.
void GENPIC_WRITE(plat::rtl::TextFile& f, bool accepted, std::string_view schema,
                  std::string_view output);

enum class GENPICREAD { MISSING, CANCELLED, ACCEPTED };

// Opens the file through f; a file that is not there is MISSING and reports
// nothing. One that is there but cannot be opened, and the rest, with the error
// exit on: the first character of line 1 ("N": CANCELLED), then lines 2 and 3,
// GENPIC_NAMECAP characters of each at most. Closes f.
GENPICREAD GENPIC_READ(plat::rtl::TextFile& f, std::string& schema, std::string& outputfile);
