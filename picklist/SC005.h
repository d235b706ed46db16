// SC005: the list panel of the first-generation pick lists (picklist/): the
// LISTPANEL workspace (six list headers, 30 panel lines, bar and more flags) and
// its drawing: lines in formats A-D with selection marks, the redraw of changed
// lines, the more indicators and the paging keys. Rows 4-18, two columns of 40.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/KB001.h"
#include "picklist/AC000.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

// Display modes.
enum : std::uint8_t {
    SC_ONELINE = 0,       // 30 entries, down the left column and on down the right
    SC_FIELDCOLUMNS = 1,  // the fields of two relations side by side
    SC_RELATIONSHIPS = 2, // 7 entries of two full-width rows
    SC_USAGES = 3,        // 15 entries of one full-width row
};

struct LISTHEADER {
    std::uint8_t mode = 0;
    std::uint8_t kind = 0;
    std::int16_t listtype = 0;
    std::uint8_t order = 0; // 0 name order, 1 reference order
    char qualifier = ' ';
    bool filled = false;
    plat::rtl::PStr<31> top;       // first entry shown when the panel last left the list
    plat::rtl::PStr<8> set;        // the set the list walks
    plat::rtl::PStr<31> start;     // the prefix of the names listed
    plat::rtl::PStr<31> selection; // the entry picked last
    std::uint8_t relform = 0;      // 0 relationships by name, 1 those of one entity
};

struct LISTLINE {
    std::uint8_t kind = 0; // 0 empty
    plat::rtl::PStr<5> ref;
    plat::rtl::PStr<31> name;
    char mark1 = ' ', mark2 = ' ', mark3 = ' ', mark4 = ' ';
    bool changed = false;
    plat::rtl::PStr<5> ref2; // a relation's state
};

struct LISTPANEL_T {
    std::uint8_t current = 0;
    std::array<LISTHEADER, 6> headers{};
    std::array<LISTLINE, 31> lines{};            // lines[1] .. lines[30]; lines[0] is not used
    std::array<plat::rtl::PStr<5>, 2> colrefs{}; // field-column mode: left, right relation
    DMLSTATUS walkstatus = 0;
    std::int16_t linecount = 0;
    plat::rtl::PStr<17> joined;
    std::int16_t filled = 0;   // entries filled
    std::int16_t capacity = 0; // entries the display mode holds
    std::int16_t entry = 0;    // current entry, 0 none
    bool colkeys = false;      // one-line mode: the bar may change columns
    bool barenabled = false;
    bool morebefore = false, moreafter = false;   // (field-column mode: left column)
    bool morebefore2 = false, moreafter2 = false; // field-column mode: right column

    LISTHEADER& header() { return headers[current]; }
};

extern LISTPANEL_T LISTPANEL;

// Screen row and column of panel line n (1..30).
std::int16_t SC_LINEROW(int n);
std::int16_t SC_LINECOL(int n);
// The 40 characters of line n, as SC_DRAWLINE writes them.
std::string SC_FORMATLINE(int n);

void SC_DRAWLINE(std::int16_t n);
void SC_REDRAW();
void SC_REDRAWENTRY(const plat::rtl::PStr<31>& name);
// The more indicators (status messages 22-25, 111-114).
void SC_INDICATORS();
// Column 0 or 1: the left (or only) more flags; else the right ones.
void SC_PAGEKEYS(std::uint8_t column, KEYSET& keys);
