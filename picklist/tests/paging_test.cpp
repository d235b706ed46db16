// SC001 against an oracle: generated dictionaries for every record kind and
// display mode; the pages forward concatenate to the filtered, ordered list, the
// pages back are the windows before each page, and the more flags tell the
// truth. Also rebuilding a list as it was left, with and without a top entry.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/CO000.h"
#include "picklist/AC000.h"
#include "picklist/SC001.h"
#include "picklist/SC003.h"
#include "picklist/SC004.h"
#include "picklist/SC005.h"
#include "picklist/tests/pick_fixture.h"

namespace {

using picktest::DictText;
using picktest::field;
using picktest::PickTest;
using picktest::ref;
using Entries = std::vector<std::string>;
using Set8 = plat::rtl::PStr<8>;

// Builds small dictionaries as text, loads them into a database, and compares the lists the panel
// shows with lists computed directly from the same data. A case makes its owner records current
// where the list hangs under one, opens and fills a list, and passes the expected entries to
// check_paging, which walks every page through SC_PAGELIST. The library leaves its result in the
// shared LISTPANEL, so the helpers read lines, mode and flags from there, and an earlier case's
// panel and record positions carry into the next. Later tests switch between numbered lists and
// check that one left behind is rebuilt on return.
LISTLINE& line(int n) {
    return LISTPANEL.lines[static_cast<std::size_t>(n)];
}
std::string key(int n) {
    return line(n).ref.str() + "|" + line(n).name.str();
}

// The entries a page shows, by display mode, from its lines.
Entries shown(int column = 0) {
    Entries v;
    switch (LISTPANEL.header().mode) {
    case SC_ONELINE:
        for (int n = 1; n <= 30; ++n)
            if (line(n).kind != 0) v.push_back(key(n));
        break;
    case SC_RELATIONSHIPS:
        for (int e = 1; e <= 7; ++e)
            if (line(2 * e - 1).kind != 0)
                v.push_back(key(2 * e - 1) + "|" + line(2 * e + 14).ref.str() +
                            line(2 * e + 14).mark4 + "|" + line(2 * e + 15).ref.str() +
                            line(2 * e + 15).mark4);
        break;
    case SC_USAGES:
        for (int n = 1; n <= 15; ++n)
            if (line(n).kind != 0) v.push_back(key(n) + "|" + key(n + 15));
        break;
    case SC_FIELDCOLUMNS:
        for (int n = column == 2 ? 16 : 1, k = 0; k < 15; ++n, ++k)
            if (line(n).kind != 0) v.push_back(key(n));
        break;
    }
    return v;
}

// Both ends are clamped to the size, so a window past the end is empty and the last one is short:
// 70 entries from 60 with count 30 give 10.
Entries window(const Entries& all, std::size_t from, std::size_t count) {
    from = std::min(from, all.size());
    return Entries(all.begin() + static_cast<std::ptrdiff_t>(from),
                   all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), from + count)));
}

// Field-column mode pages each column on its own, so the second column has its own pair of flags.
// The result is a reference into LISTPANEL and shows the new value after each paging call.
bool& before(int column) {
    return column == 2 ? LISTPANEL.morebefore2 : LISTPANEL.morebefore;
}
bool& after(int column) {
    return column == 2 ? LISTPANEL.moreafter2 : LISTPANEL.moreafter;
}

// From the filled first page: forward to the end, then back to the start.
void check_paging(const Entries& oracle, std::size_t cap, int column = 0) {
    const bool oneline = LISTPANEL.header().mode == SC_ONELINE;
    Entries page = shown(column);
    ASSERT_EQ(page, window(oracle, 0, cap));
    EXPECT_FALSE(before(column));
    EXPECT_EQ(after(column), oracle.size() > cap);
    Entries all = page;
    std::size_t first = 0;
    while (after(column)) {
        // Moves on by what the previous page showed. With 70 entries and cap 30 the pages start at
        // 0, 30 and 60, and after the last one, of 10 entries, moreafter must be false.
        first += page.size();
        SC_PAGELIST(2, static_cast<std::uint8_t>(column));
        page = shown(column);
        ASSERT_EQ(page, window(oracle, first, cap)) << "forward from " << first;
        EXPECT_TRUE(before(column));
        EXPECT_EQ(after(column), first + cap < oracle.size());
        all.insert(all.end(), page.begin(), page.end());
        ASSERT_LE(all.size(), oracle.size());
    }
    EXPECT_EQ(all, oracle);
    while (before(column)) {
        // Works out the expected page before the call, since the call replaces the panel. From 60
        // with cap 30 the page starts at 30 and still has records before it; from 30 it starts at
        // 0 and has none.
        std::size_t from;
        bool more_before;
        if (first >= cap) {
            from = first - cap;
            more_before = from > 0;
        } else {
            from = 0;
            more_before = false;
        }
        // Near the start a one-line list restarts at the first record and shows a full page, while
        // the other modes show just the entries that came before: from 9 with cap 30 that is 30
        // entries against 9.
        const std::size_t count = first >= cap || oneline ? cap : first;
        SC_PAGELIST(3, static_cast<std::uint8_t>(column));
        page = shown(column);
        ASSERT_EQ(page, window(oracle, from, count)) << "back from " << first;
        EXPECT_EQ(before(column), more_before);
        // Having come back from a later page, a list has entries after this one. The exception is
        // a one-line list that restarted at the first record from less than a page down, where a
        // full page may already reach the end.
        EXPECT_EQ(after(column), !oneline || from + cap < oracle.size() || first >= cap);
        first = from;
    }
    EXPECT_EQ(first, 0u);
}

// Unique names made of a few shared prefixes, so prefix scans have work to do.
std::vector<std::string> names(std::mt19937& rng, std::size_t n) {
    static const char* prefixes[] = {"A", "AB", "ABC", "B", "BA", "C", "CUST", "X_"};
    std::set<std::string> seen;
    std::vector<std::string> v;
    std::uniform_int_distribution<int> pick(0, 7), len(0, 6), letter(0, 25);
    while (v.size() < n) {
        std::string s = prefixes[pick(rng)];
        for (int k = len(rng); k > 0; --k)
            s.push_back(static_cast<char>('A' + letter(rng)));
        if (seen.insert(s).second) v.push_back(s);
    }
    return v;
}

// The empty prefix takes the whole list and "Q" matches none of the generated names, which gives
// the empty list. "A" also covers names under "AB", so scans of different lengths overlap.
const char* kPrefixes[] = {"", "A", "AB", "CUST", "Q"};

class Paging : public PickTest {
  protected:
    // Opens list 0 and fills it from the given start, leaving the first page on the panel as
    // check_paging needs. Lists that hang under an owner depend on the caller having made that
    // owner's record current beforehand.
    void open(std::uint8_t kind, char q, std::int16_t type, const char* set, std::uint8_t order,
              const std::string& start) {
        SC_OPENLIST(0, kind, q, type, Set8(set), order, 0);
        SC_FILLLIST(plat::rtl::PStr<31>(start));
    }
    // Makes the named diagram current and then positions on its first entity and first
    // relationship. Status 255 is accepted beside 0 for those two, because a diagram may own none:
    // the entity test writes no relationships at all.
    void current_diagram(const std::string& name) {
        ASSERT_EQ(DML_FINDBYSORTKEY("LDSDIAGS", ACNAME(name).bytes()), 0);
        ASSERT_NE(CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("ENTITIES,LDSDIAGS"), {0, 255}), 1);
        ASSERT_NE(CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RELNAMES,LDSDIAGS"), {0, 255}), 1);
    }
};

// ---- Relations (kind 1): name order by qualifier and prefix, reference order --------

struct Relation {
    std::string ref, name;
    char set;
    int normlv;
    int to = 0, from = 0; // members owned in RLNTO and RLNFROM
};

TEST_F(Paging, RelationsByNameAndByReference) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        // Between 0 and 200 relations, so a seed can give anything from an empty list to several
        // pages of 30.
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 200)(rng);
        const auto nm = names(rng, n);
        std::vector<Relation> rel;
        DictText d;
        std::vector<int> refs(n);
        for (std::size_t i = 0; i < n; ++i)
            refs[i] = static_cast<int>(i + 1) * 3;
        // References are multiples of 3 in shuffled order, so reference order agrees with neither
        // name order nor the order of storing, and a list that used the wrong set would show it.
        std::shuffle(refs.begin(), refs.end(), rng);
        for (std::size_t i = 0; i < n; ++i) {
            // Braced initialisation evaluates from left to right, so the random draws for set and
            // normlv come in a fixed order. Level 7, which filters 3 and 4 test for, is made
            // common: a third of the relations get it and the others get 0 to 6.
            Relation r{ref(refs[i]), nm[i], rng() % 3 ? 'T' : 'R',
                       static_cast<int>(rng() % 3 == 0 ? 7 : rng() % 7)};
            // Each relation joins up to two earlier ones' RLNTO and RLNFROM.
            std::vector<std::string> to, from;
            for (int k = 0; k < 2 && i > 0; ++k) {
                // Picks among earlier relations only, so a link never names the relation itself or
                // one not yet written. The i > 0 test in the loop also keeps this modulo from
                // dividing by zero.
                std::size_t o = rng() % i;
                if (rng() % 2) {
                    to.push_back("N" + std::to_string(o));
                    ++rel[o].to;
                } else {
                    from.push_back("N" + std::to_string(o));
                    ++rel[o].from;
                }
            }
            std::sort(to.begin(), to.end());
            // Both draws may hit the same owner in the same set, and a record is linked there
            // once. std::unique drops only neighbours, hence the sort before it. The same owner in
            // both RLNTO and RLNFROM is kept, as those are different sets.
            to.erase(std::unique(to.begin(), to.end()), to.end());
            std::sort(from.begin(), from.end());
            from.erase(std::unique(from.begin(), from.end()), from.end());
            d.relation("N" + std::to_string(i), r.ref, r.name, r.set, "UN", r.normlv);
            // These lines extend the record that relation() has just begun, so they have to follow
            // it before any other record is started.
            for (const auto& o : to)
                d.raw("  in RLNTO " + o + "\n");
            for (const auto& o : from)
                d.raw("  in RLNFROM " + o + "\n");
            rel.push_back(r);
        }
        // Counts from the links actually made (duplicates were dropped above).
        for (auto& r : rel)
            r.to = r.from = 0;
        {
            std::istringstream in(d.str());
            std::string l, cur;
            // Maps each label back to its position in rel, so the counts come from the dictionary
            // text that is really loaded.
            std::map<std::string, std::size_t> index;
            for (std::size_t i = 0; i < n; ++i)
                index["N" + std::to_string(i)] = i;
            while (std::getline(in, l)) {
                // The owner's label starts right after the matched text, which is 11 characters
                // long for RLNTO and 13 for RLNFROM.
                if (l.rfind("  in RLNTO ", 0) == 0) ++rel[index[l.substr(11)]].to;
                if (l.rfind("  in RLNFROM ", 0) == 0) ++rel[index[l.substr(13)]].from;
            }
        }
        dictionary(d.str());
        // Restates the list's type filter independently of the library: 1 and 2 split on having
        // members in RLNTO, 3 and 4 on level 7, and 5 wants more than one member in both sets.
        // Type 0 lets everything through.
        auto passes = [](const Relation& r, int type) {
            switch (type) {
            case 1: return r.to > 0;
            case 2: return r.to == 0;
            case 3: return r.normlv != 7;
            case 4: return r.normlv == 7;
            case 5: return r.to > 1 && r.from > 1;
            default: return true;
            }
        };
        for (int type = 0; type <= 5; ++type) {
            for (char q : {'T', 'R'})
                for (const char* prefix : kPrefixes) {
                    SCOPED_TRACE("seed " + std::to_string(seed) + " type " + std::to_string(type) +
                                 " " + q + " prefix " + prefix);
                    // The qualifier, prefix and type must all hold. Records the filter rejects lie
                    // between those it accepts, so the library has to count accepted entries, not
                    // records read, to fill a page.
                    std::vector<Relation> want;
                    for (const auto& r : rel)
                        if (r.set == q && r.name.rfind(prefix, 0) == 0 && passes(r, type))
                            want.push_back(r);
                    std::sort(want.begin(), want.end(),
                              [](const Relation& a, const Relation& b) { return a.name < b.name; });
                    Entries oracle;
                    for (const auto& r : want)
                        oracle.push_back(r.ref + "|" + r.name);
                    open(AC_RELATION, q, static_cast<std::int16_t>(type), "RLNTYPE", 0, prefix);
                    check_paging(oracle, 30);
                }
            SCOPED_TRACE("reference order, type " + std::to_string(type));
            // With a blank qualifier both 'T' and 'R' relations belong in the list, so only the
            // type filters here. References are padded to equal width, which makes comparing them
            // as strings a numeric comparison.
            std::vector<Relation> want;
            for (const auto& r : rel)
                if (passes(r, type)) want.push_back(r);
            std::sort(want.begin(), want.end(),
                      [](const Relation& a, const Relation& b) { return a.ref < b.ref; });
            Entries oracle;
            for (const auto& r : want)
                oracle.push_back(r.ref + "|" + r.name);
            open(AC_RELATION, ' ', static_cast<std::int16_t>(type), "RLNREFS", 1, "");
            check_paging(oracle, 30);
        }
    }
}

// ---- Relation fields (kind 2) one-line, and the field-column mode ---------------------

TEST_F(Paging, RelationFieldsOneLineAndInColumns) {
    for (unsigned seed : {5u, 6u}) {
        std::mt19937 rng(seed);
        DictText d;
        std::vector<Entries> fields(2);
        for (int r = 0; r < 2; ++r) {
            d.relation("N" + std::to_string(r), ref(r + 1), "REL" + std::to_string(r), 'R');
            // Up to 75 fields, which is at most three one-line pages or five column pages. Zero
            // fields is possible too, and then the list must be empty with no flags set.
            const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 75)(rng);
            const auto nm = names(rng, n);
            std::vector<RFEFIELD> rec;
            for (std::size_t i = 0; i < n; ++i) {
                rec.push_back(field(ref(static_cast<int>(i) + 1), nm[i]));
                fields[r].push_back(ref(static_cast<int>(i) + 1) + "|" + nm[i]);
                // An RFE record is closed at 30 entries or at random before that, so page ends
                // fall in the middle of records as well as between them.
                if (rec.size() == 30 || rng() % 9 == 0) {
                    d.rfe("N" + std::to_string(r), rec);
                    rec.clear();
                    // Now and then an RFE record with an item count of 0 follows, which paging
                    // must step over in both directions without ending the list or showing a blank
                    // entry.
                    if (rng() % 4 == 0) d.rfe_raw("N" + std::to_string(r), {}, 0);
                }
            }
            if (!rec.empty()) d.rfe("N" + std::to_string(r), rec);
        }
        dictionary(d.str());
        // The fields are expected in stored order for either order value, so one oracle serves
        // both. The relation is found and its fields started anew each time, because the previous
        // walk has moved through them.
        for (std::uint8_t order : {0, 1}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " order " + std::to_string(order));
            ASSERT_EQ(AC_FINDNAMED(AC_RELATION, ' ', ACNAME("1")), 0);
            RFE_STARTFIELDS();
            open(AC_FIELD, ' ', 0, "RFEORDER", order, "");
            check_paging(fields[0], 30);
        }
        SCOPED_TRACE("field columns, seed " + std::to_string(seed));
        // The first relation's fields go to column 1 and the second's to column 2, with 15 lines
        // each. Each walk ends on the first page, so the last check sees whether paging column 1
        // disturbed column 2.
        SC_LISTFIELDS(plat::rtl::PStr<5>(ref(1)), plat::rtl::PStr<5>(ref(2)));
        check_paging(fields[1], 15, 2);
        check_paging(fields[0], 15, 1);
        EXPECT_EQ(shown(2), window(fields[1], 0, 15)); // the other column stays as it was
    }
}

// ---- Entities (kind 3), entity data items (kind 4), diagrams (kind 8) -----------------

TEST_F(Paging, EntitiesItemsAndDiagrams) {
    std::mt19937 rng(7);
    DictText d;
    const auto dn = names(rng, 45);
    for (std::size_t i = 0; i < dn.size(); ++i)
        d.diagram("L" + std::to_string(i), dn[i]);
    const auto en = names(rng, 95);
    Entries by_name, by_ref;
    std::vector<std::pair<std::string, std::string>> ents;
    for (std::size_t i = 0; i < en.size(); ++i) {
        // 101 is prime and i stays below it, so the references are distinct but scattered: i = 0,
        // 1, 2, 3 gives 1, 38, 75, 11. Storage, name and reference order thus all differ.
        const std::string r = ref(static_cast<int>((i * 37) % 101) + 1);
        d.entity("E" + std::to_string(i), r, en[i], rng() % 3 == 0, i < 80 ? "L0" : "L1");
        ents.emplace_back(en[i], r);
        by_ref.push_back(r + "|" + en[i]);
        // Only the first 80 entities are in L0, the diagram made current below. The name list must
        // leave out the 15 in L1, while the reference list covers all 95.
        if (i < 80) by_name.push_back(r + "|" + en[i]);
    }
    d.dataitem("I0", ref(1));
    d.datastr("DS0", "ADDRESS", "I0");
    Entries items;
    for (int i = 1; i <= 70; ++i) {
        // Every fifth item has no role and must show the bare name "ADDRESS"; the others show the
        // role in braces, such as "ADDRESS_{ROLE1}". The 70 items fill two pages and part of a
        // third.
        d.item("ED" + std::to_string(i), ref(i * 2), i % 5 ? "ROLE" + std::to_string(i) : "", 'Y',
               ' ', ' ', "E0", "DS0");
        items.push_back(ref(i * 2) + "|ADDRESS" +
                        (i % 5 ? "_{ROLE" + std::to_string(i) + "}" : ""));
    }
    dictionary(d.str());

    // Turns a function that extracts a sort key into a comparison for std::sort.
    auto by = [](auto key) {
        return [key](const std::string& a, const std::string& b) { return key(a) < key(b); };
    };
    // An entry is a five-character reference, a bar and the name, so the name starts at position
    // 6.
    std::sort(by_name.begin(), by_name.end(), by([](const std::string& s) { return s.substr(6); }));
    std::sort(by_ref.begin(), by_ref.end());

    current_diagram(dn[0]);
    for (const char* prefix : kPrefixes) {
        SCOPED_TRACE(std::string("entities, prefix ") + prefix);
        Entries want;
        for (const auto& e : by_name)
            if (e.substr(6).rfind(prefix, 0) == 0) want.push_back(e);
        open(AC_ENTITY, ' ', 0, "ENTITIES", 0, prefix);
        check_paging(want, 30);
    }
    {
        SCOPED_TRACE("entities by reference");
        open(AC_ENTITY, ' ', 0, "ENTREFS", 1, "");
        check_paging(by_ref, 30);
    }
    {
        SCOPED_TRACE("entity data items");
        // The first entity, which owns all the items, is found by its reference. Both of its item
        // sets are then positioned before the list is opened on EDIORDER.
        ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME(ents[0].second)), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("EDIORDER,ENTITIES"), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("EDINUM,ENTITIES"), 0);
        open(AC_ENTITYITEM, ' ', 0, "EDIORDER", 1, "");
        check_paging(items, 30);
    }
    for (const char* prefix : kPrefixes) {
        SCOPED_TRACE(std::string("diagrams, prefix ") + prefix);
        Entries want;
        // Diagrams show no reference, so the part before the bar is empty and sorting the whole
        // string sorts by name.
        for (const auto& n : dn)
            if (n.rfind(prefix, 0) == 0) want.push_back("|" + n);
        std::sort(want.begin(), want.end());
        open(AC_DIAGRAM, ' ', 0, "LDSDIAGS", 0, prefix);
        check_paging(want, 30);
    }
}

// ---- Data items (kind 6) and data structures (kind 7) -----------------------------------

TEST_F(Paging, DataItemsAndDataStructures) {
    std::mt19937 rng(8);
    DictText d;
    const auto sn = names(rng, 110);
    Entries by_name, linked, items;
    for (int i = 0; i < 3; ++i)
        d.dataitem("I" + std::to_string(i), ref(i + 1));
    for (std::size_t i = 0; i < sn.size(); ++i) {
        // The split gives the owners 70, 30 and 10 structures: the first one's list runs over two
        // page ends, and the name list mixes structures of all three.
        const int owner = i < 70 ? 0 : i < 100 ? 1 : 2;
        d.datastr("DS" + std::to_string(i), sn[i], "I" + std::to_string(owner));
        by_name.push_back(ref(owner + 1) + "|" + sn[i]);
        // This list stays in the order of linking, not of name, which is what DSLINKS must return.
        if (owner == 0) linked.push_back(ref(1) + "|" + sn[i]);
    }
    for (int i = 0; i < 3; ++i)
        items.push_back(ref(i + 1) + "|" + sn[i == 0 ? 0 : i == 1 ? 70 : 100]);
    dictionary(d.str());
    std::sort(by_name.begin(), by_name.end(),
              [](const std::string& a, const std::string& b) { return a.substr(6) < b.substr(6); });
    for (const char* prefix : kPrefixes) {
        SCOPED_TRACE(std::string("data structures, prefix ") + prefix);
        Entries want;
        for (const auto& e : by_name)
            if (e.substr(6).rfind(prefix, 0) == 0) want.push_back(e);
        open(AC_DATASTRUCTURE, ' ', 0, "DSNAMES", 0, prefix);
        check_paging(want, 30);
    }
    {
        SCOPED_TRACE("the data structures of a data item");
        // DSLINKS hangs under a data item, so that item has to be current before its first
        // structure can be reached and the list opened.
        ASSERT_EQ(DML_FINDBYSORTKEY("DIREFS", plat::rtl::PStr<5>(ref(1)).bytes()), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("DSLINKS,DIREFS"), 0);
        open(AC_DATASTRUCTURE, ' ', 0, "DSLINKS", 1, "");
        check_paging(linked, 30);
    }
    {
        SCOPED_TRACE("data items");
        open(AC_DATAITEM, ' ', 0, "DIREFS", 1, "");
        check_paging(items, 30);
    }
}

// ---- Relationships (kind 5): by name in a diagram, and of one entity ------------------------

TEST_F(Paging, RelationshipsByNameAndOfAnEntity) {
    for (unsigned seed : {9u, 10u, 11u}) {
        std::mt19937 rng(seed);
        DictText d;
        d.diagram("L0", "SALES");
        const int entities = 6;
        for (int e = 0; e < entities; ++e)
            d.entity("E" + std::to_string(e), ref(e + 1), "ENT" + std::to_string(e), e == 2, "L0");
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 60)(rng);
        const auto rn = names(rng, n);
        struct Rel {
            std::string ref, name;
            int from, to;
        };
        std::vector<Rel> rels;
        for (std::size_t i = 0; i < n; ++i) {
            // Entity 0 takes part in most of them, at either end or both.
            int from = static_cast<int>(rng() % entities), to = static_cast<int>(rng() % entities);
            // In two of three relationships one end, chosen at random, becomes entity 0. That
            // gives it a long list, including relationships from the entity to itself.
            if (rng() % 3) (rng() % 2 ? from : to) = 0;
            Rel r{ref(static_cast<int>(i) + 1), rn[i], from, to};
            d.relship("R" + std::to_string(i), r.ref, r.name, rng() % 2 ? 'Y' : 'N', "L0",
                      "E" + std::to_string(from), "E" + std::to_string(to));
            rels.push_back(r);
        }
        dictionary(d.str());
        current_diagram("SALES");
        // An entity made with the opmas flag, here number 2, is marked 'O' at either end; the
        // others get 'M' on the from side and 'D' on the to side. The single flag is random and
        // must not affect the entry.
        auto entry = [](const Rel& r) {
            auto mark = [](int e, char side) { return e == 2 ? 'O' : side; };
            return r.ref + "|" + r.name + "|" + ref(r.from + 1) + mark(r.from, 'M') + "|" +
                   ref(r.to + 1) + mark(r.to, 'D');
        };
        for (const char* prefix : kPrefixes) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " by name, prefix " + prefix);
            std::vector<Rel> want;
            for (const auto& r : rels)
                if (r.name.rfind(prefix, 0) == 0) want.push_back(r);
            std::sort(want.begin(), want.end(),
                      [](const Rel& a, const Rel& b) { return a.name < b.name; });
            Entries oracle;
            for (const auto& r : want)
                oracle.push_back(entry(r));
            SC_LISTRELSHIPS(0, plat::rtl::PStr<31>(prefix));
            check_paging(oracle, 7);
        }
        for (int e : {0, 1}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " of entity " + std::to_string(e));
            // The list has two runs, first the relationships that start at the entity and then
            // those that end there, each in stored order. Names play no part in it.
            Entries oracle;
            for (const auto& r : rels)
                if (r.from == e) oracle.push_back(entry(r));
            for (const auto& r : rels)
                if (r.to == e && r.from != e) oracle.push_back(entry(r)); // itself: listed once
            ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("ENT" + std::to_string(e))), 0);
            SC_LISTRELSHIPS(1, plat::rtl::PStr<31>());
            check_paging(oracle, 7);
        }
    }
}

// Pages that end exactly where the entity's "from" relationships end and its "to"
// relationships begin.
TEST_F(Paging, RelationshipsOfAnEntityAcrossItsTwoEnds) {
    // With 7 entries to a page, {7, 3} changes ends exactly at a page end, {7, 0} must not
    // announce a second page, {0, 7} starts in the second run, and {3, 4} mixes both on one full
    // page.
    const std::pair<int, int> counts[] = {{7, 3}, {14, 7}, {7, 0}, {0, 7}, {3, 4}, {7, 7}};
    for (auto [froms, tos] : counts) {
        SCOPED_TRACE(std::to_string(froms) + " from, " + std::to_string(tos) + " to");
        DictText d;
        d.diagram("L0", "SALES");
        for (int e = 0; e < 3; ++e)
            d.entity("E" + std::to_string(e), ref(e + 1), "ENT" + std::to_string(e), false, "L0");
        Entries oracle;
        int n = 0;
        auto add = [&](int from, int to) {
            ++n;
            // Names fall as references rise, REL99, REL98 and so on, so a list that came out in
            // name order would be the reverse of what is expected.
            const std::string r = ref(n), name = "REL" + std::to_string(100 - n);
            d.relship("R" + std::to_string(n), r, name, 'N', "L0", "E" + std::to_string(from),
                      "E" + std::to_string(to));
            if (from == 0 || to == 0)
                oracle.push_back(r + "|" + name + "|" + ref(from + 1) + "M|" + ref(to + 1) + "D");
        };
        for (int i = 0; i < froms; ++i)
            add(0, 1 + i % 2);
        for (int i = 0; i < tos; ++i)
            add(1 + i % 2, 0);
        add(1, 2); // not the entity's
        dictionary(d.str());
        current_diagram("SALES");
        ASSERT_EQ(AC_FINDNAMED(AC_ENTITY, ' ', ACNAME("ENT0")), 0);
        SC_LISTRELSHIPS(1, plat::rtl::PStr<31>());
        check_paging(oracle, 7);
        // Left and opened again on each of its pages.
        for (bool more = true; more;) {
            const Entries page = shown();
            SC_OPENLIST(1, AC_RELATION, 'R', 0, Set8("RLNTYPE"), 0, 0);
            // A kind of 0 and a blank set ask for list 0 as its own header describes it, and no
            // fill call is needed.
            SC_OPENLIST(0, 0, ' ', 0, Set8(), 0, 2);
            EXPECT_EQ(shown(), page);
            more = LISTPANEL.moreafter;
            if (more) SC_PAGELIST(2, 0);
        }
    }
}

// ---- Usage mode: entity data items of a data structure, and fields by name ------------------

TEST_F(Paging, UsagesOfADataStructure) {
    DictText d;
    d.diagram("L0", "SALES");
    for (int e = 0; e < 4; ++e)
        d.entity("E" + std::to_string(e), ref(e + 1), "ENT" + std::to_string(e), false, "L0");
    d.dataitem("I0", ref(1));
    d.datastr("DS0", "ADDRESS", "I0");
    Entries items;
    for (int i = 1; i <= 40; ++i) {
        // Items go round the four entities, so neighbouring entries have different users: item 1
        // belongs to E1, item 3 to E3 and item 4 to E0.
        const int e = i % 4;
        d.item("ED" + std::to_string(i), ref(i), "R" + std::to_string(i), ' ', ' ', ' ',
               "E" + std::to_string(e), "DS0");
        items.push_back(ref(i) + "|ADDRESS_{R" + std::to_string(i) + "}|" + ref(e + 1) + "|ENT" +
                        std::to_string(e));
    }
    // Relations whose fields carry the structure's name, linked through RLNSYN and RAWSYN.
    Entries syn, raw;
    for (int r = 0; r < 9; ++r) {
        const char set = r % 3 == 0 ? 'R' : 'O';
        d.relation("N" + std::to_string(r), ref(r + 1), "REL" + std::to_string(r), set);
        // Both links must be written before rfe() starts a new record, since they belong to the
        // relation.
        d.raw("  in RLNSYN DS0\n  in RAWSYN DS0\n");
        std::vector<RFEFIELD> f;
        for (int k = 0; k < 4; ++k) {
            // Each relation uses the structure in two of its four fields, alternately fields 1 and
            // 3 or 2 and 4. That gives 18 entries through RAWSYN, which run over a page end, and
            // 12 through RLNSYN from the six 'O' relations.
            const bool uses = (k + r) % 2 == 0;
            const std::string name =
                uses ? (k == 0 ? "ADDRESS" : "ADDRESS_{P" + std::to_string(k) + "}")
                     : "OTHER" + std::to_string(k);
            f.push_back(field(ref(k + 1), name));
            if (!uses) continue;
            const std::string e =
                ref(k + 1) + "|" + name + "|" + ref(r + 1) + "|REL" + std::to_string(r);
            raw.push_back(e);
            if (set == 'O') syn.push_back(e);
        }
        d.rfe("N" + std::to_string(r), f);
    }
    dictionary(d.str());
    current_diagram("SALES");
    {
        SCOPED_TRACE("entity data items");
        ASSERT_EQ(DML_FINDBYSORTKEY("DSNAMES", ACNAME("ADDRESS").bytes()), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("EDISYN,DSNAMES"), 0);
        SC_LISTUSAGES(Set8("EDISYN"), ' ');
        check_paging(items, 15);
    }
    // RLNSYN with 'O' must leave out the 'R' relations, while RAWSYN with 'R' is expected to list
    // relations of both sets. The structure is found again each time, as the walk before has moved
    // the current records.
    for (auto [set, q, oracle] :
         {std::tuple{"RLNSYN", 'O', &syn}, std::tuple{"RAWSYN", 'R', &raw}}) {
        SCOPED_TRACE(set);
        ASSERT_EQ(DML_FINDBYSORTKEY("DSNAMES", ACNAME("ADDRESS").bytes()), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER(AC_JOIN(set, "DSNAMES")), 0);
        SC_LISTUSAGES(Set8(set), q);
        check_paging(*oracle, 15);
    }
}

// The relations derived from one relation (RLNFROM), among others that are not:
// every page, forward and back, and the list left and rebuilt, holds only them.
TEST_F(Paging, DerivedRelationsInBothOrders) {
    DictText d;
    d.relation("P", ref(1000), "PARENT", 'T');
    Entries oracle;
    for (int i = 1; i <= 80; ++i) {
        // Names R101 to R180 rise with the references, so one oracle holds for both orders. The 40
        // even ones are derived from PARENT, and each lies between two relations that must not
        // appear.
        d.relation("N" + std::to_string(i), ref(i), "R" + std::to_string(100 + i), 'T');
        if (i % 2 == 0) {
            d.raw("  in RLNFROM P\n");
            oracle.push_back(ref(i) + "|R" + std::to_string(100 + i));
        }
    }
    dictionary(d.str());
    for (std::uint8_t order : {1, 0}) {
        SCOPED_TRACE("order " + std::to_string(order));
        ASSERT_EQ(AC_FINDNAMED(AC_RELATION, ' ', ACNAME("1000")), 0);
        ASSERT_EQ(DML_FIRSTUNDERMEMBER("RLNFROM,RLNREFS"), 0);
        SC_OPENLIST(0, AC_RELATION, ' ', 0, Set8("RLNFROM"), order, 0);
        SC_FILLLIST(plat::rtl::PStr<31>());
        check_paging(oracle, 30);
        // The walk ended on the first page, so this goes to the second and last one, with 10
        // entries. Leaving from there checks that the rebuild stays within the owner's relations.
        SC_PAGELIST(2, 0);
        const Entries page = shown();
        ASSERT_EQ(page, window(oracle, 30, 30));
        SC_OPENLIST(1, AC_RELATION, 'T', 0, Set8("RLNTYPE"), 0, 0);
        SC_OPENLIST(0, 0, ' ', 0, Set8(), 0, 2);
        EXPECT_EQ(shown(), page);
        EXPECT_TRUE(LISTPANEL.morebefore);
        EXPECT_FALSE(LISTPANEL.moreafter);
    }
}

// A page that ends on a field named as the structure, behind a composite of it in
// the same relation: the next page goes on after that field, not after the composite.
TEST_F(Paging, UsagesGoOnAfterABaseNameBehindItsComposite) {
    DictText d;
    d.dataitem("I0", ref(1));
    d.datastr("DS0", "ADDRESS", "I0");
    Entries all;
    for (int r = 1; r <= 9; ++r) {
        d.relation("N" + std::to_string(r), ref(r), "REL" + std::to_string(r), 'R');
        d.raw("  in RAWSYN DS0\n");
        std::vector<RFEFIELD> f;
        // Relations 1 and 9 have only the bare name and the seven between have two fields, 1 + 14
        // + 1 = 16 entries. Entry 15 is therefore the bare name in REL8, behind its composite, and
        // only REL9 is left for the next page.
        if (r != 1 && r != 9) f.push_back(field(ref(1), "ADDRESS_{P1}"));
        f.push_back(field(ref(2), "ADDRESS"));
        for (const RFEFIELD& x : f)
            all.push_back(x.ref.str() + "|" + x.name.str() + "|" + ref(r) + "|REL" +
                          std::to_string(r));
        d.rfe("N" + std::to_string(r), f);
    }
    dictionary(d.str());
    ASSERT_EQ(DML_FINDBYSORTKEY("DSNAMES", ACNAME("ADDRESS").bytes()), 0);
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("RAWSYN,DSNAMES"), 0);
    SC_LISTUSAGES(Set8("RAWSYN"), 'R');
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(shown(), window(all, 0, 15));
    EXPECT_EQ(line(15).name.str(), "ADDRESS");
    SC_PAGELIST(2, 0);
    EXPECT_EQ(shown(), window(all, 15, 15));
    SC_PAGELIST(3, 0);
    EXPECT_EQ(shown(), window(all, 0, 15));
}

// ---- Rebuilding a list that the panel left ----------------------------------------------------

class Rebuild : public Paging {
  protected:
    void SetUp() override {
        Paging::SetUp();
        DictText d;
        for (int i = 1; i <= 50; ++i) {
            char name[8];
            // Two digits with a leading zero make name order the same as number order, so all[0]
            // is R01 and all[49] is R50.
            std::snprintf(name, sizeof name, "R%02d", i);
            d.relation("N" + std::to_string(i), ref(i), name, 'T');
        }
        d.relation("X", ref(99), "SOLO", 'R');
        dictionary(d.str());
        for (int i = 1; i <= 50; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "R%02d", i);
            all.push_back(ref(i) + "|" + name);
        }
    }
    Entries all;
};

TEST_F(Rebuild, AListComesBackAsItWasLeft) {
    open(AC_RELATION, 'T', 0, "RLNTYPE", 0, "");
    SC_PAGELIST(2, 0); // records 31 to 50
    SC_SELECTNAME(plat::rtl::PStr<31>("40"), 'N');
    const Entries left = shown();
    SC_OPENLIST(1, AC_RELATION, 'R', 0, Set8("RLNTYPE"), 0, 0);
    SC_FILLLIST(plat::rtl::PStr<31>());
    EXPECT_EQ(shown(), (Entries{ref(99) + "|SOLO"}));
    SC_OPENLIST(0, 0, ' ', 0, Set8(), 0, 1);
    EXPECT_EQ(shown(), left);
    EXPECT_TRUE(LISTPANEL.morebefore);
    EXPECT_FALSE(LISTPANEL.moreafter);
    EXPECT_EQ(LISTPANEL.entry, 10); // the selection is found again, the bar not drawn
    EXPECT_EQ(LISTPANEL.capacity, 30);
    // List 1 again: its only entry is the first, so nothing before it.
    SC_OPENLIST(1, 0, ' ', 0, Set8(), 0, 2);
    EXPECT_EQ(shown(), (Entries{ref(99) + "|SOLO"}));
    EXPECT_FALSE(LISTPANEL.morebefore);
}

TEST_F(Rebuild, WithoutATopEntryTheListFillsFromItsEnd) {
    open(AC_RELATION, 'T', 0, "RLNTYPE", 0, "R4");
    // The start "R4" matches R40 to R49, which are positions 39 to 48 in all.
    EXPECT_EQ(shown(), window(all, 39, 10));
    // Left while empty: no top entry; rebuilt backwards from the last record.
    SC_OPENLIST(1, AC_RELATION, 'R', 0, Set8("RLNTYPE"), 0, 0);
    SC_FILLLIST(plat::rtl::PStr<31>("NONE"));
    EXPECT_TRUE(shown().empty());
    SC_OPENLIST(2, AC_RELATION, 'R', 0, Set8("RLNTYPE"), 0, 0);
    SC_OPENLIST(1, 0, ' ', 0, Set8(), 0, 2);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(LISTPANEL.morebefore);
    EXPECT_FALSE(LISTPANEL.moreafter);
    // A list whose header is filled but whose top is empty: the last 30 records.
    LISTPANEL.headers[3] = LISTHEADER{};
    LISTPANEL.headers[3].kind = AC_RELATION;
    LISTPANEL.headers[3].qualifier = 'T';
    LISTPANEL.headers[3].set.assign("RLNTYPE");
    LISTPANEL.headers[3].filled = true;
    // Without a top entry the page is filled backwards from R50 to R21, so there are records
    // before it.
    SC_OPENLIST(3, 0, ' ', 0, Set8(), 0, 2);
    EXPECT_EQ(shown(), window(all, 20, 30));
    EXPECT_TRUE(LISTPANEL.morebefore);
    // Few records: moved to the top, no more flags.
    LISTPANEL.headers[4] = LISTPANEL.headers[3];
    LISTPANEL.headers[4].start.assign("R1");
    SC_OPENLIST(4, 0, ' ', 0, Set8(), 0, 2);
    EXPECT_EQ(shown(), window(all, 9, 10));
    EXPECT_EQ(line(1).ref.str(), ref(10));
    EXPECT_FALSE(LISTPANEL.morebefore);
    EXPECT_FALSE(LISTPANEL.moreafter);
}

TEST_F(Rebuild, PagingBackFromThe10thRecordRestartsAtTheFirst) {
    // List 1 is opened first so that the header of list 0 is set by hand while another list is the
    // current one.
    SC_OPENLIST(1, AC_RELATION, 'T', 0, Set8("RLNTYPE"), 0, 0);
    LISTPANEL.headers[0] = LISTHEADER{};
    LISTPANEL.headers[0].kind = AC_RELATION;
    LISTPANEL.headers[0].qualifier = 'T';
    LISTPANEL.headers[0].set.assign("RLNTYPE");
    LISTPANEL.headers[0].filled = true;
    // With R10 on top the page runs from R10 to R39, which leaves nine records before it and
    // eleven after.
    LISTPANEL.headers[0].top.assign("R10");
    SC_OPENLIST(0, 0, ' ', 0, Set8(), 0, 2);
    EXPECT_EQ(shown(), window(all, 9, 30));
    EXPECT_TRUE(LISTPANEL.morebefore);
    EXPECT_TRUE(LISTPANEL.moreafter);
    // Only nine records come before the page, less than a full one, so the list starts again at
    // R01 with 30 lines instead of showing nine. Every line then has new contents and must be
    // flagged as changed.
    SC_PAGELIST(3, 0);
    EXPECT_EQ(shown(), window(all, 0, 30));
    EXPECT_FALSE(LISTPANEL.morebefore);
    EXPECT_TRUE(LISTPANEL.moreafter);
    for (int n = 1; n <= 30; ++n)
        EXPECT_TRUE(line(n).changed) << n;
}

} // namespace
