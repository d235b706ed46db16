// Test helpers for vorel2: graph schemas as dictionary text, random schemas, decoding
// and checking the layout files, and the in-process dictionary fixture.
#include "diagramgen/tests/gen_fixture.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <unistd.h>

#include "diagramgen/gen01a.h"
#include "diagramgen/gen01b.h"
#include "diagramgen/gen03.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_text.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

namespace gentest {

namespace {

// Right-aligns n in five characters, so 42 becomes three blanks and "42". The size test comes
// before the subtraction because both sides are unsigned and would wrap; a number of six or more
// digits comes through whole.
std::string ref5(int n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 5 ? 5 - s.size() : 0, ' ') + s;
}

// Low byte first. Each byte goes through uint8_t so that a char above 0x7F does not sign-extend
// into the other half; the outer cast then restores the sign: FF FF reads as -1. The caller must
// ensure that at + 1 lies inside b.
int get16(const std::string& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[at]) |
                                     static_cast<std::uint8_t>(b[at + 1]) << 8);
}

} // namespace

std::string dictionary_text(const std::vector<Graph>& schemas) {
    std::string t = "dictionary 1\n";
    // Declared outside the schema loop, so references run on from one schema to the next: after a
    // first schema of three records, the second one's SC1R0 has reference 4.
    int rec = 0, set = 0;
    for (std::size_t s = 0; s < schemas.size(); ++s) {
        const Graph& g = schemas[s];
        const std::string sc = "SC" + std::to_string(s);
        t += "record PDSCHEMA " + sc + "\n  PDSCNAME \"" + g.schema +
             "\"\n  PDSCTYPE \"JEV\"\n  in PDSNAMES\n";
        // Sets name their owner and member by label, so all records of the schema are written, and
        // their labels kept, before its first set.
        std::vector<std::string> label(g.records.size());
        for (std::size_t i = 0; i < g.records.size(); ++i) {
            label[i] = sc + "R" + std::to_string(i);
            bool opmas =
                std::find(g.opmas.begin(), g.opmas.end(), static_cast<int>(i)) != g.opmas.end();
            t += "record PDRECORD " + label[i] + "\n  PDRREF \"" + ref5(++rec) +
                 "\"\n  PDRNAME \"" + g.records[i] + "\"\n  PDRTYPE \"RECORD\"\n";
            if (opmas) t += "  PDROPMAS \"Y\"\n";
            t += "  in PDRECS " + sc + "\n  in PDRREFS\n";
        }
        for (std::size_t i = 0; i < g.sets.size(); ++i) {
            char name[16];
            // The name restarts at S0001 in each schema, while the reference beside it keeps
            // counting.
            std::snprintf(name, sizeof name, "S%04zu", i + 1);
            t += "record PDSET " + sc + "S" + std::to_string(i) + "\n  PDSREF \"" + ref5(++set) +
                 "\"\n  PDSNAME \"" + name + "\"\n  in PDSETS " + sc + "\n  in PDSREFS\n";
            // An index of -1 leaves out this one connection; the set still takes its name and
            // reference.
            if (g.sets[i].first >= 0) t += "  in PDRFROM " + label[g.sets[i].first] + "\n";
            if (g.sets[i].second >= 0) t += "  in PDRTO " + label[g.sets[i].second] + "\n";
        }
    }
    return t;
}

// n must be at least 1, since pick draws from 0 to n - 1. The seed fixes the graph for a given
// standard library; shuffle and the distributions may give other results on another.
Graph random_graph(int n, int s, unsigned seed, bool cycles, const std::string& name) {
    Graph g;
    g.schema = name;
    std::mt19937 rng(seed);
    for (int i = 0; i < n; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, "REC%04d", i + 1);
        g.records.push_back(b);
    }
    // A hidden order: sets run down it, or against it for the cycles.
    std::vector<int> rank(n);
    for (int i = 0; i < n; ++i)
        rank[i] = i;
    std::shuffle(rank.begin(), rank.end(), rng);
    std::uniform_int_distribution<int> pick(0, n - 1), pct(0, 99);
    for (int k = 0; k < s; ++k) {
        int a = pick(rng), b = pick(rng);
        // Without cycles nothing is drawn here, so the same seed yields different sets for the two
        // values of cycles.
        if (cycles && pct(rng) < 3) {
            g.sets.push_back({a, a});
            continue;
        }
        // Moves a chance self set on to the next record. With a single record the index stays the
        // same, and the set then joins that record to itself even without cycles.
        if (a == b) b = (b + 1) % n;
        if (n == 1) {
            g.sets.push_back({a, a});
            continue;
        }
        bool down = rank[a] < rank[b];
        bool back = cycles && pct(rng) < 15;
        // Ranks differ here, so the set runs either down or up. Owner rank 5, member rank 2 and no
        // wish to go back: both flags are false, and the swap makes it run from 2 to 5.
        if (down == back) std::swap(a, b);
        g.sets.push_back({a, b});
    }
    for (int i = 0; i < n; ++i)
        if (pct(rng) < 5) g.opmas.push_back(i);
    return g;
}

std::string genpic(const std::string& schema, const std::string& output) {
    return "Y\r\n" + schema + "\r\n" + output + "\r\n";
}

// Records are 20 bytes: a length byte, five key characters, then seven words from offset 6. A tail
// shorter than 20 bytes is not decoded, so 41 bytes give two records.
std::vector<Ent> entfile(const std::string& b) {
    std::vector<Ent> out;
    for (std::size_t at = 0; at + 20 <= b.size(); at += 20) {
        Ent e;
        e.key = b.substr(at + 1, static_cast<std::size_t>(static_cast<std::uint8_t>(b[at])));
        e.level1 = get16(b, at + 6);
        e.level = get16(b, at + 8);
        e.column = get16(b, at + 10);
        e.mlow = get16(b, at + 12);
        e.mhigh = get16(b, at + 14);
        e.olow = get16(b, at + 16);
        e.ohigh = get16(b, at + 18);
        out.push_back(e);
    }
    return out;
}

// A closing CR LF adds no empty line at the end, but an empty line between two others is kept.
// Text after the last CR LF counts as a line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Reverses get16 for values from -32768 to 32767; higher bits are dropped. 300 becomes 2C 01.
std::string w16(int v) {
    std::string s(2, '\0');
    s[0] = static_cast<char>(v & 0xFF);
    s[1] = static_cast<char>((v >> 8) & 0xFF);
    return s;
}

// The leading byte is the length, so a key takes six bytes and ref may have at most five digits.
std::string key(int ref) {
    return std::string(1, '\5') + ref5(ref);
}

// Returns the first property that fails. The line count is tested first because the code below
// indexes picgen up to 5; a line that does not start with a number makes stoi throw.
std::string check_layout(const std::vector<Ent>& ents, const std::vector<std::string>& picgen,
                         int records, int total, int target) {
    if (picgen.size() != 6) return "PICGEN.DM has " + std::to_string(picgen.size()) + " lines";
    if (static_cast<int>(ents.size()) != records)
        return "ENTFILE.DM has " + std::to_string(ents.size()) + " records";
    const int levels = std::stoi(picgen[5]);
    std::map<int, std::set<int>> columns;
    std::map<int, int> width;
    int widest = 0, deepest = 0;
    for (std::size_t i = 0; i < ents.size(); ++i) {
        const Ent& e = ents[i];
        const std::string at = "record " + std::to_string(i + 1) + ": ";
        if (e.level < 1 || e.level > levels) return at + "level " + std::to_string(e.level);
        if (e.column < 1) return at + "column " + std::to_string(e.column);
        // A repeated column fails wherever the two records stand in the file; gaps between columns
        // pass.
        if (!columns[e.level].insert(e.column).second)
            return at + "column " + std::to_string(e.column) + " twice on level " +
                   std::to_string(e.level);
        ++width[e.level];
        // This is the highest column number, not the number of records on a level: columns 2, 3
        // and 4 give a widest of 4 but a width of 3.
        widest = std::max(widest, e.column);
        deepest = std::max(deepest, e.level);
    }
    for (int l = 1; l <= levels; ++l) {
        if (!width.count(l)) return "level " + std::to_string(l) + " is empty";
        if (width[l] > target)
            return "level " + std::to_string(l) + " holds " + std::to_string(width[l]);
    }
    if (std::stoi(picgen[2]) != records) return "PICGEN line 3 " + picgen[2];
    if (std::stoi(picgen[3]) != total) return "PICGEN line 4 " + picgen[3];
    if (std::stoi(picgen[4]) != widest) return "PICGEN line 5 " + picgen[4];
    if (deepest != levels) return "deepest level " + std::to_string(deepest);
    return "";
}

// --- in-process fixture ------------------------------------------------------------------

void GenDb::SetUp() {
    BaseTest::SetUp();
    // Saved before the change of directory, which affects the whole process, so that TearDown can
    // go back.
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir());
    GEN01A_INIT();
    GEN01B_INIT();
    GEN03_INIT();
    GEN_RUN = GENRUN{};
}

// Undoes SetUp and load in reverse: the dictionary is closed first, and the work folder is no
// longer the current directory when the base class tears down.
void GenDb::TearDown() {
    plat::dbm::close_run_unit();
    std::filesystem::current_path(cwd_);
    BaseTest::TearDown();
}

// A failed ASSERT returns from this method only; the calling test runs on unless it checks for a
// fatal failure itself.
void GenDb::load(const std::vector<Graph>& schemas) {
    const std::string db = (dir() / "dictionary.db").string();
    std::string error;
    ASSERT_TRUE(plat::dbm::text::load(dictionary_text(schemas), "fixture", db, true, error))
        << error;
    ASSERT_TRUE(plat::dbm::open_run_unit(db, error)) << error;
}

void GenDb::select(const std::string& schema) {
    plat::rtl::PStr<33> name(schema);
    ASSERT_EQ(DML_FINDBYSORTKEY("PDSNAMES", name.bytes()), 0);
    ASSERT_EQ(DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), 0);
}

// Walks PDRECS of the current schema, so select must come first. Any status other than 0 ends the
// walk, and the map then holds what was read so far.
std::map<std::string, int> GenDb::levels() {
    std::map<std::string, int> out;
    DMLSTATUS st = DML_FINDFIRSTMEMBER("PDRECS");
    while (st == 0) {
        plat::rtl::PStr<33> name;
        // Fresh and zeroed for each record, so no value carries over from the one before.
        std::array<std::uint8_t, 2> w{};
        DML_GETMEMBERITEM("PDRNAME,PDRECS", name.bytes());
        DML_GETMEMBERITEM("PDRWORK,PDRECS", w);
        out[name.str()] = static_cast<std::int16_t>(w[0] | w[1] << 8);
        st = DML_FINDNEXTMEMBER("PDRECS");
    }
    return out;
}

std::vector<int> GenDb::cuts() {
    std::vector<int> out;
    // Starts from the schema current in PDSNAMES, so this too relies on select.
    DMLSTATUS st = DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES");
    while (st == 0) {
        std::array<std::uint8_t, 2> w{};
        DML_GETMEMBERITEM("PDSWORK,PDSETS", w);
        out.push_back(static_cast<std::int16_t>(w[0] | w[1] << 8));
        st = DML_FINDNEXTMEMBER("PDSETS");
    }
    return out;
}

} // namespace gentest
