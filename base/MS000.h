// MS000: the message file MSFILE.DM (52-byte records): its 900-entry index, read
// once at start-up from records 1 to 82, and the file kept open for the scripts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/rtl/files.h"
#include "platform/files/korvdata_layout.h"

inline constexpr std::size_t MS_RECORDSIZE = korvdata::layout::msfile::record_size;
inline constexpr int MS_ENTRIES = korvdata::layout::msfile::entries;
inline constexpr int MS_INDEXRECORDS = korvdata::layout::msfile::index_records;

struct MSGENTRY {
    std::int16_t first = 0; // 0: no script
    std::int16_t last = 0;
};
// Entries 1..900 at [1]..[900] ([0] unused): 1-300 "S"/"F", 301-600 primary
// prompts, 601-900 alternative prompts.
using MSGINDEX = std::array<MSGENTRY, MS_ENTRIES + 1>;
extern MSGINDEX MS_INDEX;

// Unit initialisation (runs once): the file variable, then ER_INIT.
void MS_INIT();
// Opens GL_SYSDIR + "\MSFILE.DM" with the error trap on and reads the index; a
// failed open is ERFILE message 14 (kind 0: the run ends).
void MS_OPEN();
// Record r (from 1) of MSFILE.DM into rec; false when the file has no record r.
bool MS_READRECORD(std::int32_t r, std::array<std::uint8_t, MS_RECORDSIZE>& rec);
// Index entry e, an empty one outside 1..900.
MSGENTRY MS_ENTRY(int e);
