// gen00: numbering, limits, levelling and level splitting of vorel2, on the work
// items of the dictionary. Every operation's status goes through CO_CHECKSTATUS.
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

DMLSTATUS walk(DMLSTATUS status) {
    return CO_CHECKSTATUS(status, GEN_OKEND);
}

// Some record of the schema has PDRWORK = level.
bool level_used(std::int16_t level) {
    return walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(level))) == kFound;
}

// Owned minus membered sets of the current PDRECS record.
std::int16_t balance() {
    std::int16_t owned = 0, membered = 0;
    walk(DML_FIRSTUNDERMEMBER("PDRFROM,PDRECS"));
    owned = GEN_COUNT("PDRFROM");
    walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
    membered = GEN_COUNT("PDRTO");
    return static_cast<std::int16_t>(owned - membered);
}

// The owner of PDRTO's current set: its level and key (the owner becomes PDRFROM's).
std::int16_t owner_level() {
    CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRFROM,PDRTO"), GEN_OK);
    return GEN_GETOWNER16("PDRWORK,PDRFROM");
}

// Clears the cut mark of every set of the schema.
void uncut_sets() {
    if (walk(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES")) != kFound) return;
    DMLSTATUS st = walk(DML_FINDFIRSTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
    while (st == kFound) {
        GEN_PUTMEMBER16("PDSWORK,PDSETS", 0);
        st = walk(DML_FINDNEXTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
    }
}

// Cuts the first uncut set into a record above the gap whose owner lies above the
// gap and is another record. Such a set exists whenever the pushes ran past the
// record count: the record pushed to the last level got it over one.
bool cut_from_above(std::int16_t gap) {
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        if (GEN_GETMEMBER16("PDRWORK,PDRECS") > gap) {
            GENKEY self = GEN_GETMEMBERKEY("PDRREF,PDRECS");
            DMLSTATUS s = walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
            while (s == kFound) {
                if (GEN_GETMEMBER16("PDSWORK,PDRTO") != 1) {
                    std::int16_t level = owner_level();
                    if (level > gap && GEN_GETOWNERKEY("PDRREF,PDRFROM") != self) {
                        GEN_PUTMEMBER16("PDSWORK,PDRTO", 1);
                        return true;
                    }
                }
                s = walk(DML_FINDNEXTMEMBER("PDRTO"));
            }
        }
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
    return false;
}

} // namespace

// --- numbering and limits ------------------------------------------------------------

void GEN_LIMITCHECK(std::string_view word, std::int16_t limit, std::int16_t count) {
    if (count <= limit) return;
    std::string text = word == "Records" ? "Nominal Record limit (" : "Nominal Set limit (";
    text += std::to_string(limit) + ") exceeded (" + std::to_string(count) +
            ") : Do you wish to proceed ? (Y/N) ";
    DS_WRITEAT(22, 0, 15, text);
    DS_BEEP();
    KEYCODE key = KB_GETKEY(KEYSET{'N', 'Y', 'n', 'y'});
    DS_CLEARLINE(22, 7);
    if (key == 'N' || key == 'n') plat::rtl::exit_program(plat::rtl::kExitNormal);
}

void GEN_NUMBER(std::int16_t& records, std::int16_t& total) {
    GEN_LIMITCHECK("Records", 350, GEN_COUNT("PDRECS"));
    std::int16_t n = 0;
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        ++n;
        GEN_PUTMEMBER16("PDRHSTRY,PDRECS", n);
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
    records = n;

    st = walk(DML_FIRSTUNDEROWNER("PDSETS,PDRECS"));
    GEN_LIMITCHECK("Sets", 500, GEN_COUNT("PDSETS"));
    while (st == kFound) {
        ++n;
        GEN_PUTMEMBER16("PDSHSTRY,PDSETS", n);
        GEN_PUTMEMBER16("PDSWORK,PDSETS", 0);
        st = walk(DML_FINDNEXTMEMBER("PDSETS"));
    }
    total = n;
}

// --- levelling -------------------------------------------------------------------------

bool GEN_MARKROOTS() {
    bool any = false;
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        bool root = walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS")) != kFound;
        GEN_PUTMEMBER16("PDRWORK,PDRECS", root ? 1 : 0);
        any = any || root;
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
    // Members whose every incoming set is cut are roots too.
    if (walk(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES")) == kFound) {
        st = walk(DML_FINDFIRSTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
        while (st == kFound) {
            CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRTO,PDSETS"), GEN_OK);
            if (walk(DML_FINDFIRSTWITH("PDSWORK,PDRTO", GEN_VALUE(0))) != kFound) {
                GEN_PUTOWNER16("PDRWORK,PDRTO", 1);
                any = true;
            }
            st = walk(DML_FINDNEXTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
        }
    }
    return any;
}

bool GEN_PROPAGATE(std::int16_t level) {
    const std::int16_t next = static_cast<std::int16_t>(level + 1);
    bool pushed = false;
    DMLSTATUS st = walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(level)));
    while (st == kFound) {
        GENKEY self = GEN_GETMEMBERKEY("PDRREF,PDRECS");
        DMLSTATUS s = walk(DML_FIRSTUNDERMEMBER("PDRFROM,PDRECS"));
        while (s == kFound) {
            if (GEN_GETMEMBER16("PDSWORK,PDRFROM") != 1) {
                CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRTO,PDRFROM"), GEN_OK);
                if (GEN_GETOWNERKEY("PDRREF,PDRTO") != self) {
                    GEN_PUTOWNER16("PDRWORK,PDRTO", next);
                    pushed = true;
                }
            }
            s = walk(DML_FINDNEXTMEMBER("PDRFROM"));
        }
        st = walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(level)));
    }
    return pushed;
}

GENBREAK GEN_BREAKCYCLE(std::int16_t n, GENRULES rules) {
    const bool sound = rules == GENRULES::Sound;
    DS_WRITEAT(12, 25, DS_ATTR[11], "Cycle detected - eliminating... ");

    // The gap: the largest level below n that holds no record. Level 1 holds the
    // roots, so the count of records keeps it above 0.
    std::int16_t gap = static_cast<std::int16_t>(n - 1);
    while (gap > 0 && level_used(gap))
        --gap;

    // The entry record: above the gap, the member of two sets or more, owner of one
    // or more, with owners both below and above the gap.
    bool entry = false;
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound && !entry) {
        if (GEN_GETMEMBER16("PDRWORK,PDRECS") > gap) {
            walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
            if (GEN_COUNT("PDRTO") >= 2 && walk(DML_FIRSTUNDERMEMBER("PDRFROM,PDRECS")) == kFound) {
                bool below = false, above = false;
                DMLSTATUS s = walk(DML_FINDFIRSTMEMBER("PDRTO"));
                while (s == kFound) {
                    bool cut = GEN_GETMEMBER16("PDSWORK,PDRTO") == 1;
                    std::int16_t level = owner_level();
                    if (level < gap && (!sound || level >= 1)) below = true;
                    if (level > gap && (!sound || !cut)) above = true;
                    s = walk(DML_FINDNEXTMEMBER("PDRTO"));
                }
                entry = below && above;
            }
        }
        if (!entry) st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }

    if (entry) {
        // Cuts its first incoming set that is neither cut nor from below the gap.
        DMLSTATUS s = walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
        while (s == kFound) {
            bool cut = GEN_GETMEMBER16("PDSWORK,PDRTO") == 1;
            if (!cut && owner_level() >= gap) {
                GEN_PUTMEMBER16("PDSWORK,PDRTO", 1);
                return GENBREAK::Cut;
            }
            s = walk(DML_FINDNEXTMEMBER("PDRTO"));
        }
        if (!sound) return GENBREAK::PastEnd;
    } else if (!sound) {
        return GENBREAK::NoEntry;
    }
    return cut_from_above(gap) ? GENBREAK::Cut : GENBREAK::NoEntry;
}

void GEN_COMPACT(std::int16_t n) {
    for (std::int16_t level = static_cast<std::int16_t>(n - 2); level >= 1; --level) {
        DMLSTATUS st = walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(level)));
        while (st == kFound) {
            std::int16_t nearest = n;
            bool linked = false;
            DMLSTATUS s = walk(DML_FIRSTUNDERMEMBER("PDRFROM,PDRECS"));
            while (s == kFound) {
                linked = true;
                CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRTO,PDRFROM"), GEN_OK);
                std::int16_t l = GEN_GETOWNER16("PDRWORK,PDRTO");
                if (l < nearest && l != level) nearest = l;
                s = walk(DML_FINDNEXTMEMBER("PDRFROM"));
            }
            s = walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
            while (s == kFound) {
                if (GEN_GETMEMBER16("PDSWORK,PDRTO") == 1) {
                    linked = true;
                    std::int16_t l = owner_level();
                    if (l < nearest && l != level) nearest = l;
                }
                s = walk(DML_FINDNEXTMEMBER("PDRTO"));
            }
            if (linked && level + 1 < nearest)
                GEN_PUTMEMBER16("PDRWORK,PDRECS", static_cast<std::int16_t>(nearest - 1));
            st = walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(level)));
        }
    }
}

bool GEN_SETTLED(std::int16_t n) {
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        std::int16_t level = GEN_GETMEMBER16("PDRWORK,PDRECS");
        GENKEY self = GEN_GETMEMBERKEY("PDRREF,PDRECS");
        bool uncut = false;
        std::int16_t highest = 0;
        DMLSTATUS s = walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
        while (s == kFound) {
            if (GEN_GETMEMBER16("PDSWORK,PDRTO") != 1) {
                uncut = true;
                std::int16_t l = owner_level();
                if (l > highest && GEN_GETOWNERKEY("PDRREF,PDRFROM") != self) highest = l;
            }
            s = walk(DML_FINDNEXTMEMBER("PDRTO"));
        }
        std::int16_t want = !uncut ? 1 : highest > 0 ? static_cast<std::int16_t>(highest + 1) : 0;
        if (level != want || level > n) return false;
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
    return true;
}

namespace {

// The levelling's steps on the dictionary's work items.
struct OnDictionary {
    int count() const { return GEN_COUNT("PDRECS"); }
    bool mark_roots() { return GEN_MARKROOTS(); }
    bool propagate(std::int16_t level) { return GEN_PROPAGATE(level); }
    GENBREAK break_cycle(std::int16_t n, GENRULES rules) { return GEN_BREAKCYCLE(n, rules); }
    bool settled(std::int16_t n) { return GEN_SETTLED(n); }
    void compact(std::int16_t n) { GEN_COMPACT(n); }
    bool unreached() { return level_used(0); }
    void free_unreached() { GEN_FREEUNREACHED(); }
    void uncut_all() { uncut_sets(); }
};

} // namespace

bool GEN_ASSIGNLEVELS(std::int16_t& levels, GENRULES rules) {
    OnDictionary d;
    return genflow::assign_levels(d, levels, rules);
}

void GEN_FREEUNREACHED() {
    std::int16_t fewest = 32767;
    DBKEY chosen = 0;
    DMLSTATUS st = walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(0)));
    while (st == kFound) {
        walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
        std::int16_t c = GEN_COUNT("PDRTO");
        if (c < fewest) {
            fewest = c;
            CO_CHECKSTATUS(DML_GETMEMBERDBKEY("PDRECS", chosen), GEN_OK);
        }
        st = walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(0)));
    }
    CO_CHECKSTATUS(DML_FINDMEMBERBYDBKEY("PDRECS", chosen), GEN_OK);
    DMLSTATUS s = walk(DML_FIRSTUNDERMEMBER("PDRTO,PDRECS"));
    while (s == kFound) {
        GEN_PUTMEMBER16("PDSWORK,PDRTO", 1);
        s = walk(DML_FINDNEXTMEMBER("PDRTO"));
    }
}

bool GEN_LEVELSBY(std::int16_t& levels, GENRULES rules) {
    OnDictionary d;
    return genflow::levels_by(d, levels, rules);
}

void GEN_LEVELSDML(std::int16_t& levels) {
    OnDictionary d;
    genflow::levels(d, levels);
}

// --- after the levelling ---------------------------------------------------------------

void GEN_RESTORESELFSETS() {
    if (walk(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES")) != kFound) return;
    DMLSTATUS st = walk(DML_FINDFIRSTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
    while (st == kFound) {
        CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRFROM,PDSETS"), GEN_OK);
        DBKEY owner = 0;
        CO_CHECKSTATUS(DML_GETOWNERDBKEY("PDRFROM", owner), GEN_OK);
        CO_CHECKSTATUS(DML_FINDOWNERVIA("PDRTO,PDSETS"), GEN_OK);
        if (walk(DML_ISCURRENT(owner)) == kFound) GEN_PUTMEMBER16("PDSWORK,PDSETS", 0);
        st = walk(DML_FINDNEXTWITH("PDSWORK,PDSETS", GEN_VALUE(1)));
    }
}

void GEN_WIDESTLEVEL(std::int16_t levels, std::int16_t& level, std::int16_t& width) {
    auto count = [](std::int16_t l) {
        std::int16_t c = 0;
        DMLSTATUS st = CO_CHECKSTATUS(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(l)), GEN_OK);
        while (st == kFound) {
            ++c;
            st = walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(l)));
        }
        return c;
    };
    genflow::widest_level(levels, count, level, width);
}

namespace {

// The records on a level, walked on the dictionary by PDRWORK.
struct LevelOnDictionary {
    bool first(std::int16_t level, bool strict) {
        const DMLSTATUS st = DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(level));
        return (strict ? CO_CHECKSTATUS(st, GEN_OK) : walk(st)) == kFound;
    }
    bool next(std::int16_t level) {
        return walk(DML_FINDNEXTWITH("PDRWORK,PDRECS", GEN_VALUE(level))) == kFound;
    }
    bool opmas() {
        std::array<std::uint8_t, 1> opmas{};
        CO_CHECKSTATUS(DML_GETMEMBERITEM("PDROPMAS,PDRECS", opmas), GEN_OK);
        return opmas[0] == 'Y';
    }
    int balance() { return ::balance(); }
    void move(std::int16_t to) { GEN_PUTMEMBER16("PDRWORK,PDRECS", to); }
};

} // namespace

void GEN_SPLITLEVEL(std::int16_t level, std::int16_t width) {
    LevelOnDictionary c;
    genflow::split_level(c, level, width);
}
