// gen00mem: the levelling of vorel2 on an in-memory copy of the schema's graph. The
// records (PDRECS order) and sets (PDSETS order, each record's PDRFROM and PDRTO in
// their own orders) are read once, levelled by the steps of gen00steps as gen00 runs
// them on the dictionary, and every PDRWORK and PDSWORK that changed is written back,
// so the dictionary ends as gen00 leaves it.
#include <cstddef>
#include <map>
#include <vector>

#include "base/CO000.h"
#include "diagramgen/gen00.h"
#include "diagramgen/gen00flow.h"
#include "diagramgen/gen01a.h"

namespace {

// Levels the schema on vectors instead of dictionary finds. GEN_LEVELS loads the graph, runs
// Levelling on it and stores the differences; when the graph does not fit, it hands over to
// GEN_LEVELSDML before anything has been written. Levelling changes only level and cut, so owner,
// member, from and to stay as loaded. Its methods follow gen00 step by step, visiting records and
// sets in the same order; changing a rule or an order in one place only would let the two results
// drift apart.
constexpr DMLSTATUS kFound = 0;

DMLSTATUS walk(DMLSTATUS status) {
    return CO_CHECKSTATUS(status, GEN_OKEND);
}

// The schema's graph and its work items. Records and sets are indexes in the order
// of PDRECS and PDSETS; from and to list a record's sets in PDRFROM and PDRTO order.
struct Graph {
    std::vector<GENKEY> key;
    // The stored copies keep what the dictionary held at loading; store compares against them.
    std::vector<std::int16_t> level, storedlevel;
    std::vector<std::vector<int>> from, to;
    std::vector<std::int16_t> cut, storedcut;
    // Each entry is an index into the records, -1 until load meets the set in a record's list.
    // After a successful load none is -1, and Levelling indexes with them unchecked.
    std::vector<int> owner, member;
    std::int16_t count = 0; // member count of PDRECS, low 16 bits
};

// Needs the record to be current already: the first name, such as "PDRFROM,PDRECS", finds the
// first set under it, and the second, "PDRFROM", walks on from there. Gives an empty list when the
// record has none.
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

    // The record lists hold database keys, but the graph works with positions, so the map gives
    // each set its index in PDSETS order.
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
            // A set missing from PDSETS or already given an owner stops the load, so owner holds
            // one record for each set.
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

// Walks in the order load used, since records and sets are matched by position alone. An order
// changed in between would put values on the wrong ones.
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

// The graph of gen00steps.h on the copy: the current record, the positions in its
// incoming and outgoing sets and in the schema's sets, and the member last found.
class OnCopy {
  public:
    using Mark = int;
    explicit OnCopy(Graph& g) : g_(g), records_(static_cast<int>(g.key.size())) {}

    int count() const { return g_.count; }

    bool first() {
        r_ = 0;
        return r_ < records_;
    }
    bool next() { return ++r_ < records_; }
    bool first_on(std::int16_t level) {
        r_ = 0;
        return seek(level);
    }
    bool next_on(std::int16_t level) {
        ++r_;
        return seek(level);
    }
    std::int16_t level() const { return g_.level[r_]; }
    void put_level(std::int16_t level) { g_.level[r_] = level; }
    int self() const { return r_; }
    Mark mark() const { return r_; }
    void go(Mark r) { r_ = r; }

    bool to_first() {
        t_ = 0;
        return t_ < g_.to[r_].size();
    }
    bool to_again() { return to_first(); }
    bool to_next() { return ++t_ < g_.to[r_].size(); }
    std::int16_t to_count() const { return static_cast<std::int16_t>(g_.to[r_].size() & 0xFFFF); }
    std::int16_t to_cut() const { return g_.cut[g_.to[r_][t_]]; }
    void put_to_cut(std::int16_t v) { g_.cut[g_.to[r_][t_]] = v; }
    std::int16_t owner_level() {
        o_ = g_.owner[g_.to[r_][t_]];
        return g_.level[o_];
    }
    bool owner_is(int self) const { return g_.key[o_] == g_.key[self]; }

    bool from_first() {
        f_ = 0;
        return f_ < g_.from[r_].size();
    }
    bool from_next() { return ++f_ < g_.from[r_].size(); }
    std::int16_t from_cut() const { return g_.cut[g_.from[r_][f_]]; }
    void find_member() { m_ = g_.member[g_.from[r_][f_]]; }
    std::int16_t member_level() const { return g_.level[m_]; }
    void put_member_level(std::int16_t level) { g_.level[m_] = level; }
    bool member_is(int self) const { return g_.key[m_] == g_.key[self]; }

    bool sets_any() const { return !g_.cut.empty(); }
    bool cut_first() {
        s_ = 0;
        return seek_cut();
    }
    bool cut_next() {
        ++s_;
        return seek_cut();
    }
    void uncut() { g_.cut[s_] = 0; }
    void find_set_member() { m_ = g_.member[s_]; }
    bool member_open() const {
        for (int t : g_.to[m_])
            if (g_.cut[t] == 0) return true;
        return false;
    }

  private:
    bool seek(std::int16_t level) {
        while (r_ < records_ && g_.level[r_] != level)
            ++r_;
        return r_ < records_;
    }
    bool seek_cut() {
        while (s_ < g_.cut.size() && g_.cut[s_] != 1)
            ++s_;
        return s_ < g_.cut.size();
    }

    Graph& g_;
    const int records_;
    int r_ = 0, o_ = 0, m_ = 0; // current record, owner and member found
    std::size_t t_ = 0, f_ = 0, s_ = 0;
};

} // namespace

void GEN_LEVELS(std::int16_t& levels) {
    Graph g;
    if (!load(g)) {
        GEN_LEVELSDML(levels);
        return;
    }
    OnCopy copy(g);
    genflow::levels(copy, levels);
    store(g);
    // The step-by-step levelling ends on this miss.
    walk(DML_FINDFIRSTWITH("PDRWORK,PDRECS", GEN_VALUE(0)));
}
