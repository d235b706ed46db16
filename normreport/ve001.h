// ve001: the normalisation derivation and the four-column page of the report
// (normreport/). VE_PRINTRELATION walks one relation's derivation (RLNTO holds
// the relations derived from a relation) into the work files UNF.DM, FNF.DM,
// SNF.DM, TNF.DM (one column each) and REFS.DM (reference lines) in the current
// directory, prints them with VE_PRINTPAGES and deletes them again.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/pstr.h"

using VEREF = plat::rtl::PStr<5>;

inline constexpr int VE_COLUMNS = 4;
inline constexpr int VE_STACKSIZE = 20;
// A reference line: four 5-character slots at positions 2, 10, 18 and 26 (from 1),
// "[" and "]" around a bracketed slot.
inline constexpr int VE_REFSWIDTH = 34;
inline constexpr std::string_view VE_ARROWSLOT = "---->";
// Work file names, columns 0..3 then the reference lines.
inline constexpr std::array<std::string_view, 5> VE_WORKFILES{"UNF.DM", "FNF.DM", "SNF.DM",
                                                              "TNF.DM", "REFS.DM"};
inline constexpr int VE_REFSFILE = 4;

// The program's own fatal codes (error numbers 3401 and 3402); the database code
// shown is the number of the relation where the walk stopped.
inline constexpr int VE_FATALDEPTH = 401; // more relations waiting than the stack holds, or
                                          // a derivation nested deeper than it
inline constexpr int VE_FATALCYCLE = 402; // a relation derived, through RLNTO, from itself

// One entry of DERIVSTACK: the level of the relation split, the levels of its
// second and first derived relation, the second one's reference. parent is the
// depth in the derivation of the relation split, kept for the cycle guard.
struct DERIVENTRY {
    std::int16_t z = 0, y2 = 0, y1 = 0;
    VEREF ref{"    0"};
    std::int16_t parent = 0;
};

// The state of one relation's report, set up again by each VE_PRINTRELATION.
struct VEWORK {
    std::array<std::int16_t, VE_COLUMNS> lines{};     // lines written to each column file
    std::int16_t refcount = 0;                        // reference lines written
    std::array<char, VE_REFSWIDTH> refline{};         // the reference line being built
    bool bracket = false;                             // bracket the next relation's reference
    std::int16_t lastcol = 0;                         // the column written last
    std::array<DERIVENTRY, VE_STACKSIZE + 1> stack{}; // entries 1..20
    std::int16_t sp = 0;
    // The chain of relations from R down to the one being placed (cycle guard).
    std::array<VEREF, VE_STACKSIZE + 1> path{};
    std::int16_t depth = 0;
    // The page heading: R's own, or the relation R comes from when there is one.
    plat::rtl::PStr<31> headname;
    VEREF headref;
    std::int16_t continuation = 0; // page headers printed for this relation
};
extern VEWORK VE_WORK;

// Writes, prints and deletes the work files of relation r; row 2 of the screen
// names the relation being printed. KORVELDIN_KEEPWORK keeps the files.
void VE_PRINTRELATION(const VEREF& r);

// Column writers (columns 0..3).
void VE_WRITEFIELDS(int column);
void VE_PUTREF(const VEREF& ref, int column);
void VE_PADCOLUMN(int column, int count);
void VE_ARROW(int column, bool bracket);
void VE_LEVELLEFT(int column);
void VE_CLOSEBLOCK(int column);

// The walk.
void VE_INITSTACK();
void VE_PUSH(std::int16_t z, std::int16_t y2, std::int16_t y1, const VEREF& ref);
DERIVENTRY VE_POP();
// Splits current: ref1/level y1 and ref2/level y2 of its first two derived
// relations, its own level z, and whether the first one is split further.
void VE_DESCEND(const VEREF& current, std::int16_t& z, VEREF& ref1, std::int16_t& y1, VEREF& ref2,
                std::int16_t& y2, bool& further);
bool VE_CHECKMORE(const VEREF& current);
void VE_PLACE(const VEREF& ref, std::int16_t z, std::int16_t y, std::int16_t x, bool further,
              bool first);

// The work files.
void VE_ASSIGNFILES();
void VE_REWRITEFILES();
void VE_CLOSEFILES();
void VE_RESETFILES();
void VE_DISCARDFILES();

// The four-column page of the work files, opened for reading; ends with a new page.
void VE_PRINTPAGES();
void VE_READAHEAD();
void VE_PRINTCELL(int column);
void VE_PAGEHEADER();
void VE_PAGEBREAK();
void VE_CONTINUEDMARKS(const std::array<bool, VE_COLUMNS>& continued);
