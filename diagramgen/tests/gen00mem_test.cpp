// The in-memory levelling and splitting (GEN_LEVELS, GEN_SPLITPHASE) against the
// step-by-step ones on the work items (GEN_LEVELSDML, GEN_SPLITPHASEDML): many
// generated and hand-worked schemas laid out in-process both ways on two copies of
// one dictionary; the files of every layout, the levels, the screen and the whole
// dictionary's text form must be byte-identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/DS004.h"
#include "diagramgen/gen00.h"
#include "diagramgen/gen01a.h"
#include "diagramgen/gen01b.h"
#include "diagramgen/gen03.h"
#include "diagramgen/tests/gen_fixture.h"
#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dbm_text.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

namespace {

namespace fs = std::filesystem;
using gentest::Graph;

enum class Way { Dml, Memory, AsWrittenOnly };

class Equivalence : public gentest::GenDb {
  protected:
    // Every schema laid out in turn, levelled one way: what each layout wrote (file
    // names and bytes, the levels, row 12), then the whole dictionary's text form.
    std::vector<std::string> lay_out(const std::vector<Graph>& schemas, Way way, std::string& dump,
                                     int* fallbacks = nullptr) {
        const fs::path db = dir() / "db" / (way == Way::Dml ? "dml.db" : "mem.db");
        fs::create_directories(db.parent_path());
        std::string error;
        EXPECT_TRUE(plat::dbm::text::load(gentest::dictionary_text(schemas), "fixture", db.string(),
                                          true, error))
            << error;
        EXPECT_TRUE(plat::dbm::open_run_unit(db.string(), error)) << error;
        std::vector<std::string> out;
        for (const Graph& g : schemas)
            out.push_back(lay_out_one(g, way, fallbacks));
        plat::dbm::close_run_unit();
        auto store = plat::dbm::Store::open(db.string(), plat::dbm::Store::Mode::ReadOnly, error);
        EXPECT_TRUE(store) << error;
        if (store) {
            EXPECT_TRUE(plat::dbm::text::dump(*store, dump, error)) << error;
        }
        return out;
    }

    // Compares the two ways over the schemas; with count, returns how many of them
    // need the fall-back to the sound rules (0 without).
    int compare(const std::vector<Graph>& schemas, bool count = false) {
        phase1_ = phase2_ = 0;
        std::string dml_dump, mem_dump;
        const auto dml = lay_out(schemas, Way::Dml, dml_dump);
        const auto mem = lay_out(schemas, Way::Memory, mem_dump);
        EXPECT_EQ(dml.size(), mem.size());
        for (std::size_t i = 0; i < std::min(dml.size(), mem.size()); ++i)
            EXPECT_EQ(dml[i], mem[i]) << "schema " << schemas[i].schema;
        EXPECT_EQ(dml_dump, mem_dump);
        EXPECT_NE(dml_dump.find("PDRWORK"), std::string::npos);
        int fallbacks = 0;
        if (count) {
            std::string unused;
            lay_out(schemas, Way::AsWrittenOnly, unused, &fallbacks);
        }
        return fallbacks;
    }

  private:
    std::string lay_out_one(const Graph& g, Way way, int* fallbacks) {
        GEN01A_INIT();
        GEN01B_INIT();
        GEN03_INIT();
        GEN_RUN = GENRUN{};
        GEN_RUN.widthexceeded = false;
        DS_CLEARLINE(12, 7);
        plat::rtl::PStr<33> key(g.schema);
        EXPECT_EQ(DML_FINDBYSORTKEY("PDSNAMES", key.bytes()), 0);
        EXPECT_EQ(DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), 0);
        GEN_NUMBER(GEN_RUN.recordcount, GEN_RUN.totalcount);
        GEN_RUN.gridwidth = GEN_GRIDWIDTH(GEN_RUN.recordcount);
        GEN_RUN.targetwidth = GEN_TARGETWIDTH(GEN_RUN.gridwidth);

        std::int16_t levels = 0;
        if (way == Way::AsWrittenOnly) {
            if (!GEN_LEVELSBY(levels, GENRULES::AsWritten)) ++*fallbacks;
            return "";
        }
        if (way == Way::Dml)
            GEN_LEVELSDML(levels);
        else
            GEN_LEVELS(levels);
        std::string out = "levels " + std::to_string(levels) + "\n";
        const std::int16_t levelled = levels;

        // The rest of the main flow, as the program runs it.
        auto split = way == Way::Dml ? GEN_SPLITPHASEDML : GEN_SPLITPHASE;
        GEN_RESTORESELFSETS();
        std::int16_t widest = 0, width = 0;
        GEN_WIDESTLEVEL(levels, widest, width);
        split(levels, widest, width, GEN_MAXRECORDS);
        GEN_RUN.levels1 = levels;
        GEN_RUN.widest1 = widest;
        GEN_RUN.width1 = width;
        GEN_ENTCREATE();
        split(levels, widest, width, GEN_RUN.targetwidth);
        if (way == Way::Memory) {
            phase1_ += GEN_RUN.levels1 > levelled;
            phase2_ += levels > GEN_RUN.levels1;
        }
        out += "split " + std::to_string(GEN_RUN.levels1) + " " + std::to_string(widest) + " " +
               std::to_string(width) + " " + std::to_string(levels) + "\n";
        GEN_RUN.levels2 = levels;
        GEN_RUN.widest2 = widest;
        GEN_RUN.width2 = width;
        GEN_ENTFINAL();
        GEN_RECS = std::make_unique<RECTABLE>();
        GEN_PLACECOLUMNS();
        GEN_RECS.reset();
        GEN_WIDESTCOLUMN(GEN_RUN.widestcolumn);
        GEN_WRITEPICGEN("OUT.JEV", g.schema);
        GEN_ENTFILE.close();
        GEN_LEVELPFILE.close();

        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir()))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out += f.filename().string() + " " + std::to_string(bytes.str().size()) + "\n" +
                   bytes.str() + "\n";
            in.close();
            fs::remove(f);
        }
        return out + row(12);
    }

  protected:
    // Schemas of the last comparison that the first and the second split phase split.
    int phase1_ = 0, phase2_ = 0;
};

Graph graph(const std::string& schema, std::vector<std::string> records,
            std::vector<std::pair<int, int>> sets) {
    Graph g;
    g.schema = schema;
    g.records = std::move(records);
    g.sets = std::move(sets);
    return g;
}

std::string name(const char* prefix, int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%s%04d", prefix, n);
    return b;
}

TEST_F(Equivalence, HandWorkedSchemas) {
    enum { A, B, C, D, R };
    const std::vector<std::string> abcdr{"A", "B", "C", "D", "R"};
    std::vector<Graph> schemas{
        graph("CHAIN", {"A", "B", "R"}, {{2, 0}, {0, 1}}),
        graph("SHORTCUT", {"A", "B", "R"}, {{2, 0}, {0, 1}, {2, 1}}),
        graph("CYCLE", {"A", "B", "R"}, {{2, 0}, {0, 1}, {1, 0}}),
        graph("CLOSED", {"A", "B"}, {{0, 1}, {1, 0}}),
        graph("SELF", {"A", "R"}, {{1, 0}, {0, 0}}),
        graph("SELFONLY", {"A", "B", "R", "X"}, {{2, 0}, {0, 1}, {3, 3}}),
        graph("SELFTWO", {"A", "R", "X"}, {{1, 0}, {2, 2}}),
        graph("RESTORE", {"A", "B", "R"}, {{2, 0}, {0, 1}, {1, 0}, {1, 1}}),
        graph("STALE", abcdr, {{R, A}, {A, D}, {B, A}, {D, R}, {C, B}, {B, D}, {A, B}}),
        graph("PASTEND", abcdr, {{A, D}, {D, A}, {D, C}, {B, B}, {C, D}, {R, C}, {B, A}}),
        graph("NOSETS", {"A", "B", "C"}, {}),
        graph("ONE", {"A"}, {}),
        graph("ONESELF", {"A"}, {{0, 0}}),
    };
    Graph fan = graph("FANOUT", {"C1", "C2", "C3", "C4", "C5", "C6", "M", "P"}, {});
    for (int c = 0; c < 6; ++c)
        fan.sets.push_back({7, c});
    for (int c = 0; c < 6; ++c)
        fan.sets.push_back({c, 6});
    fan.opmas = {2};
    schemas.push_back(fan);
    // 224 records under 8 roots, split by both phases: operational masters, members
    // owning 0, 1 or 3 sets into a few shared records, some of them members twice.
    Graph wide = graph("WIDE", {}, {});
    for (int r = 0; r < 8; ++r)
        wide.records.push_back(name("R", r));
    for (int i = 8; i < 232; ++i) {
        wide.records.push_back(name("W", i));
        wide.sets.push_back({i % 8, i});
        if (i % 7 == 0) wide.sets.push_back({(i * 3) % 224 + 8, i});
        if (i % 17 == 0) wide.opmas.push_back(i);
    }
    for (int g = 0; g < 6; ++g)
        wide.records.push_back(name("G", g));
    for (int i = 9; i < 232; i += 2)
        for (int k = 0; k < i % 4; ++k)
            wide.sets.push_back({i, 232 + (i + k) % 6});
    schemas.push_back(wide);
    // The two schemas above whose rules as written fail take the fall-back.
    EXPECT_EQ(compare(schemas, true), 2);
    EXPECT_EQ(phase1_, 1);
    EXPECT_GE(phase2_, 2);
}

// Schemas of kind c: cyclic with 1.5 sets a record, d: cyclic with 2, s: sparse
// cyclic, a: acyclic.
Graph generated(char kind, int n, unsigned seed) {
    const std::string label = std::string(1, kind) + std::to_string(seed) + "_";
    switch (kind) {
    case 'c': return gentest::random_graph(n, n + n / 2, seed, true, name(label.c_str(), n));
    case 'd': return gentest::random_graph(n, 2 * n, seed, true, name(label.c_str(), n));
    case 's': return gentest::random_graph(n, n / 2 + 1, seed, true, name(label.c_str(), n));
    default: return gentest::random_graph(n, n + n / 2, seed, false, name(label.c_str(), n));
    }
}

// Sizes 1..60: every size sparse and moderately cyclic, denser and acyclic ones
// among them (the dense large ones cost the step-by-step levelling seconds).
TEST_F(Equivalence, GeneratedSchemasUpToSixty) {
    std::vector<Graph> schemas;
    for (int n = 1; n <= 60; ++n) {
        const unsigned seed = static_cast<unsigned>(n) * 11u;
        schemas.push_back(generated('s', n, seed));
        if (n <= 30 || n % 6 == 0) schemas.push_back(generated('c', n, seed + 1));
        if (n <= 16 || n % 12 == 0) schemas.push_back(generated('d', n, seed + 2));
        if (n % 3 == 0) schemas.push_back(generated('a', n, seed + 3));
    }
    compare(schemas);
    EXPECT_GT(phase2_, 20);
}

TEST_F(Equivalence, GeneratedSchemasOfHundredAndThreeHundredFifty) {
    // 350 records with 500 sets: the most that needs no limit prompt.
    compare({generated('c', 100, 1), generated('a', 100, 2), generated('s', 350, 3),
             gentest::random_graph(350, 500, 1, true, "C350"),
             gentest::random_graph(350, 500, 5, false, "A350")});
    EXPECT_EQ(phase2_, 5);
}

// The wide sweep (minutes; run with --gtest_also_run_disabled_tests): every size
// 1..60 of every kind under three seeds, five of 100 and three of 350 records with
// cycles; prints how many needed the fall-back.
TEST_F(Equivalence, DISABLED_WideSweep) {
    std::vector<Graph> small, large;
    for (unsigned round = 1; round <= 3; ++round)
        for (int n = 1; n <= 60; ++n)
            for (char kind : {'s', 'c', 'd', 'a'})
                small.push_back(generated(kind, n, 1000u * round + static_cast<unsigned>(n)));
    for (unsigned seed = 11; seed <= 15; ++seed)
        large.push_back(generated('c', 100, seed));
    for (unsigned seed = 21; seed <= 23; ++seed)
        large.push_back(gentest::random_graph(350, 500, seed, true, name("L", seed)));
    const int a = compare(small, true);
    const int b = compare(large, true);
    std::printf("schemas %zu + %zu, fall-backs %d + %d\n", small.size(), large.size(), a, b);
}

} // namespace
