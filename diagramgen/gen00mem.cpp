// gen00mem: the levelling of vorel2 on an in-memory copy of the schema's graph. The
// records (PDRECS order) and sets (PDSETS order, each record's PDRFROM and PDRTO in
// their own orders) are read once, levelled by the rules of gen00, and every PDRWORK
// and PDSWORK that changed is written back, so the dictionary ends as gen00 leaves it.
#include <cstddef>
#include <map>
#include <vector>

#include "base/CO000.h"
#include "base/DS000.h"
#include "base/DS004.h"
#include "diagramgen/gen00.h"
#include "diagramgen/gen00flow.h"
#include "diagramgen/gen01a.h"

namespace {

constexpr DMLSTATUS kFound = 0;

DMLSTATUS walk(DMLSTATUS status) {
    return CO_CHECKSTATUS(status, GEN_OKEND);
}

// The schema's graph and its work items. Records and sets are indexes in the order
// of PDRECS and PDSETS; from and to list a record's sets in PDRFROM and PDRTO order.
struct Graph {
    std::vector<GENKEY> key;
    std::vector<std::int16_t> level, storedlevel;
    std::vector<std::vector<int>> from, to;
    std::vector<std::int16_t> cut, storedcut;
    std::vector<int> owner, member;
    std::int16_t count = 0; // member count of PDRECS, low 16 bits
};

std::vector<DBKEY> set_keys(std::string_view sets, std::string_view set) {
    std::vector<DBKEY> keys;
    DMLSTATUS st = walk(DML_FIRSTUNDERMEMBER(sets));
    while (st == kFound) {
        DBKEY k = 0;
        CO_CHECKSTATUS(DML_GETMEMBERDBKEY(set, k), GEN_OK);
        keys.push_back(k);
        st = walk(DML_FINDNEXTMEMBER(set));
    }
    return keys;
}

// False when some set lies outside the schema or lacks its owner or member; the
// levelling then runs on the dictionary itself.
bool load(Graph& g) {
    g.count = GEN_COUNT("PDRECS");
    std::vector<std::vector<DBKEY>> from, to;
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound) {
        g.key.push_back(GEN_GETMEMBERKEY("PDRREF,PDRECS"));
        g.level.push_back(GEN_GETMEMBER16("PDRWORK,PDRECS"));
        from.push_back(set_keys("PDRFROM,PDRECS", "PDRFROM"));
        to.push_back(set_keys("PDRTO,PDRECS", "PDRTO"));
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
    g.storedlevel = g.level;

    std::map<DBKEY, int> index;
    st = walk(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES"));
    while (st == kFound) {
        DBKEY k = 0;
        CO_CHECKSTATUS(DML_GETMEMBERDBKEY("PDSETS", k), GEN_OK);
        if (!index.emplace(k, static_cast<int>(g.cut.size())).second) return false;
        g.cut.push_back(GEN_GETMEMBER16("PDSWORK,PDSETS"));
        st = walk(DML_FINDNEXTMEMBER("PDSETS"));
    }
    g.storedcut = g.cut;
    g.owner.assign(g.cut.size(), -1);
    g.member.assign(g.cut.size(), -1);

    const std::size_t records = g.key.size();
    g.from.resize(records);
    g.to.resize(records);
    for (std::size_t r = 0; r < records; ++r) {
        for (DBKEY k : from[r]) {
            auto it = index.find(k);
            if (it == index.end() || g.owner[it->second] >= 0) return false;
            g.owner[it->second] = static_cast<int>(r);
            g.from[r].push_back(it->second);
        }
        for (DBKEY k : to[r]) {
            auto it = index.find(k);
            if (it == index.end() || g.member[it->second] >= 0) return false;
            g.member[it->second] = static_cast<int>(r);
            g.to[r].push_back(it->second);
        }
    }
    for (std::size_t s = 0; s < g.cut.size(); ++s)
        if (g.owner[s] < 0 || g.member[s] < 0) return false;
    return true;
}

void store(const Graph& g) {
    std::size_t r = 0;
    DMLSTATUS st = walk(DML_FINDFIRSTMEMBER("PDRECS"));
    while (st == kFound && r < g.level.size()) {
        if (g.level[r] != g.storedlevel[r]) GEN_PUTMEMBER16("PDRWORK,PDRECS", g.level[r]);
        ++r;
        st = walk(DML_FINDNEXTMEMBER("PDRECS"));
    }
    if (g.cut.empty()) return;
    std::size_t s = 0;
    st = walk(DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES"));
    while (st == kFound && s < g.cut.size()) {
        if (g.cut[s] != g.storedcut[s]) GEN_PUTMEMBER16("PDSWORK,PDSETS", g.cut[s]);
        ++s;
        st = walk(DML_FINDNEXTMEMBER("PDSETS"));
    }
}

class Levelling {
  public:
    explicit Levelling(Graph& g) : g_(g), records_(static_cast<int>(g.key.size())) {}

    // The steps of genflow on the copy.
    int count() const { return g_.count; }
    bool unreached() const { return used(0); }

    void uncut_all() {
        for (std::int16_t& c : g_.cut)
            if (c == 1) c = 0;
    }

  private:
    Graph& g_;
    const int records_;

    std::int16_t owner_level(int s) const { return g_.level[g_.owner[s]]; }

    bool used(std::int16_t level) const {
        for (std::int16_t l : g_.level)
            if (l == level) return true;
        return false;
    }

  public:
    bool mark_roots() {
        bool any = false;
        for (int r = 0; r < records_; ++r) {
            bool root = g_.to[r].empty();
            g_.level[r] = root ? 1 : 0;
            any = any || root;
        }
        for (std::size_t s = 0; s < g_.cut.size(); ++s) {
            if (g_.cut[s] != 1) continue;
            const int m = g_.member[s];
            bool open = false;
            for (int t : g_.to[m])
                if (g_.cut[t] == 0) open = true;
            if (!open) {
                g_.level[m] = 1;
                any = true;
            }
        }
        return any;
    }

    bool propagate(std::int16_t level) {
        const std::int16_t next = static_cast<std::int16_t>(level + 1);
        bool pushed = false;
        for (int r = 0; r < records_; ++r) {
            if (g_.level[r] != level) continue;
            for (int s : g_.from[r]) {
                if (g_.cut[s] == 1) continue;
                const int m = g_.member[s];
                if (g_.key[m] != g_.key[r]) {
                    g_.level[m] = next;
                    pushed = true;
                }
            }
        }
        return pushed;
    }

    bool cut_from_above(std::int16_t gap) {
        for (int r = 0; r < records_; ++r) {
            if (g_.level[r] <= gap) continue;
            for (int s : g_.to[r]) {
                if (g_.cut[s] == 1) continue;
                if (owner_level(s) > gap && g_.key[g_.owner[s]] != g_.key[r]) {
                    g_.cut[s] = 1;
                    return true;
                }
            }
        }
        return false;
    }

    GENBREAK break_cycle(std::int16_t n, GENRULES rules) {
        const bool sound = rules == GENRULES::Sound;
        DS_WRITEAT(12, 25, DS_ATTR[11], "Cycle detected - eliminating... ");

        std::vector<bool> held(static_cast<std::size_t>(n > 0 ? n : 0), false);
        for (std::int16_t l : g_.level)
            if (l > 0 && l < n) held[l] = true;
        std::int16_t gap = static_cast<std::int16_t>(n - 1);
        while (gap > 0 && held[gap])
            --gap;

        int entry = -1;
        for (int r = 0; r < records_ && entry < 0; ++r) {
            if (g_.level[r] <= gap) continue;
            if (static_cast<std::int16_t>(g_.to[r].size() & 0xFFFF) < 2 || g_.from[r].empty())
                continue;
            bool below = false, above = false;
            for (int s : g_.to[r]) {
                bool cut = g_.cut[s] == 1;
                std::int16_t level = owner_level(s);
                if (level < gap && (!sound || level >= 1)) below = true;
                if (level > gap && (!sound || !cut)) above = true;
            }
            if (below && above) entry = r;
        }

        if (entry >= 0) {
            for (int s : g_.to[entry]) {
                if (g_.cut[s] != 1 && owner_level(s) >= gap) {
                    g_.cut[s] = 1;
                    return GENBREAK::Cut;
                }
            }
            if (!sound) return GENBREAK::PastEnd;
        } else if (!sound) {
            return GENBREAK::NoEntry;
        }
        return cut_from_above(gap) ? GENBREAK::Cut : GENBREAK::NoEntry;
    }

    void compact(std::int16_t n) {
        for (std::int16_t level = static_cast<std::int16_t>(n - 2); level >= 1; --level) {
            for (int r = 0; r < records_; ++r) {
                if (g_.level[r] != level) continue;
                std::int16_t nearest = n;
                bool linked = false;
                for (int s : g_.from[r]) {
                    linked = true;
                    std::int16_t l = g_.level[g_.member[s]];
                    if (l < nearest && l != level) nearest = l;
                }
                for (int s : g_.to[r]) {
                    if (g_.cut[s] != 1) continue;
                    linked = true;
                    std::int16_t l = owner_level(s);
                    if (l < nearest && l != level) nearest = l;
                }
                if (linked && level + 1 < nearest)
                    g_.level[r] = static_cast<std::int16_t>(nearest - 1);
            }
        }
    }

    bool settled(std::int16_t n) const {
        for (int r = 0; r < records_; ++r) {
            const std::int16_t level = g_.level[r];
            bool uncut = false;
            std::int16_t highest = 0;
            for (int s : g_.to[r]) {
                if (g_.cut[s] == 1) continue;
                uncut = true;
                std::int16_t l = owner_level(s);
                if (l > highest && g_.key[g_.owner[s]] != g_.key[r]) highest = l;
            }
            std::int16_t want = !uncut        ? 1
                                : highest > 0 ? static_cast<std::int16_t>(highest + 1)
                                              : 0;
            if (level != want || level > n) return false;
        }
        return true;
    }

    void free_unreached() {
        std::int16_t fewest = 32767;
        int chosen = -1;
        for (int r = 0; r < records_; ++r) {
            if (g_.level[r] != 0) continue;
            std::int16_t c = static_cast<std::int16_t>(g_.to[r].size() & 0xFFFF);
            if (c < fewest) {
                fewest = c;
                chosen = r;
            }
        }
        if (chosen < 0) return;
        for (int s : g_.to[chosen])
            g_.cut[s] = 1;
    }
};

} // namespace

void GEN_LEVELS(std::int16_t& levels) {
    Graph g;
    if (!load(g)) {
        GEN_LEVELSDML(levels);
        return;
    }
    Levelling run(g);
    genflow::levels(run, levels);
    store(g);
    // The step-by-step levelling ends on this miss.
    walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(0)));
}
