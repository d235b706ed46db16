// qa01: the LDS diagram file of the graphics editor: the in-memory diagram
// (ITEMTABLE and its records, the free labels, LDSHEADER, DIAGBOUNDS), the
// tokenising reader QA_READLDS and the exact writer QA_WRITELDS.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/pstr.h"

inline constexpr int QA_MAXITEMS = 4096;

// Match states of an item.
inline constexpr std::uint8_t QA_READ = 0;    // read from the file, not (yet) matched
inline constexpr std::uint8_t QA_MATCHED = 1; // tied to a dictionary record
inline constexpr std::uint8_t QA_NEW = 2;     // created in this run

// Item types: 0 entity, 1 operational master, 2 to 9 relationships.
inline constexpr std::int16_t QA_ENTITY = 0;
inline constexpr std::int16_t QA_OPMASTER = 1;
inline bool qa_isentity(std::int16_t type) {
    return type == QA_ENTITY || type == QA_OPMASTER;
}

struct LDSLINK {
    std::int16_t number = 0; // as read; new links 0
    std::int16_t kind = 3;   // carried unchanged; new links 3
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct NAMELINE { // kinds A and B
    std::int16_t x = 0, y = 0, style = 0;
    plat::rtl::PStr<15> text;
};

struct NAMELABEL { // kind C
    std::int16_t x = 0, y = 0, link = -1, style = 0;
    plat::rtl::PStr<30> text;
};

struct MARKLABEL { // kinds E (M-mark) and D (D-mark)
    std::int16_t x = 0, y = 0, link = -1, style = 0;
    std::uint8_t mark = ' ';
};

struct FREELABEL { // kind "$"
    std::int16_t x = 0, y = 0;
    plat::rtl::PStr<50> text;
};

struct LDSITEM {
    std::uint8_t match = QA_READ;
    std::int16_t type = QA_ENTITY;
    // Entity: box corner x, y. Relationship: item index of its "from" and "to" entity.
    std::int16_t pos1 = 0, pos2 = 0;
    std::int16_t history = 0;
    // Entity references.
    std::optional<NAMELINE> line1, line2;
    // Relationship references.
    std::vector<LDSLINK> links;
    std::optional<NAMELABEL> name;
    std::optional<MARKLABEL> mmark, dmark;
};

struct LdsHeader {
    plat::rtl::PStr<80> line1, line2;
    std::int16_t H = 0; // highest item index in use
};

// Computed in 32 bits: a box or names cell near the 16-bit limit stays exact.
struct DiagBounds {
    std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::int16_t entities = 0;
};

extern std::array<std::unique_ptr<LDSITEM>, QA_MAXITEMS> ITEMTABLE;
extern std::vector<FREELABEL> FREELABELS; // list order: the last one read first
extern LdsHeader LDSHEADER;
extern DiagBounds DIAGBOUNDS;

// Reads the task's LDS file; fatal 4, 5, 6, 8, 9, 10, 99, 200 as the reader finds.
void QA_READLDS();
// Writes the diagram back under the task's file name (through a temporary file
// in the same folder that then replaces it), then releases the diagram.
void QA_WRITELDS();

// Empties the item table, the free labels, the header and the bounds.
void qa_cleardiagram();

// One reader failure: the fatal code and its text.
struct LdsFault {
    int code = 0;
    const char* text = "";
};

// Where the reader takes its lines from: 0 and the next line, 6 at the end of
// the file, 5 when the file reported an error.
using LdsLineSource = std::function<int(std::string& line)>;

// The reader proper: fills the diagram from the lines; the version text is
// EDITORCONFIG's. Returns code 0 when the diagram is complete.
LdsFault qa_parselds(const LdsLineSource& next);
// A line source over a whole text (lines ended by LF or CR LF).
LdsLineSource qa_textlines(std::string_view text);
// The writer proper: the file's text, links and labels renumbered from 0.
std::string qa_formatlds();
// The type label of the I record, without its brackets ("" for an unknown type).
std::string_view qa_typetext(std::int16_t type);
