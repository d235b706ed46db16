// gen01a: the layout data that the units of vorel2 share: the run state, the tables
// of one level (RECTABLE, CONNTABLE, COLTABLE), the LEVELP.DM buffer, the byte
// layouts of ENTFILE.DM, LEVELP.DM and the spill files, and the dictionary helpers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/CO000.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/files.h"

// Table limits; gen01b ends the run with fatal errors 100 to 102 beyond them.
inline constexpr int GEN_MAXRECORDS = 100; // records of one level
inline constexpr int GEN_MAXCONNS = 80;    // connections of one record
inline constexpr int GEN_MAXLINKED = 300;  // distinct connected records of one level
inline constexpr int GEN_SPILLCONNS = 20;  // connection keys in one spill record

// A record's PDRREF as a length-prefixed text of capacity 5, compared as all six
// bytes. The empty key (six zero bytes) marks a removed entry or connection.
struct GENKEY {
    std::array<std::uint8_t, 6> b{};

    bool empty() const { return b[0] == 0; }
    void clear() { b.fill(0); }
    friend bool operator==(const GENKEY&, const GENKEY&) = default;
};

// One record of the level: connections 1..owners are the owners of the sets in
// which it is the member, the rest the members of the sets it owns.
struct RECENTRY {
    GENKEY key;
    std::int16_t number = 0; // PDRHSTRY
    std::int16_t conns = 0;
    std::int16_t owners = 0;
    std::int32_t weight = 0;
    std::array<GENKEY, GEN_MAXCONNS> conn{};
};
struct RECTABLE {
    std::int16_t count = 0;
    std::array<RECENTRY, GEN_MAXRECORDS> entry{};
};

// One distinct record that the level's records connect to.
struct CONNENTRY {
    GENKEY key;
    std::int16_t number = 0;
    std::int32_t refs = 0;    // at the current reduction depth
    std::int32_t accrefs = 0; // over the shallower depths
};
struct CONNTABLE {
    std::int16_t count = 0;
    std::array<CONNENTRY, GEN_MAXLINKED> entry{};
};

// The columns given so far, in strictly increasing column order, with the shared
// owners and members of each entry with the next entry and with the candidate.
struct COLENTRY {
    GENKEY key;
    std::int16_t column = 0;
    std::int32_t ownersnext = 0, ownerscand = 0;
    std::int32_t membersnext = 0, memberscand = 0;
};
struct COLTABLE {
    std::int16_t count = 0;
    std::array<COLENTRY, GEN_MAXRECORDS> entry{};
};

// ENTFILE.DM: record n (from 1) belongs to the record whose PDRHSTRY is n.
inline constexpr std::size_t GEN_ENTSIZE = 20;
struct ENTREC {
    GENKEY key;
    std::int16_t level1 = 0; // after the first split phase
    std::int16_t level = 0;  // final
    std::int16_t column = 0;
    std::int16_t mlow = 0, mhigh = 0; // members' column range
    std::int16_t olow = 0, ohigh = 0; // owners' column range

    void load(std::span<const std::uint8_t> rec);
    void store(std::span<std::uint8_t> rec) const;
};

// LEVELP.DM: record n holds the placed and deferred lists of final level n. The
// one buffer doubles as the current level's lists.
inline constexpr std::size_t GEN_LEVELPSIZE = 404;
struct LEVELPREC {
    std::int16_t placed = 0;
    std::array<std::int16_t, GEN_MAXRECORDS> placedno{};
    std::int16_t deferred = 0;
    std::array<std::int16_t, GEN_MAXRECORDS> deferredno{};

    void clearplaced();
    void cleardeferred();
    bool isdeferred(std::int16_t number) const;
    void load(std::span<const std::uint8_t> rec);
    void store(std::span<std::uint8_t> rec) const;
};

// LEVEL.nnn spill records.
inline constexpr std::size_t GEN_SPILLSIZE = 134;

// Where a level's wished columns are taken from first.
enum class GENDIRECTION { FromOwners, FromMembers };

// The run state of the main flow that the units read and write.
struct GENRUN {
    std::int16_t recordcount = 0;
    std::int16_t totalcount = 0; // records plus sets
    std::int16_t gridwidth = 0;  // n times larger while the group is placed
    std::int16_t targetwidth = 0;
    std::int16_t levels1 = 0, widest1 = 0, width1 = 0; // after the first split phase
    std::int16_t levels2 = 0, widest2 = 0, width2 = 0; // after the second
    std::int16_t widestcolumn = 0;
    bool widthexceeded = false;
};

extern GENRUN GEN_RUN;
// The record table lives on the heap, only while the columns are placed.
extern std::unique_ptr<RECTABLE> GEN_RECS;
extern CONNTABLE GEN_CONNS;
extern COLTABLE GEN_COLS;
extern LEVELPREC GEN_LISTS;

extern plat::rtl::TypedFile GEN_ENTFILE;

// Unit initialisation: declares ENTFILE.DM.
void GEN01A_INIT();

// Grid width round(sqrt(3 * records)) and target width (3 * grid) div 4. The
// product is taken in 32 bits so that no record count overflows it.
std::int16_t GEN_GRIDWIDTH(std::int32_t records);
std::int16_t GEN_TARGETWIDTH(std::int16_t grid);

// ENTFILE.DM record n (from 1), without an error trap.
ENTREC GEN_READENT(std::int16_t n);
void GEN_WRITEENT(std::int16_t n, const ENTREC& e);

// A range (low, high) grown by column v; its midpoint.
void GEN_EXTENDRANGE(std::int16_t& low, std::int16_t& high, std::int16_t v);
std::int16_t GEN_MIDPOINT(std::int16_t low, std::int16_t high);
// The wished column from a record's ranges, 0 for none.
std::int16_t GEN_WISH(const ENTREC& e, GENDIRECTION direction);

// Look-ups by key (index from 0, or -1); empty keys are never looked up.
int GEN_FINDREC(const GENKEY& key);
int GEN_FINDCONN(const GENKEY& key);
int GEN_FINDCOL(const GENKEY& key);

// KORVELDIN_KEEPWORK: the work files that the run deletes are kept.
bool GEN_KEEPWORK();
// Deletes a closed work file unless they are kept.
void GEN_DELETEWORK(plat::rtl::FileVar& file);

// Dictionary helpers: one operation each, followed by the status check with {0}.
extern const STATUSSET GEN_OK;    // {0}
extern const STATUSSET GEN_OKEND; // {0, 255}
std::array<std::uint8_t, 2> GEN_VALUE(std::int16_t v);
std::int16_t GEN_GETMEMBER16(std::string_view itemset);
std::int16_t GEN_GETOWNER16(std::string_view itemset);
std::int16_t GEN_GETCURRENT16(std::string_view item);
void GEN_PUTMEMBER16(std::string_view itemset, std::int16_t v);
void GEN_PUTOWNER16(std::string_view itemset, std::int16_t v);
void GEN_PUTCURRENT16(std::string_view item, std::int16_t v);
GENKEY GEN_GETMEMBERKEY(std::string_view itemset);
GENKEY GEN_GETOWNERKEY(std::string_view itemset);
// DML_COUNTMEMBERS, low 16 bits.
std::int16_t GEN_COUNT(std::string_view set);
