// ve001: the derivation walk with its column writers and work files, and the
// four-column page that prints them through the printer layer (LP000).
#include "normreport/ve001.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/ER000.h"
#include "base/MS001.h"
#include "picklist/LP000.h"
#include "picklist/RFE01.h"
#include "platform/dbm/layout.h"
#include "platform/rtl/bytes.h"
#include "platform/rtl/files.h"
#include "platform/settings/settings.h"

VEWORK VE_WORK;

namespace {

namespace lay = plat::dbm::layout;

const STATUSSET k0{0};
// Accepting 255 lets a read find nothing: has_derived takes it as no derived relation,
// VE_WRITEFIELDS as no fields or the end of them.
const STATUSSET k0_255{0, 255};

// The first four are the column files, indexed by column; VE_REFSFILE holds the reference lines.
// The walk writes them all before the page code reads any of them back.
plat::rtl::TextFile work_files[5];

// ---- Dictionary reads ---------------------------------------------------------

void find_relation(const VEREF& ref) {
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("RLNREFS", ref.bytes()), k0);
}

// Reads from the member current in the set named after the comma, so callers must position that
// set first.
VEREF ref_item(std::string_view itemset) {
    std::array<std::uint8_t, lay::kRefLen + 1> area{};
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, area), k0);
    VEREF r;
    r.load(area);
    return r;
}

std::int16_t level_item(std::string_view itemset) {
    std::array<std::uint8_t, 2> area{};
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, area), k0);
    return static_cast<std::int16_t>(plat::rtl::get16(area, 0));
}

// The relation current in RLNREFS owns a member of RLNTO.
bool has_derived() {
    return CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RLNTO,RLNREFS"), k0_255) == 0;
}

// The whole relation record, as DML_GETMEMBER gives it.
struct RELATIONREC {
    VEREF ref;
    plat::rtl::PStr<lay::kRlStateLen> state;
    char set = ' ';
    plat::rtl::PStr<31> name;
    std::int16_t level = 0;
};

RELATIONREC read_relation(std::string_view set) {
    std::array<std::uint8_t, lay::kRelationSize> area{};
    CO_CHECKSTATUS(DML_GETMEMBER(set, area), k0);
    const std::span<const std::uint8_t> a(area);
    RELATIONREC r;
    r.ref.load(a.subspan(lay::kRlRef, lay::kRefLen + 1));
    r.state.load(a.subspan(lay::kRlState, lay::kRlStateLen + 1));
    r.set = static_cast<char>(a[lay::kRlnSet]);
    r.name.load(a.subspan(lay::kRlName, lay::kLdsName + 1));
    r.level = static_cast<std::int16_t>(plat::rtl::get16(a, lay::kRlNormlv));
    return r;
}

// The number a reference shows, for the fatal banner's database code.
int ref_number(const VEREF& ref) {
    int n = 0;
    // Characters other than digits are passed over: "   12" gives 12, and a reference without
    // digits gives 0.
    for (char c : ref.view())
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

// ---- Column files -----------------------------------------------------------------

void write_line(int column, char type, std::string_view text = {}) {
    // The type letter leads the line, and read_cell takes it off again. The padding works from the
    // counts kept in lines, so a column file must be written only through this function.
    std::string line(1, type);
    line.append(text.substr(0, 31));
    work_files[column].write_line(line);
    ++VE_WORK.lines[static_cast<std::size_t>(column)];
}

void clear_refline() {
    VE_WORK.refline.fill(' ');
}

// Clearing after the write keeps the slots of one chain out of the next line; a column that is not
// filled stays blank.
void write_refline() {
    work_files[VE_REFSFILE].write_line(std::string_view(VE_WORK.refline.data(), VE_REFSWIDTH));
    ++VE_WORK.refcount;
    clear_refline();
}

// Puts a 5-character slot into the reference line, with brackets when asked.
void put_slot(int column, std::string_view text, bool bracket) {
    // Slots lie 8 apart: column 2 starts at index 17, with its brackets at 16 and 22. The text
    // must be five characters long to fill the space between the brackets exactly.
    const std::size_t at = static_cast<std::size_t>(8 * column + 1); // position 2 + 8k, from 1
    std::copy(text.begin(), text.end(), VE_WORK.refline.begin() + static_cast<std::ptrdiff_t>(at));
    if (bracket) {
        VE_WORK.refline[at - 1] = '[';
        VE_WORK.refline[at + 5] = ']';
    }
}

// ---- The walk's guards --------------------------------------------------------------

// The relation placed at depth: one met again on its own chain (a cycle through
// RLNTO), or a chain deeper than the stack, ends the run.
void enter_depth(std::int16_t depth, const VEREF& ref) {
    // Comes first because depth is used below as an index into path.
    if (depth > VE_STACKSIZE)
        ER_FATAL(VE_FATALDEPTH, ref_number(ref), "Derivation deeper than the stack");
    // Only the entries below depth form the present chain; what an earlier, deeper branch left
    // further up is ignored. So a relation may turn up in two branches, but with 2 at depth 0 and
    // 3 at depth 1, meeting 2 at depth 2 is a cycle.
    for (std::int16_t d = 0; d < depth; ++d)
        if (VE_WORK.path[static_cast<std::size_t>(d)] == ref)
            ER_FATAL(VE_FATALCYCLE, ref_number(ref), "Cyclic derivation chain");
    VE_WORK.depth = depth;
    VE_WORK.path[static_cast<std::size_t>(depth)] = ref;
}

bool keep_work() {
    return plat::settings::keep_work();
}

} // namespace

// ---- Column writers ---------------------------------------------------------------

void VE_PUTREF(const VEREF& ref, int column) {
    std::string text(ref.view());
    // put_slot expects five characters, so a shorter reference is moved to the right: "12" becomes
    // "   12".
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    put_slot(column, text, VE_WORK.bracket);
}

// Works on the relation current in RLNREFS, with VE_WORK.bracket already set. The reference is
// placed before the fields are looked for, so a relation without fields still appears in the
// reference line although its column gets no line.
void VE_WRITEFIELDS(int column) {
    VE_PUTREF(ref_item("RLREF,RLNREFS"), column);
    char type = ' ';
    if (CO_CHECKSTATUS(RFE_STARTFIELDS(), k0_255) == 255) return;
    RFEFIELD f;
    DMLSTATUS st = CO_CHECKSTATUS(RFE_GETFIELD(RFE_FIRST, f), k0_255);
    while (st == 0) {
        // type still holds the letter of the field before. K in mark1 gives K, or X when mark2 is
        // filled as well. Without it, a filled mark2 gives C to the first field only; later fields
        // get T, as type is no longer blank.
        if (f.mark1 == 'K')
            type = f.mark2 == ' ' ? 'K' : 'X';
        else
            type = f.mark2 != ' ' && type == ' ' ? 'C' : 'T';
        write_line(column, type, f.name.view());
        st = CO_CHECKSTATUS(RFE_GETFIELD(RFE_NEXT, f), k0_255);
    }
}

// A count of zero or less writes nothing. VE_LEVELLEFT and VE_CLOSEBLOCK rely on this when a
// column is already the longer one.
void VE_PADCOLUMN(int column, int count) {
    for (int i = 0; i < count; ++i)
        write_line(column, 'B');
}

// An arrow is recorded twice, as a line in the column's body and in its slot of the reference
// line. The bracket shows only in the slot.
void VE_ARROW(int column, bool bracket) {
    write_line(column, 'P');
    put_slot(column, VE_ARROWSLOT, bracket);
}

// With 9 lines in column 0, 4 in column 1 and 6 in column 2, a call for column 2 adds 2 lines to
// column 1 and none to column 0.
void VE_LEVELLEFT(int column) {
    const std::int16_t n = VE_WORK.lines[static_cast<std::size_t>(column)];
    for (int k = 0; k < column; ++k)
        VE_PADCOLUMN(k, n - VE_WORK.lines[static_cast<std::size_t>(k)]);
}

// Ends one chain of the walk. The columns to the right are filled too, so that the next relation
// starts below everything in this block, and the chain's reference line is written.
void VE_CLOSEBLOCK(int column) {
    const std::int16_t n = VE_WORK.lines[static_cast<std::size_t>(column)];
    for (int k = 0; k < VE_COLUMNS; ++k)
        VE_PADCOLUMN(k, n - VE_WORK.lines[static_cast<std::size_t>(k)]);
    write_refline();
}

// ---- The walk ---------------------------------------------------------------------

void VE_INITSTACK() {
    VE_WORK.stack.fill(DERIVENTRY{});
    VE_WORK.sp = 0;
}

// Keeps the second relation of a split until the branch of the first is done. It must run before
// enter_depth takes the first relation, since VE_WORK.depth is stored here as the depth of the
// relation being split. sp is the index of the top entry, and entry 0 is not used.
void VE_PUSH(std::int16_t z, std::int16_t y2, std::int16_t y1, const VEREF& ref) {
    // The banner names the relation being split.
    if (VE_WORK.sp >= VE_STACKSIZE)
        ER_FATAL(VE_FATALDEPTH, ref_number(VE_WORK.path[static_cast<std::size_t>(VE_WORK.depth)]),
                 "Derivation deeper than the stack");
    ++VE_WORK.sp;
    VE_WORK.stack[static_cast<std::size_t>(VE_WORK.sp)] = DERIVENTRY{z, y2, y1, ref, VE_WORK.depth};
}

// The caller makes sure that an entry is waiting; the walk pops only while sp is above 1.
DERIVENTRY VE_POP() {
    const DERIVENTRY e = VE_WORK.stack[static_cast<std::size_t>(VE_WORK.sp)];
    --VE_WORK.sp;
    return e;
}

// Reads one split: the level z of current, then the first two members of its RLNTO with their
// levels. Their order in the set decides which is placed first and which waits. Only status 0 is
// accepted, so a relation that is split must have two derived ones.
void VE_DESCEND(const VEREF& current, std::int16_t& z, VEREF& ref1, std::int16_t& y1, VEREF& ref2,
                std::int16_t& y2, bool& further) {
    find_relation(current);
    z = level_item("RLNORMLV,RLNREFS");
    CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RLNTO,RLNREFS"), k0);
    ref1 = ref_item("RLREF,RLNTO");
    y1 = level_item("RLNORMLV,RLNTO");
    CO_CHECKSTATUS(DML_FINDNEXTMEMBER("RLNTO"), k0);
    ref2 = ref_item("RLREF,RLNTO");
    y2 = level_item("RLNORMLV,RLNTO");
    CO_CHECKSTATUS(DML_FINDFIRSTMEMBER("RLNTO"), k0);
    // has_derived looks at the relation current in RLNREFS, so ref1 has to be found first.
    // Afterwards ref1, no longer the relation passed in, is the current one.
    find_relation(ref1);
    // Level 7 ends the branch, even where more relations are derived from this one; VE_CHECKMORE
    // applies the same rule to the second relations.
    further = has_derived() && y1 != 7;
}

bool VE_CHECKMORE(const VEREF& current) {
    find_relation(current);
    const bool derived = has_derived();
    return derived && level_item("RLNORMLV,RLNREFS") != 7;
}

// z is the level of the relation that was split and picks the column; y is the level of ref
// itself, x that of the other half of the split.
void VE_PLACE(const VEREF& ref, std::int16_t z, std::int16_t y, std::int16_t x, bool further,
              bool first) {
    const int column = z == 1 ? 1 : z == 2 ? 2 : 3;
    const std::int16_t m = std::min(x, y);
    VE_WORK.bracket = false;
    // bracket marks ref's own slot, pass an arrow further right. With z 1, y 2, x 7 and nothing
    // further, m is 2 and ref itself is bracketed in column 1. With y 3 instead, m is 3 and pass
    // is set: a plain arrow in column 2 and a bracketed one in column 3.
    bool pass = false, skip = false;
    if (m <= 1) {
        if (!further && y != 7) (y == 1 ? VE_WORK.bracket : pass) = true;
        if (further && y == 1) skip = true;
    } else if (m == 2) {
        if (!further && y != 7) (y == 2 ? VE_WORK.bracket : pass) = true;
        if (further && y == 2 && z == 2) skip = true;
    } else if (m == 3 || m == 4) {
        if (!further && y != 7) (column == 3 ? VE_WORK.bracket : pass) = true;
        if (further && (z == 3 || z == 4)) skip = true;
    } else if (m == 5) {
        if (y == 5) (column == 3 ? VE_WORK.bracket : pass) = true;
    }
    // With z 2, y 2, x 7 and more to derive, the split of ref is read with z 2 and fills column 2
    // as well. ref is therefore left out, with no lines, no slot and lastcol unchanged.
    if (skip) return;
    // Bridges the columns jumped over: going from column 0 straight to 3 puts arrows in 1 and 2. A
    // second relation gets none, because lastcol then belongs to the branch just finished.
    if (first)
        for (int k = VE_WORK.lastcol + 1; k < column; ++k)
            VE_ARROW(k, false);
    find_relation(ref);
    VE_WRITEFIELDS(column);
    VE_WORK.lastcol = static_cast<std::int16_t>(column);
    // The two blank lines part this relation from the next one in the column. VE_PAGEBREAK also
    // depends on them to tell a field list cut in two from the start of another.
    VE_PADCOLUMN(column, 2);
    VE_LEVELLEFT(column);
    if (y == 7)
        for (int k = column + 1; k < VE_COLUMNS; ++k)
            VE_ARROW(k, false);
    if (pass) {
        if (column == 1 && y == 2) {
            VE_ARROW(2, true);
        } else if (column == 1 && y > 2) {
            VE_ARROW(2, false);
            VE_ARROW(3, true);
        } else if (column == 2 && y > 2) {
            VE_ARROW(3, true);
        }
    }
    // While more is to be derived, the reference line stays open and the columns to the right are
    // not filled, so the next relation lands beside this one and in the same reference line.
    if (!further) VE_CLOSEBLOCK(column);
}

// ---- Work files -------------------------------------------------------------------

void VE_ASSIGNFILES() {
    for (std::size_t i = 0; i < VE_WORKFILES.size(); ++i)
        work_files[i].assign(VE_WORKFILES[i]);
}
void VE_REWRITEFILES() {
    for (auto& f : work_files)
        f.rewrite();
}
void VE_CLOSEFILES() {
    for (auto& f : work_files)
        f.close();
}
void VE_RESETFILES() {
    for (auto& f : work_files)
        f.reset();
}
void VE_DISCARDFILES() {
    if (keep_work()) return;
    for (auto& f : work_files)
        f.erase();
}

// ---- The relation ----------------------------------------------------------------

void VE_PRINTRELATION(const VEREF& r) {
    VEWORK& w = VE_WORK;
    w.lines.fill(0);
    w.refcount = 0;
    clear_refline();

    find_relation(r);
    const RELATIONREC rel = read_relation("RLNREFS");
    // Only status 0 is accepted, so r must come from at least one relation. With exactly one, the
    // heading shows the name and reference of that source; with several, those of r itself.
    CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RLNFROM,RLNREFS"), k0);
    std::uint32_t n = 0;
    CO_CHECKSTATUS(DML_COUNTMEMBERS("RLNFROM", n), k0);
    if (n == 1) {
        std::array<std::uint8_t, lay::kLdsName + 1> name{};
        CO_CHECKSTATUS(DML_GETMEMBERITEM("RLNAME,RLNFROM", name), k0);
        w.headname.load(name);
        w.headref = ref_item("RLREF,RLNFROM");
    } else {
        w.headname = rel.name;
        w.headref = rel.ref;
    }

    MS_SHOW('S', 164);              // Reading the dictionary, please wait
    MS_SHOW('S', n == 1 ? 28 : 96); // 28: Printing, from raw relation; 96: Printing relation
    DS_CLEARWINDOW(2, 39, 2, 79, DS_ATTR[11]);
    DS_WRITEAT(2, 39, DS_ATTR[7], w.headref.view());
    if (n > 1) DS_WRITEAT(2, 45, DS_ATTR[7], rel.state.view());
    DS_WRITEAT(2, 48, DS_ATTR[7], w.headname.view());
    MS_SHOW('S', 171); // Working out the normal forms

    VE_ASSIGNFILES();
    VE_REWRITEFILES();
    w.bracket = false;
    find_relation(r);
    VE_WRITEFIELDS(0);

    VE_INITSTACK();
    w.sp = 1;
    // The relation being printed is entry 1, which is never popped and so marks the bottom. It
    // takes one of the VE_STACKSIZE places from the second relations that wait.
    w.stack[1] = DERIVENTRY{0, 0, 0, rel.ref, 0};
    w.lastcol = 0;
    w.depth = 0;
    w.path[0] = rel.ref;
    VEREF current = rel.ref;

    // The simple case: nothing derived, a derived relation of set "O", or one
    // that comes from more than one relation.
    find_relation(r);
    bool simple = !has_derived();
    if (!simple) {
        std::array<std::uint8_t, 1> set{};
        CO_CHECKSTATUS(DML_GETMEMBERITEM("RLNSET,RLNTO", set), k0);
        if (set[0] == 'O') {
            simple = true;
        } else {
            CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RLNFROM,RLNTO"), k0);
            std::uint32_t from = 0;
            CO_CHECKSTATUS(DML_COUNTMEMBERS("RLNFROM", from), k0);
            simple = from > 1;
        }
    }

    if (simple) {
        // The level says how far the arrows run: 2 ends in a bracket in column 2, 3 to 5 in column
        // 3, and from 6 on all three arrows are plain. Below 2 there is no arrow, and the
        // reference line holds the relation alone.
        if (rel.level == 2) {
            VE_ARROW(1, false);
            VE_ARROW(2, true);
        } else if (rel.level >= 3 && rel.level <= 5) {
            VE_ARROW(1, false);
            VE_ARROW(2, false);
            VE_ARROW(3, true);
        } else if (rel.level >= 6) {
            VE_ARROW(1, false);
            VE_ARROW(2, false);
            VE_ARROW(3, false);
        }
        write_refline();
    } else {
        // Example: 2 is split into 3 and 4, and 3 into 5 and 6. 4 waits while 3 is placed, 6 waits
        // while 5 is placed; then 6 is popped, and 4 last.
        bool descend = true;
        while (descend) {
            std::int16_t z = 0, y1 = 0, y2 = 0;
            VEREF ref1, ref2;
            bool further = false;
            VE_DESCEND(current, z, ref1, y1, ref2, y2, further);
            VE_PUSH(z, y2, y1, ref2);
            enter_depth(static_cast<std::int16_t>(w.depth + 1), ref1);
            VE_PLACE(ref1, z, y1, y2, further, true);
            current = ref1;
            if (further) continue;
            descend = false;
            // Back up to the next relation waiting; entry 1 (R) ends the walk.
            while (w.sp > 1) {
                const DERIVENTRY e = VE_POP();
                current = e.ref;
                // parent + 1 is the depth at which the first relation of the same split stood. Its
                // place in path is taken over, so the finished branch no longer counts in the test
                // for cycles.
                enter_depth(static_cast<std::int16_t>(e.parent + 1), current);
                further = VE_CHECKMORE(current);
                // The levels change places against the call for the first relation: a relation's
                // own level goes before that of its other half.
                VE_PLACE(current, e.z, e.y2, e.y1, further, false);
                if (further) {
                    descend = true;
                    break;
                }
            }
        }
    }

    // The files change from writing to reading here, so every line and the final refcount must be
    // there before VE_PRINTPAGES starts. They are erased only after the second close.
    VE_CLOSEFILES();
    VE_RESETFILES();
    MS_SHOW('S', 170); // Esc: stop after it
    w.continuation = 0;
    VE_PRINTPAGES();
    MS_SHOW('S', 165); // clears the message line
    VE_CLOSEFILES();
    VE_DISCARDFILES();
}

// ---- The page ----------------------------------------------------------------------

namespace {

struct VECELL {
    char type = ' ';
    std::string text;
};

// last is the line printed most recently, ahead the one to print next. While exhausted is false,
// ahead holds a line not yet printed; once it is true, ahead keeps an old value and must not be
// used.
struct VECOLUMN {
    VECELL last, ahead;
    bool exhausted = false;
};

std::array<VECOLUMN, VE_COLUMNS> columns;

constexpr std::array<std::int16_t, VE_COLUMNS> kColumnX{2, 33, 64, 96};

const ATTRSET kDouble{LP_DOUBLE};
const ATTRSET kNormal{LP_NORMAL};
const ATTRSET kCondensed{LP_CONDENSED};
const ATTRSET kUnderlined{LP_CONDENSED, LP_UNDERLINE};

// The next line of a column file; false at its end.
bool read_cell(int column, VECELL& cell) {
    std::string line;
    if (!work_files[column].read_line(line)) return false;
    cell.type = line.empty() ? ' ' : line[0];
    cell.text = line.size() > 1 ? line.substr(1, 31) : std::string();
    return true;
}

// Padding and arrows stand for no field, so they do not count as part of a list when a page
// breaks.
bool filler(char type) {
    return type == 'B' || type == 'P';
}

} // namespace

void VE_READAHEAD() {
    for (int k = 0; k < VE_COLUMNS; ++k) {
        VECOLUMN& c = columns[static_cast<std::size_t>(k)];
        c = VECOLUMN{};
        c.exhausted = !read_cell(k, c.ahead);
    }
}

// Call it only for a column that is not exhausted. ahead moves to last before the next read, so
// the final line of a file is still printed although that read sets exhausted.
void VE_PRINTCELL(int column) {
    VECOLUMN& c = columns[static_cast<std::size_t>(column)];
    c.last = c.ahead;
    if (!read_cell(column, c.ahead)) c.exhausted = true;
    const std::int16_t x = kColumnX[static_cast<std::size_t>(column)];
    const char type = c.last.type;
    const ATTRSET attrs = type == 'K' || type == 'X' ? kUnderlined : kCondensed;
    const std::string text = type == 'P' ? std::string("-------------->") : c.last.text;
    // The opening parenthesis goes one position to the left of the column, which keeps the names
    // themselves aligned.
    if (type == 'C' || type == 'X') {
        LP_PRINTCHARAT(static_cast<std::int16_t>(x - 1), '(', attrs);
        LP_PRINTAT(x, text, attrs);
        LP_PRINTCHAR(')');
    } else {
        LP_PRINTAT(x, text, attrs);
    }
    LP_SETATTRS(kCondensed);
}

void VE_PAGEHEADER() {
    const LPSTATE& s = LP_STATE;
    LP_SETATTRS(kDouble);
    LP_REPEATCHAR('-', s.pc);
    LP_NEWLINE();
    LP_REPEATCHAR(' ', 8);
    LP_PRINTFIELD(s.title.view(), static_cast<std::int16_t>(s.pc - 18), 2);
    LP_PRINTAT(71, "Page", kDouble);
    LP_PRINTINTAT(77, s.page, 4, kNormal);
    LP_NEWLINES(2);
    LP_PRINTAT(29, "NORMALISATION DETAILS", kDouble);
    LP_PRINTAT(65, "Date", kDouble);
    LP_PRINTAT(71, std::string_view(s.date.data(), s.date.size()), kNormal);
    LP_NEWLINE();
    LP_SETATTRS(kDouble);
    LP_REPEATCHAR('-', s.pc);
    LP_NEWLINES(2);
    LP_PRINTAT(1, "Relation Name", kDouble);
    LP_PRINTAT(20, VE_WORK.headname.view(), kNormal);
    LP_PRINTAT(54, "Ref", kDouble);
    LP_PRINTAT(59, VE_WORK.headref.view(), kNormal);
    LP_PRINTAT(74, "Con", kDouble);
    // The first header shows no number, because the count starts at 0 for each relation and is
    // raised only at the end of a header. The second page shows 1.
    if (VE_WORK.continuation > 0) LP_PRINTINTAT(79, VE_WORK.continuation, 2, kNormal);
    LP_NEWLINE();
    LP_NEWLINE();
    LP_PRINTAT(1, "----- UNF ------", kDouble);
    LP_PRINTAT(19, "------ 1NF ------", kDouble);
    LP_PRINTAT(38, "------ 2NF ------", kDouble);
    LP_PRINTAT(57, "------ 3NF ------", kDouble);
    LP_NEWLINE();
    ++VE_WORK.continuation;
}

void VE_CONTINUEDMARKS(const std::array<bool, VE_COLUMNS>& continued) {
    LP_SETATTRS(kCondensed);
    for (int k = 0; k < VE_COLUMNS; ++k)
        if (continued[static_cast<std::size_t>(k)])
            LP_PRINTAT(static_cast<std::int16_t>(31 * k + 2), " - Continued - ", kCondensed);
}

void VE_PAGEBREAK() {
    std::array<bool, VE_COLUMNS> continued{};
    for (int k = 0; k < VE_COLUMNS; ++k) {
        const VECOLUMN& c = columns[static_cast<std::size_t>(k)];
        // Looks at the lines on both sides of the break. K before it and T after it is a list cut
        // in two and gets the mark; with B after it the list has just ended and gets none.
        // exhausted is tested first because ahead is then out of date.
        continued[static_cast<std::size_t>(k)] =
            !c.exhausted && !filler(c.last.type) && !filler(c.ahead.type);
    }
    VE_CONTINUEDMARKS(continued);
    LP_NEWPAGE();
    VE_PAGEHEADER();
    // The same marks stand at the foot of the old page and the head of the new one, so continued
    // has to be worked out before either is printed.
    VE_CONTINUEDMARKS(continued);
    LP_NEWLINE();
}

void VE_PRINTPAGES() {
    VE_READAHEAD();
    VE_PAGEHEADER();
    LP_SETATTRS(kCondensed);
    // Every column is printed to its end, not only as long as the UNF column lasts.
    auto any_left = [] {
        return std::any_of(columns.begin(), columns.end(),
                           [](const VECOLUMN& c) { return !c.exhausted; });
    };
    while (any_left()) {
        // On a page of 20 lines the break comes once line has reached 15, which leaves room at the
        // foot for the continued marks.
        if (LP_STATE.pagelength - LP_STATE.line <= 5) VE_PAGEBREAK();
        for (int k = 0; k < VE_COLUMNS; ++k)
            if (!columns[static_cast<std::size_t>(k)].exhausted) VE_PRINTCELL(k);
        // One row is printed across all columns before the line advances; this keeps side by side
        // what the walk levelled with padding.
        LP_NEWLINE();
    }

    const std::int16_t n = VE_WORK.refcount;
    const std::int16_t pl = LP_STATE.pagelength;
    if (pl - 9 > n) {
        if (LP_NEEDLINES(static_cast<std::int16_t>(n + 2)))
            VE_PAGEHEADER();
        else
            LP_TOLINE(static_cast<std::int16_t>(pl - n - 2));
    } else {
        LP_NEWLINES(5);
    }
    for (std::int16_t i = 0; i < n; ++i) {
        // A block too long for the page runs on to the next one, which then needs its own header;
        // this also raises the number after "Con".
        if (LP_NEEDLINES(2)) VE_PAGEHEADER();
        std::string line;
        work_files[VE_REFSFILE].read_line(line, VE_REFSWIDTH);
        line.resize(VE_REFSWIDTH, ' ');
        LP_PRINTAT(1, line, kNormal);
        LP_NEWLINE();
    }
    // Ejects the last page, so the next relation starts on a new one.
    LP_NEWPAGE();
}
