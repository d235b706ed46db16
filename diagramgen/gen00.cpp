// gen00: numbering, limits, levelling and level splitting of vorel2, on the work
// items of the dictionary (the levelling steps of gen00steps over the dictionary's
// graph). Every operation's status goes through CO_CHECKSTATUS.
#include "diagramgen/gen00.h"

#include <cstdlib>
#include <string>

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS004.h"
#include "base/KB001.h"
#include "diagramgen/gen00flow.h"
#include "diagramgen/gen01a.h"
#include "platform/rtl/program_exit.h"

namespace {

constexpr DMLSTATUS kFound = 0;

// For searches that may end in a miss: the status comes back so that loops can compare it with
// kFound. Calls that must succeed use CO_CHECKSTATUS with GEN_OK instead.
DMLSTATUS walk(DMLSTATUS status) {
    return CO_CHECKSTATUS(status, GEN_OKEND);
}

// The schema's graph on the dictionary's work items: the current record is PDRECS's,
// the sets under it PDRTO's and PDRFROM's, the schema's sets PDSETS's.
struct OnDictionary {
    using Mark = DBKEY;
    int count() const { return GEN_COUNT("PDRECS"); }

    bool first() { return walk(DML_FINDFIRSTMEMBER("PDRECS")) == kFound; }
    bool next() { return walk(DML_FINDNEXTMEMBER("PDRECS")) == kFound; }
    bool first_on(std::int16_t level) {
        return walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(level))) == kFound;
    }
    bool next_on(std::int16_t level) {
        return walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(level))) == kFound;
    }
    // As first_on, but a level that holds no record is an error.
    bool first_held(std::int16_t level) {
        return CO_CHECKSTATUS(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(level)), GEN_OK) ==
               kFound;
    }
    std::int16_t level() { return GEN_GETMEMBER16("PDRWORK,PDRECS"); }
    void put_level(std::int16_t level) { GEN_PUTMEMBER16("PDRWORK,PDRECS", level); }
    GENKEY self() { return GEN_GETMEMBERKEY("PDRREF,PDRECS"); }
    // Keeps the current record's database key, so that go() can make it current again after other
    // searches have moved PDRECS.
    Mark mark() {
        DBKEY key = 0;
        CO_CHECKSTATUS(DML_GETMEMBERDBKEY("PDRECS", key), GEN_OK);
        return key;
    }
    void go(Mark key) { CO_CHECKSTATUS(DML_FINDMEMBERBYDBKEY("PDRECS", key), GEN_OK); }
    bool opmas() {
        std::array<std::uint8_t, 1> opmas{};
        CO_CHECKSTATUS(DML_GETMEMBERITEM("PDROPMAS,PDRECS", opmas), GEN_OK);
        return opmas[0] == 'Y';
    }
    int balance() { return GEN_BALANCE(); }

    // A set without its owner or its member is no connection: the walks of a
    // record's sets pass over it (the counts still hold it).
    bool to_first() { return to_linked(walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"))); }
    // From the record again: the owned-set test may have moved PDRTO's owner.
    bool to_again() { return to_first(); }
    bool to_next() { return to_linked(walk(DML_FINDNEXTMEMBER("PDRTO"))); }
    // Takes the status of the step just made and moves on until a set has an owner. If the second
    // of three sets has none, to_next() goes from the first to the third. On success PDRFROM
    // stands on the owner's side of the same set.
    bool to_linked(DMLSTATUS st) {
        while (st == kFound && walk(DML_FINDOWNERVIA("PDRFROM,PDRTO")) != kFound)
            st = walk(DML_FINDNEXTMEMBER("PDRTO"));
        return st == kFound;
    }
    std::int16_t to_count() { return GEN_COUNT("PDRTO"); }
    std::int16_t to_cut() { return GEN_GETMEMBER16("PDSWORK,PDRTO"); }
    void put_to_cut(std::int16_t v) { GEN_PUTMEMBER16("PDSWORK,PDRTO", v); }
    // The owner becomes PDRFROM's.
    std::int16_t owner_level() {
        CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRFROM,PDRTO"), GEN_OK);
        return GEN_GETOWNER16("PDRWORK,PDRFROM");
    }
    // Compares whichever owner PDRFROM has at the moment, so a to_ step or owner_level() has to
    // come first.
    bool owner_is(const GENKEY& self) { return GEN_GETOWNERKEY("PDRREF,PDRFROM") == self; }

    bool from_first() { return from_linked(walk(DML_FIRSTUNDERMEMBER("PDRFROM,PDRECS"))); }
    bool from_next() { return from_linked(walk(DML_FINDNEXTMEMBER("PDRFROM"))); }
    // The mirror of to_linked: from an owned set it looks for the member through PDRTO and skips
    // sets that have none.
    bool from_linked(DMLSTATUS st) {
        while (st == kFound && walk(DML_FINDOWNERVIA("PDRTO,PDRFROM")) != kFound)
            st = walk(DML_FINDNEXTMEMBER("PDRFROM"));
        return st == kFound;
    }
    std::int16_t from_cut() { return GEN_GETMEMBER16("PDSWORK,PDRFROM"); }
    // Sets PDRTO's owner, which member_level(), put_member_level() and member_is() then work on.
    // Call it after each step to another owned set.
    void find_member() { CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRTO,PDRFROM"), GEN_OK); }
    std::int16_t member_level() { return GEN_GETOWNER16("PDRWORK,PDRTO"); }
    void put_member_level(std::int16_t level) { GEN_PUTOWNER16("PDRWORK,PDRTO", level); }
    bool member_is(const GENKEY& self) { return GEN_GETOWNERKEY("PDRREF,PDRTO") == self; }

    bool sets_any() { return walk(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES")) == kFound; }
    // A value of 1 in PDSWORK marks a cut set, and 0 an uncut one. uncut() changes the set that
    // cut_first() or cut_next() last reached.
    bool cut_first() { return walk(DML_FINDFIRSTWITH("PDSWORK,PDSETS", GEN_VALUE(1))) == kFound; }
    bool cut_next() { return walk(DML_FINDNEXTWITH("PDSWORK,PDSETS", GEN_VALUE(1))) == kFound; }
    void uncut() { GEN_PUTMEMBER16("PDSWORK,PDSETS", 0); }
    void find_set_member() { CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRTO,PDSETS"), GEN_OK); }
    // True when the record found by find_set_member() is a member of at least one uncut set. The
    // search moves PDRTO's current set.
    bool member_open() { return walk(DML_FINDFIRSTWITH("PDSWORK,PDRTO", GEN_VALUE(0))) == kFound; }
};

} // namespace

// --- numbering and limits ------------------------------------------------------------

void GEN_LIMITCHECK(std::string_view word, std::int16_t limit, std::int16_t count) {
    // The limit itself still passes: 350 records raise no question, 351 do.
    if (count <= limit) return;
    std::string text = word == "Records" ? "Nominal Record limit (" : "Nominal Set limit (";
    text += std::to_string(limit) + ") exceeded (" + std::to_string(count) +
            ") : Do you wish to proceed ? (Y/N) ";
    DS_WRITEAT(22, 0, 15, text);
    DS_BEEP();
    KEYCODE key = KB_GETKEY(KEYSET{'N', 'Y', 'n', 'y'});
    DS_CLEARLINE(22, 7);
    // Y or y returns to the caller, which carries on with its numbering.
    if (key == 'N' || key == 'n') plat::rtl::exit_program(plat::rtl::kExitNormal);
}

void GEN_NUMBER(std::int16_t& records, std::int16_t& total) {
    // Asked before the first PDRHSTRY is written, so a refusal here leaves the record numbers
    // untouched.
    GEN_LIMITCHECK("Records", 350, GEN_COUNT("PDRECS"));
    std::int16_t n = 0;
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        ++n;
        GEN_PUTMEMBER16("PDRHSTRY,PDRECS", n);
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
    records = n;

    // The status found here is held over the limit check and starts the loop below. A refusal at
    // this point comes after the records have been numbered, but before any set has.
    st = walk(DML_FIRSTUNDEROWNER("PDSETS,PDRECS"));
    GEN_LIMITCHECK("Sets", 500, GEN_COUNT("PDSETS"));
    while (st == kFound) {
        // The count runs on from the records. With 3 records and 5 sets, the records get 1 to 3
        // and the sets 4 to 8, so records is 3 and total is 8, not the number of sets.
        ++n;
        GEN_PUTMEMBER16("PDSHSTRY,PDSETS", n);
        // Clears the cut mark as well, so levelling after the numbering starts with every set
        // uncut.
        GEN_PUTMEMBER16("PDSWORK,PDSETS", 0);
        st = walk(DML_FINDNEXTMEMBER("PDSETS"));
    }
    total = n;
}

// --- levelling -------------------------------------------------------------------------

bool GEN_MARKROOTS() {
    // OnDictionary has no fields: its state is the database's current records and the work items.
    // A new one in each function therefore continues where the last one stopped.
    OnDictionary d;
    return genflow::mark_roots(d);
}

bool GEN_PROPAGATE(std::int16_t level) {
    OnDictionary d;
    return genflow::propagate(d, level);
}

GENBREAK GEN_BREAKCYCLE(std::int16_t n, GENRULES rules) {
    OnDictionary d;
    return genflow::break_cycle(d, n, rules);
}

void GEN_COMPACT(std::int16_t n) {
    OnDictionary d;
    genflow::compact(d, n);
}

bool GEN_SETTLED(std::int16_t n) {
    OnDictionary d;
    return genflow::settled(d, n);
}

void GEN_FREEUNREACHED() {
    OnDictionary d;
    genflow::free_unreached(d);
}

bool GEN_ASSIGNLEVELS(std::int16_t& levels, GENRULES rules) {
    OnDictionary d;
    return genflow::assign_levels(d, levels, rules);
}

bool GEN_LEVELSBY(std::int16_t& levels, GENRULES rules) {
    OnDictionary d;
    return genflow::levels_by(d, levels, rules);
}

// Also the fallback of GEN_LEVELS, for a schema whose graph load() turns down.
void GEN_LEVELSDML(std::int16_t& levels) {
    OnDictionary d;
    genflow::levels(d, levels);
}

// A record that owns 1 set and is a member of 4 gives -3. Sets lacking an owner or member are
// counted too, since no linked walk is used. The call moves the current sets of PDRFROM and PDRTO,
// so a walk over either cannot simply go on after it.
std::int16_t GEN_BALANCE() {
    walk(DML_FIRSTUNDERMEMBER("PDRFROM,PDRECS"));
    const std::int16_t owned = GEN_COUNT("PDRFROM");
    walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
    const std::int16_t membered = GEN_COUNT("PDRTO");
    return static_cast<std::int16_t>(owned - membered);
}

// --- after the levelling ---------------------------------------------------------------

void GEN_RESTORESELFSETS() {
    // A schema without sets has no cut marks to look for.
    if (walk(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES")) != kFound) return;
    DMLSTATUS st = walk(DML_FINDFIRSTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
    while (st == kFound) {
        CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRFROM,PDSETS"), GEN_OK);
        // The owner's key is saved because the next search makes the member the current record.
        // DML_ISCURRENT then tells whether both are the same record. Only such a set loses its cut
        // mark; a set cut between two different records keeps it.
        DBKEY owner = 0;
        CO_CHECKSTATUS(DML_GETOWNERDBKEY("PDRFROM", owner), GEN_OK);
        CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRTO,PDSETS"), GEN_OK);
        if (walk(DML_ISCURRENT(owner)) == kFound) GEN_PUTMEMBER16("PDSWORK,PDSETS", 0);
        st = walk(DML_FINDNEXTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
    }
}

void GEN_WIDESTLEVEL(std::int16_t levels, std::int16_t& level, std::int16_t& width) {
    OnDictionary d;
    auto count = [&d](std::int16_t l) {
        std::int16_t c = 0;
        // first_held treats an empty level as an error, so the levels from 1 to levels must have
        // no gaps. For six levels holding 4, 1, 4, 4, 1 and 1 records the middle is 3, and the
        // result is level 3 with width 4.
        for (bool at = d.first_held(l); at; at = d.next_on(l))
            ++c;
        return c;
    };
    genflow::widest_level(levels, count, level, width);
}

// Half is rounded down: of 7 records at most 3 move to level + 1. If two are operational masters,
// they go first and the third is the record with the highest balance, the earliest in PDRECS order
// on a tie. A width of 1 moves nothing, but the level must still hold a record.
void GEN_SPLITLEVEL(std::int16_t level, std::int16_t width) {
    OnDictionary d;
    genflow::split_level(d, level, width);
}
