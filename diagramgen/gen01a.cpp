// gen01a: the shared layout data of vorel2: run state, level tables, the LEVELP.DM
// buffer, the record layouts of the work files and the dictionary helpers.
#include "diagramgen/gen01a.h"

#include <cmath>
#include <cstdlib>

#include "platform/rtl/bytes.h"
#include "platform/settings/settings.h"

using plat::rtl::get16;
using plat::rtl::put16;

// Holds the state that one layout run shares and the small operations on it: turning fixed-size
// records into bytes and back, growing column ranges, finding keys, and moving 16-bit items to and
// from the dictionary. ENTFILE.DM is addressed by PDRHSTRY, so a number read from the dictionary
// leads straight to a record's levels and ranges. GEN01A_INIT must name that file before it is
// used, and GEN_RECS must be allocated before GEN_FINDREC. In columns and ranges, 0 stands for
// none.
GENRUN GEN_RUN;
std::unique_ptr<RECTABLE> GEN_RECS;
CONNTABLE GEN_CONNS;
COLTABLE GEN_COLS;
LEVELPREC GEN_LISTS;
plat::rtl::TypedFile GEN_ENTFILE(GEN_ENTSIZE);

const STATUSSET GEN_OK{0};
const STATUSSET GEN_OKEND{0, 255};

namespace {

std::int16_t s16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(get16(b, at));
}
void p16(std::span<std::uint8_t> b, std::size_t at, std::int16_t v) {
    put16(b, at, static_cast<std::uint16_t>(v));
}

} // namespace

void GEN01A_INIT() {
    GEN_ENTFILE.assign_whole("ENTFILE.DM");
}

std::int16_t GEN_GRIDWIDTH(std::int32_t records) {
    // With 40 records the root of 120 is about 10.95 and rounds to 11; the target width is then 33
    // / 4, cut down to 8.
    float root = std::sqrt(static_cast<float>(3 * records));
    return static_cast<std::int16_t>(std::lround(root));
}

std::int16_t GEN_TARGETWIDTH(std::int16_t grid) {
    return static_cast<std::int16_t>(3 * grid / 4);
}

// --- record layouts --------------------------------------------------------------

void ENTREC::load(std::span<const std::uint8_t> r) {
    // Six key bytes and seven 16-bit fields fill the 20 bytes of GEN_ENTSIZE; store must keep the
    // same offsets.
    std::copy_n(r.begin(), 6, key.b.begin());
    level1 = s16(r, 6);
    level = s16(r, 8);
    column = s16(r, 10);
    mlow = s16(r, 12);
    mhigh = s16(r, 14);
    olow = s16(r, 16);
    ohigh = s16(r, 18);
}

void ENTREC::store(std::span<std::uint8_t> r) const {
    std::copy_n(key.b.begin(), 6, r.begin());
    p16(r, 6, level1);
    p16(r, 8, level);
    p16(r, 10, column);
    p16(r, 12, mlow);
    p16(r, 14, mhigh);
    p16(r, 16, olow);
    p16(r, 18, ohigh);
}

void LEVELPREC::clearplaced() {
    placed = 0;
    placedno.fill(0);
}

void LEVELPREC::cleardeferred() {
    deferred = 0;
    deferredno.fill(0);
}

bool LEVELPREC::isdeferred(std::int16_t number) const {
    // The second bound keeps the scan inside the array even if a count loaded from a file is above
    // GEN_MAXRECORDS.
    for (int i = 0; i < deferred && i < GEN_MAXRECORDS; ++i)
        if (deferredno[i] == number) return true;
    return false;
}

void LEVELPREC::load(std::span<const std::uint8_t> r) {
    placed = s16(r, 0);
    for (int i = 0; i < GEN_MAXRECORDS; ++i)
        placedno[i] = s16(r, 2 + 2 * i);
    // Offset 202 is the 2-byte count plus 100 numbers of 2 bytes, so 202, 204 and GEN_LEVELPSIZE
    // must change together with GEN_MAXRECORDS.
    deferred = s16(r, 202);
    for (int i = 0; i < GEN_MAXRECORDS; ++i)
        deferredno[i] = s16(r, 204 + 2 * i);
}

void LEVELPREC::store(std::span<std::uint8_t> r) const {
    p16(r, 0, placed);
    for (int i = 0; i < GEN_MAXRECORDS; ++i)
        p16(r, 2 + 2 * i, placedno[i]);
    p16(r, 202, deferred);
    for (int i = 0; i < GEN_MAXRECORDS; ++i)
        p16(r, 204 + 2 * i, deferredno[i]);
}

ENTREC GEN_READENT(std::int16_t n) {
    std::array<std::uint8_t, GEN_ENTSIZE> rec{};
    // Callers count from 1 and the file from 0; n must be at least 1, as 0 would turn into the
    // largest unsigned position.
    GEN_ENTFILE.seek(static_cast<std::uint32_t>(n - 1));
    GEN_ENTFILE.read(rec);
    ENTREC e;
    e.load(rec);
    return e;
}

void GEN_WRITEENT(std::int16_t n, const ENTREC& e) {
    std::array<std::uint8_t, GEN_ENTSIZE> rec{};
    e.store(rec);
    GEN_ENTFILE.seek(static_cast<std::uint32_t>(n - 1));
    GEN_ENTFILE.write(rec);
}

// --- ranges ------------------------------------------------------------------------

void GEN_EXTENDRANGE(std::int16_t& low, std::int16_t& high, std::int16_t v) {
    // Low 0 means an empty range, high 0 a single column. From (0, 0), column 5 gives (5, 0),
    // another 5 changes nothing, 3 gives (3, 5) and 9 then gives (3, 9).
    if (low == 0 || low == v) {
        low = v;
    } else if (high == 0) {
        if (low > v) {
            high = low;
            low = v;
        } else {
            high = v;
        }
    } else {
        if (v < low) low = v;
        if (v > high) high = v;
    }
}

std::int16_t GEN_MIDPOINT(std::int16_t low, std::int16_t high) {
    // A single column is its own midpoint, and an empty range yields 0, which GEN_WISH takes as no
    // wish; (3, 8) gives 5.
    if (high == 0) return low;
    return static_cast<std::int16_t>((low + high) / 2);
}

std::int16_t GEN_WISH(const ENTREC& e, GENDIRECTION direction) {
    std::int16_t owners = GEN_MIDPOINT(e.olow, e.ohigh);
    std::int16_t members = GEN_MIDPOINT(e.mlow, e.mhigh);
    // The other side steps in when the preferred one has no range: owners (3, 9) and no members
    // give 6 in either direction.
    if (direction == GENDIRECTION::FromOwners) return owners != 0 ? owners : members;
    return members != 0 ? members : owners;
}

// --- look-ups ----------------------------------------------------------------------

int GEN_FINDREC(const GENKEY& key) {
    for (int i = 0; i < GEN_RECS->count; ++i)
        if (GEN_RECS->entry[i].key == key) return i;
    return -1;
}

int GEN_FINDCONN(const GENKEY& key) {
    for (int i = 0; i < GEN_CONNS.count; ++i)
        if (GEN_CONNS.entry[i].key == key) return i;
    return -1;
}

int GEN_FINDCOL(const GENKEY& key) {
    for (int i = 0; i < GEN_COLS.count; ++i)
        if (GEN_COLS.entry[i].key == key) return i;
    return -1;
}

// --- work files ----------------------------------------------------------------------

bool GEN_KEEPWORK() {
    return plat::settings::keep_work();
}

void GEN_DELETEWORK(plat::rtl::FileVar& file) {
    if (!GEN_KEEPWORK()) file.erase();
}

// --- dictionary helpers ------------------------------------------------------------------

std::array<std::uint8_t, 2> GEN_VALUE(std::int16_t v) {
    std::array<std::uint8_t, 2> b{};
    // The same two bytes serve as an item to store and as the search value of DML_FINDFIRSTWITH.
    put16(b, 0, static_cast<std::uint16_t>(v));
    return b;
}

std::int16_t GEN_GETMEMBER16(std::string_view itemset) {
    std::array<std::uint8_t, 2> b{};
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, b), GEN_OK);
    return s16(b, 0);
}

std::int16_t GEN_GETOWNER16(std::string_view itemset) {
    std::array<std::uint8_t, 2> b{};
    CO_CHECKSTATUS(DML_GETOWNERITEM(itemset, b), GEN_OK);
    return s16(b, 0);
}

std::int16_t GEN_GETCURRENT16(std::string_view item) {
    std::array<std::uint8_t, 2> b{};
    CO_CHECKSTATUS(DML_GETCURRENTITEM(item, b), GEN_OK);
    return s16(b, 0);
}

void GEN_PUTMEMBER16(std::string_view itemset, std::int16_t v) {
    CO_CHECKSTATUS(DML_PUTMEMBERITEM(itemset, GEN_VALUE(v)), GEN_OK);
}

void GEN_PUTOWNER16(std::string_view itemset, std::int16_t v) {
    CO_CHECKSTATUS(DML_PUTOWNERITEM(itemset, GEN_VALUE(v)), GEN_OK);
}

void GEN_PUTCURRENT16(std::string_view item, std::int16_t v) {
    CO_CHECKSTATUS(DML_PUTCURRENTITEM(item, GEN_VALUE(v)), GEN_OK);
}

GENKEY GEN_GETMEMBERKEY(std::string_view itemset) {
    GENKEY k;
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, k.b), GEN_OK);
    return k;
}

GENKEY GEN_GETOWNERKEY(std::string_view itemset) {
    GENKEY k;
    CO_CHECKSTATUS(DML_GETOWNERITEM(itemset, k.b), GEN_OK);
    return k;
}

std::int16_t GEN_COUNT(std::string_view set) {
    std::uint32_t n = 0;
    CO_CHECKSTATUS(DML_COUNTMEMBERS(set, n), GEN_OK);
    // Counts up to 32767 come back unchanged; 40000 would come back as -25536.
    return static_cast<std::int16_t>(n & 0xFFFF);
}
