// kefu: the physical-design form editor's main module: start-up, the main loop of
// screen 1 and one action, making the chosen object current, stepping between the
// sets of an owner record on screen 3, and relinking records and index sets to areas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/files.h"
#include "platform/rtl/pstr.h"

// The parameter line as the program was started: home, option word, form name.
extern std::string KEFU_PARAMS;
// The current set runs through a BLOB record (set by the BLOB test).
extern bool BLOBFLAG;
// Position text of a FILLER element chosen by its position; empty when none is.
extern plat::rtl::PStr<31> FILLERPOS;

// NOLEADCHARS, the forms frame, the database manager, the object kind (first
// character of word 2; a missing or unknown kind refuses to start) and the form file
// home\NAME.fdf named in f.
void KEFU_STARTUP(std::string_view params, char& kind, plat::rtl::TextFile& f);
// Start-up, then turns of screen 1 and one action until Esc on screen 1.
void KEFU_MAIN(std::string_view params);
// The chosen object becomes the current record and the owner of PDEXTENS and
// DESCRIPS; for a set, the BLOB test may switch to the set out of the BLOB record.
void KEFU_MAKECURRENT(char kind);
// After screen 2 or 3 of a record or an index set: links it to the area named.
void KEFU_AREAFIELD(std::string_view value, char kind);
// Moves the current member of the pair set (PAIR = "AREASET,OBJSET") to the area
// named value; nothing when it is there already or the schema has no such area.
void KEFU_LINKAREA(std::string_view pair, std::string_view areaname, std::string_view areaset,
                   std::string_view value);
// F4 / F3 on screen 3: the next / prior set of the current set's owner record, kept
// at the last / first.
void KEFU_NEXTSET();
void KEFU_PRIORSET();
