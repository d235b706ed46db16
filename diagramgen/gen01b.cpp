// gen01b: level tables from the dictionary, ENTFILE.DM and PICGEN.DM of vorel2.
// ENTFILE.DM is used without an error trap, as the other work files; it and
// PICGEN.DM are written whole and put in place together at the end of the run.
#include "diagramgen/gen01b.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ER000.h"
#include "diagramgen/gen00.h"
#include "platform/dbm/layout.h"
#include "platform/rtl/bytes.h"

namespace {

// Carries a schema's records from the dictionary through the layout and out to ENTFILE.DM and
// PICGEN.DM. GEN_ENTCREATE writes the file after the first split phase and GEN_ENTFINAL adds the
// final levels, which GEN_LOADGROUP needs. The load functions fill GEN_RECS and GEN_CONNS for a
// level, a group or the deferred records; once GEN_COLS holds their columns, GEN_STORECOLUMNS
// writes these back and widens the ranges of connected records.
constexpr DMLSTATUS kFound = 0;
namespace lay = plat::dbm::layout;

plat::rtl::TextFile picgen;

DMLSTATUS walk(DMLSTATUS status) {
    // Status 255 passes the check but is not kFound, so it ends the loops below; in GEN_LOADRECORD
    // it also tells that a set lacks its other end.
    return CO_CHECKSTATUS(status, GEN_OKEND);
}

// A connected record joins the connection table once.
void add_linked(const GENKEY& key, std::int16_t number) {
    // Two sets from the same owner give two entries in conn but one here.
    if (GEN_FINDCONN(key) >= 0) return;
    if (GEN_CONNS.count + 1 > GEN_MAXLINKED) ER_FATAL(102, 0, "Too many connections for level");
    CONNENTRY& c = GEN_CONNS.entry[GEN_CONNS.count++];
    c.key = key;
    c.number = number;
    c.refs = 0;
    c.accrefs = 0;
}

void add_conn(RECENTRY& e, const GENKEY& key, std::string_view overflow) {
    if (e.conns + 1 > GEN_MAXCONNS) ER_FATAL(101, 0, overflow);
    e.conn[e.conns++] = key;
}

} // namespace

void GEN01B_INIT() {
    picgen.assign_whole("PICGEN.DM");
}

// --- ENTFILE.DM and levels --------------------------------------------------------------

void GEN_ENTCREATE() {
    GEN_ENTFILE.rewrite();
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        std::array<std::uint8_t, lay::kPdRecordSize> area{};
        CO_CHECKSTATUS(DML_GETMEMBER("PDRECS", area), GEN_OK);
        ENTREC e;
        std::copy_n(area.begin() + lay::kPdrRef, 6, e.key.b.begin());
        e.level1 = static_cast<std::int16_t>(plat::rtl::get16(area, lay::kPdrWork));
        // PDRHSTRY picks the file position, so the order of the walk does not matter. The final
        // level, column and ranges start at 0.
        GEN_WRITEENT(static_cast<std::int16_t>(plat::rtl::get16(area, lay::kPdrHstry)), e);
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
}

void GEN_ENTFINAL() {
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        std::int16_t n = GEN_GETMEMBER16("PDRHSTRY,PDRECS");
        // Read back first so that the key and level1 from GEN_ENTCREATE survive; just the level
        // changes.
        ENTREC e = GEN_READENT(n);
        e.level = GEN_GETMEMBER16("PDRWORK,PDRECS");
        GEN_WRITEENT(n, e);
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
}

void GEN_SHIFTLEVELS(std::int16_t n) {
    DMLSTATUS st = CO_CHECKSTATUS(DML_FINDFIRSTMEMBER("PDRECS"), GEN_OK);
    while (st == kFound) {
        std::int16_t level = GEN_GETCURRENT16("PDRWORK");
        if (level >= n) GEN_PUTCURRENT16("PDRWORK", static_cast<std::int16_t>(level + 1));
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
}

void GEN_SPLITPHASEDML(std::int16_t& levels, std::int16_t& widest, std::int16_t& width,
                       std::int16_t limit) {
    while (width > limit) {
        // Levels above the widest move up first, which leaves widest + 1 empty for the split. With
        // 5 levels and widest 3, levels 4 and 5 become 5 and 6, and the count is 6 before the
        // widest is sought again.
        GEN_SHIFTLEVELS(static_cast<std::int16_t>(widest + 1));
        GEN_SPLITLEVEL(widest, width);
        ++levels;
        GEN_WIDESTLEVEL(levels, widest, width);
    }
}

// --- loading the tables -------------------------------------------------------------------

void GEN_LOADRECORD() {
    GENKEY key = GEN_GETMEMBERKEY("PDRREF,PDRECS");
    std::int16_t number = GEN_GETMEMBER16("PDRHSTRY,PDRECS");
    if (GEN_RECS->count + 1 > GEN_MAXRECORDS)
        ER_FATAL(100, 0, "Too many records for diagram level");
    RECENTRY& e = GEN_RECS->entry[GEN_RECS->count++];
    e.key = key;
    e.number = number;
    e.conns = 0;
    e.owners = 0;
    e.weight = 0;

    // PDRTO and PDRFROM share their member records, so going up through the other set reaches the
    // record at the far end.
    DMLSTATUS s = walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
    while (s == kFound) {
        // A set without an owner (or below, a member) is no connection.
        if (walk(DML_FINDOWNERVIA("PDRFROM,PDRTO")) != kFound) {
            s = walk(DML_FINDNEXTMEMBER("PDRTO"));
            continue;
        }
        GENKEY owner = GEN_GETOWNERKEY("PDRREF,PDRFROM");
        add_conn(e, owner, "Too many connections for record");
        add_linked(owner, GEN_GETOWNER16("PDRHSTRY,PDRFROM"));
        s = walk(DML_FINDNEXTMEMBER("PDRTO"));
    }
    // Owners must be loaded before members, as this count is the border in conn: 2 incoming and 3
    // outgoing sets give owners 2 and conns 5, with the members at indexes 2 to 4.
    e.owners = e.conns;

    s = walk(DML_FIRSTUNDERMEMBER("PDRFROM,PDRECS"));
    while (s == kFound) {
        if (walk(DML_FINDOWNERVIA("PDRTO,PDRFROM")) != kFound) {
            s = walk(DML_FINDNEXTMEMBER("PDRFROM"));
            continue;
        }
        GENKEY member = GEN_GETOWNERKEY("PDRREF,PDRTO");
        add_conn(e, member, "Too many masters for record");
        add_linked(member, GEN_GETOWNER16("PDRHSTRY,PDRTO"));
        s = walk(DML_FINDNEXTMEMBER("PDRFROM"));
    }
}

void GEN_CLEARTABLES() {
    // Dropping the counts is enough, as entries are filled anew when added; conn keys beyond conns
    // are leftovers.
    GEN_RECS->count = 0;
    GEN_CONNS.count = 0;
}

void GEN_CLEARCOLUMNS() {
    for (COLENTRY& c : GEN_COLS.entry) {
        c.key.clear();
        c.ownersnext = c.ownerscand = c.membersnext = c.memberscand = 0;
    }
    GEN_COLS.count = 0;
}

void GEN_LOADLEVEL(std::int16_t level) {
    GEN_CLEARTABLES();
    DMLSTATUS st = walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(level)));
    while (st == kFound) {
        GEN_LOADRECORD();
        st = walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(level)));
    }
    GEN_CLEARCOLUMNS();
    GEN_LISTS.clearplaced();
    GEN_LISTS.cleardeferred();
}

void GEN_LOADGROUP(std::int16_t level, std::int16_t& lowest, std::int16_t& highest) {
    GEN_CLEARTABLES();
    // When no record belongs to the group, lowest stays 32767 and highest 0, so lowest above
    // highest tells an empty group.
    lowest = 32767;
    highest = 0;
    for (std::int16_t n = 1; n <= GEN_RUN.recordcount; ++n) {
        ENTREC e = GEN_READENT(n);
        if (e.level1 != level) continue;
        if (e.level < lowest) lowest = e.level;
        if (e.level > highest) highest = e.level;
        CO_CHECKSTATUS(DML_FINDBYSORTKEY("PDRREFS", e.key.b), GEN_OK);
        // Makes the record found by its key current in PDRECS, where GEN_LOADRECORD reads it.
        CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRECS,PDRREFS"), GEN_OK);
        GEN_LOADRECORD();
    }
    GEN_CLEARCOLUMNS();
    GEN_LISTS.clearplaced();
    GEN_LISTS.cleardeferred();
}

void GEN_LOADDEFERRED() {
    GEN_CLEARTABLES();
    for (int i = 0; i < GEN_LISTS.deferred; ++i) {
        CO_CHECKSTATUS(DML_FINDFIRSTWITH("PDRHSTRY,PDRECS", GEN_VALUE(GEN_LISTS.deferredno[i])),
                       GEN_OK);
        GEN_LOADRECORD();
    }
    // GEN_LISTS is kept: it is the input here, and GEN_STORECOLUMNS still asks isdeferred about
    // these records.
    GEN_CLEARCOLUMNS();
}

// --- columns ---------------------------------------------------------------------------------

void GEN_INSERTCOLUMN(std::int16_t n) {
    auto shift = [n](std::int16_t& v) {
        // n must be above 0, or the zeros that mean no column would shift too. With n 4, the range
        // (3, 6) becomes (3, 7) and (3, 0) stays.
        if (v >= n) ++v;
    };
    // Read through in order, then written back in order.
    std::vector<ENTREC> all(
        static_cast<std::size_t>(std::max<std::int16_t>(GEN_RUN.recordcount, 0)));
    std::array<std::uint8_t, GEN_ENTSIZE> rec{};
    GEN_ENTFILE.seek(0);
    for (ENTREC& e : all) {
        GEN_ENTFILE.read(rec);
        e.load(rec);
        if (e.column >= n) {
            ++e.column;
            if (e.column >= GEN_RUN.gridwidth) GEN_RUN.widthexceeded = true;
        }
        shift(e.mlow);
        shift(e.mhigh);
        shift(e.olow);
        shift(e.ohigh);
    }
    GEN_ENTFILE.seek(0);
    for (const ENTREC& e : all) {
        e.store(rec);
        GEN_ENTFILE.write(rec);
    }
}

void GEN_STORECOLUMNS(bool placedpass) {
    for (int i = 0; i < GEN_RECS->count; ++i) {
        const RECENTRY& e = GEN_RECS->entry[i];
        // The placed pass takes the records that are not deferred, the other pass the deferred
        // ones.
        if (e.key.empty() || GEN_LISTS.isdeferred(e.number) == placedpass) continue;
        int c = GEN_FINDCOL(e.key);
        std::int16_t column = c >= 0 ? GEN_COLS.entry[c].column : 0;
        ENTREC self = GEN_READENT(e.number);
        self.column = column;
        // Written before the connections, since a record linked to itself is read again below;
        // writing this copy later would drop the range just stored.
        GEN_WRITEENT(e.number, self);
        for (int j = 0; j < e.conns; ++j) {
            if (e.conn[j].empty()) continue;
            CO_CHECKSTATUS(DML_FINDBYSORTKEY("PDRREFS", e.conn[j].b), GEN_OK);
            std::int16_t m = GEN_GETCURRENT16("PDRHSTRY");
            ENTREC other = GEN_READENT(m);
            // To its owner this record is a member, so the owner's member range grows; for a
            // member it is the reverse.
            if (j < e.owners)
                GEN_EXTENDRANGE(other.mlow, other.mhigh, column);
            else
                GEN_EXTENDRANGE(other.olow, other.ohigh, column);
            GEN_WRITEENT(m, other);
        }
    }
    GEN_LISTS.clearplaced();
    if (!placedpass) return;
    for (int c = 0; c < GEN_COLS.count; ++c) {
        int r = GEN_FINDREC(GEN_COLS.entry[c].key);
        // GEN_COLS is in column order, and so is the list; 0 fills the place of a key that
        // GEN_RECS does not hold.
        GEN_LISTS.placedno[GEN_LISTS.placed++] = r >= 0 ? GEN_RECS->entry[r].number : 0;
    }
}

void GEN_WIDESTCOLUMN(std::int16_t& column) {
    column = 0;
    std::array<std::uint8_t, GEN_ENTSIZE> rec{};
    GEN_ENTFILE.seek(0);
    for (std::int16_t r = 1; r <= GEN_RUN.recordcount; ++r) {
        GEN_ENTFILE.read(rec);
        ENTREC e;
        e.load(rec);
        if (e.column > column) column = e.column;
    }
}

// --- PICGEN.DM -------------------------------------------------------------------------------

void GEN_WRITEPICGEN(std::string_view output, std::string_view schema) {
    picgen.rewrite();
    // One bare value a line, without labels, so the order of these calls is the format.
    picgen.write_line(output);
    picgen.write_line(schema);
    picgen.write_line(std::to_string(GEN_RUN.recordcount));
    picgen.write_line(std::to_string(GEN_RUN.totalcount));
    picgen.write_line(std::to_string(GEN_RUN.widestcolumn));
    picgen.write_line(std::to_string(GEN_RUN.levels2));
    picgen.close();
}

void GEN_PUTINPLACE() {
    GEN_ENTFILE.put_in_place();
    picgen.put_in_place();
}
