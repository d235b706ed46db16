// vorel2 beside Graphviz dot on generated schemas of 100, 350 and 1,000 records, acyclic
// and with cycles. Each layout is measured by one crossing counter of ours: straight
// segments between (column, level) points that cross, edges against the levels, the
// total level span, the widest level and the number of levels. dot runs free (its own
// ranks) and with vorel2's levels held fixed. Not run by ctest; dot is optional.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "diagramgen/tests/gen_fixture.h"
#include "platform/dbm/dbm_text.h"
#include "tests/driver/driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Levels count downward from 1 at the top. The x is a column for vorel2 and a drawing coordinate
// for dot, so it is comparable only within one layout.
struct Point {
    double x = 0;
    int level = 0;
};

// A layout's measures, the edges being the schema's sets without the self-references.
struct Measures {
    long crossings = 0;
    // Edges that lead to a smaller level number. An edge within one level adds nothing here or to
    // the span.
    long upward = 0;
    long span = 0;
    int width = 0;
    // The highest level number in use, which equals the count of levels when they run from 1
    // without gaps.
    int levels = 0;
};

// Tells on which side of the line from a to b the point c lies, as 1 or -1, or 0 when it is
// practically on the line. With a (0,0) and b (2,0), c (1,1) gives 1 and c (1,-1) gives -1.
int orient(double ax, double ay, double bx, double by, double cx, double cy) {
    double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0;
}

// The points are indexed by the record numbers in sets, so p needs an entry for each record.
// Crossings are found by testing each pair of edges once: 1430 edges make about a million pairs.
Measures measure(const std::vector<Point>& p, const std::vector<std::pair<int, int>>& sets) {
    Measures m;
    std::vector<std::pair<int, int>> edges;
    for (auto [a, b] : sets)
        if (a != b) edges.push_back({a, b});
    std::map<int, int> width;
    for (const Point& q : p)
        m.levels = std::max(m.levels, q.level), ++width[q.level];
    for (auto& [l, w] : width)
        m.width = std::max(m.width, w);
    for (auto [a, b] : edges) {
        if (p[b].level < p[a].level) ++m.upward;
        m.span += std::abs(p[b].level - p[a].level);
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Point &a = p[edges[i].first], &b = p[edges[i].second];
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const auto [c0, d0] = edges[j];
            // Edges that share a record meet at its point, which is no crossing.
            if (c0 == edges[i].first || c0 == edges[i].second || d0 == edges[i].first ||
                d0 == edges[i].second)
                continue;
            const Point &c = p[c0], &d = p[d0];
            int o1 = orient(a.x, a.level, b.x, b.level, c.x, c.level);
            int o2 = orient(a.x, a.level, b.x, b.level, d.x, d.level);
            int o3 = orient(c.x, c.level, d.x, d.level, a.x, a.level);
            int o4 = orient(c.x, c.level, d.x, d.level, b.x, b.level);
            // Both segments must have their ends strictly on opposite sides of the other. Edges
            // (0,1)-(1,2) and (1,1)-(0,2) give the products -1 and -1 and count. A mere touch or
            // an overlap on one line gives a 0 and doesn't.
            if (o1 * o2 < 0 && o3 * o4 < 0) ++m.crossings;
        }
    }
    return m;
}

// Runs a program in a folder with an environment; its exit code.
int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const fs::path& dir) {
    // The arrays only point into the caller's strings, which outlive the call. Both need a closing
    // null pointer.
    std::vector<char*> a, e;
    for (const std::string& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const std::string& s : env)
        e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The folder is changed in the child only, so this process keeps its own. The child's standard
    // output is discarded while its error output stays visible.
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program that can't be started or is ended by a signal gives -1, so 0 means a normal,
    // successful exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The environment variable, when set, overrides the folder compiled in.
fs::path bin_dir() {
    const char* b = std::getenv("KORVELDIN_BIN_DIR");
    return b ? fs::path(b) : fs::path(KORVELDIN_BIN_DIR);
}

bool have_dot() {
    // Tried once, on the first call, and the answer is kept for the rest of the run.
    static const bool found = spawn({"dot", "-V"}, {"PATH=/usr/bin:/bin"}, fs::current_path()) == 0;
    return found;
}

// One generated schema with its dictionary and a work folder.
struct Case {
    gentest::Graph graph;
    std::shared_ptr<korv::test::TempDir> tmp; // the work folder, gone with the case
    fs::path dir;
    // Indexed by record number. It is empty until a run has been read, which BM_dot uses as its
    // test.
    std::vector<Point> vorel2; // from the last vorel2 run
    Measures vorel2m;
};

// The cases of the run; their work folders go when the program ends.
struct Cases {
    std::map<std::pair<int, bool>, Case> all;
};

// Builds each case on first request and returns the same one afterwards, so vorel2 and dot lay out
// the same graph. The reference stays valid because a std::map doesn't move its entries.
Case& prepare(int n, bool cycles) {
    static Cases store;
    auto& cases = store.all;
    auto key = std::make_pair(n, cycles);
    auto it = cases.find(key);
    if (it != cases.end()) return it->second;
    Case& c = cases[key];
    // About 1.43 sets per record, rounded down: 143, 500 and 1430 sets for 100, 350 and 1000
    // records.
    const int s = n * 143 / 100;
    // The seed depends only on n, so it is the same in each run.
    c.graph = gentest::random_graph(n, s, 7u + static_cast<unsigned>(n), cycles, "BENCH");
    c.tmp = std::make_shared<korv::test::TempDir>();
    c.dir = c.tmp->path();
    std::string error;
    if (!plat::dbm::text::load(gentest::dictionary_text({c.graph}), "bench",
                               (c.dir / "dictionary.db").string(), true, error))
        throw std::runtime_error(error);
    std::ofstream(c.dir / "keys.txt") << "YY";
    return c;
}

bool run_vorel2(Case& c) {
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(c.dir / "GENPIC.DM", std::ios::binary) << gentest::genpic("BENCH", "BENCH.JEV");
    const char* data = std::getenv("KORVELDIN_BUILD_DATA");
    // The child gets exactly these variables and inherits none, so anything else it should see has
    // to be added here.
    std::vector<std::string> env{"LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                                 "KORVELDIN_KEYS=" + (c.dir / "keys.txt").string(),
                                 "KORVELDIN_DICTIONARY=" + (c.dir / "dictionary.db").string()};
    return spawn({(bin_dir() / "vorel2").string(), data ? data : KORVELDIN_BUILD_DATA}, env,
                 c.dir) == 0;
}

// Needs the output of an earlier run_vorel2. The entries are taken in file order as the points of
// records 0, 1, 2 and so on.
void read_vorel2(Case& c) {
    auto ents = gentest::entfile(slurp(c.dir / "ENTFILE.DM"));
    c.vorel2.clear();
    for (const auto& e : ents)
        c.vorel2.push_back({static_cast<double>(e.column), e.level});
    c.vorel2m = measure(c.vorel2, c.graph.sets);
}

// The graph for dot; with fixed levels, one invisible anchor per level holds each rank.
std::string dot_text(const Case& c, bool fixed) {
    std::string t = "digraph S {\n";
    const int n = static_cast<int>(c.graph.records.size());
    for (int i = 0; i < n; ++i)
        t += "n" + std::to_string(i) + ";\n";
    if (fixed) {
        std::map<int, std::vector<int>> by;
        for (int i = 0; i < n; ++i)
            by[c.vorel2[i].level].push_back(i);
        // The map is sorted, so levels come top first. Level 2 with records 3 and 7 becomes
        // "{rank=same; L2 [style=invis]; n3; n7;}".
        for (auto& [l, nodes] : by) {
            t += "{rank=same; L" + std::to_string(l) + " [style=invis];";
            for (int i : nodes)
                t += " n" + std::to_string(i) + ";";
            t += "}\n";
        }
        // Chains the anchors so that each level ranks below the one before. This needs at least
        // one record, since std::next must not be applied to the end of an empty map.
        for (auto it = by.begin(); std::next(it) != by.end(); ++it)
            t += "L" + std::to_string(it->first) + " -> L" + std::to_string(std::next(it)->first) +
                 " [style=invis];\n";
    }
    // With fixed levels the sets must not influence the ranks, so constraint=false leaves these to
    // the anchor chain.
    for (auto [a, b] : c.graph.sets)
        t += "n" + std::to_string(a) + " -> n" + std::to_string(b) +
             (fixed ? " [constraint=false];\n" : ";\n");
    return t + "}\n";
}

// Positions from dot -Tplain: the rank is the index of the node's distinct y, top first.
std::vector<Point> read_plain(const std::string& text, int n) {
    std::vector<Point> p(n);
    std::vector<double> ys(n, 0);
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word != "node") {
            std::string rest;
            std::getline(in, rest);
            continue;
        }
        std::string name;
        double x, y;
        in >> name >> x >> y;
        std::string rest;
        std::getline(in, rest);
        // Skips the anchors, whose names begin with L, so they don't count as records or widen a
        // level.
        if (name.size() > 1 && name[0] == 'n') {
            int i = std::stoi(name.substr(1));
            p[i].x = x;
            ys[i] = y;
        }
    }
    // In dot's plain output y grows upward, so sorting from the largest puts the top rank first.
    // The values 5.5, 3.5, 5.5 give the levels 1, 2, 1.
    std::set<double, std::greater<double>> distinct(ys.begin(), ys.end());
    std::vector<double> order(distinct.begin(), distinct.end());
    for (int i = 0; i < n; ++i)
        p[i].level =
            static_cast<int>(std::find(order.begin(), order.end(), ys[i]) - order.begin()) + 1;
    return p;
}

void report(benchmark::State& state, const Measures& m) {
    state.counters["crossings"] = static_cast<double>(m.crossings);
    state.counters["upward"] = static_cast<double>(m.upward);
    state.counters["span"] = static_cast<double>(m.span);
    state.counters["width"] = m.width;
    state.counters["levels"] = m.levels;
}

void BM_vorel2(benchmark::State& state) {
    Case& c = prepare(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        if (!run_vorel2(c)) state.SkipWithError("vorel2 failed");
    // Reading and measuring come after the loop, so only writing the request and running vorel2
    // are timed.
    read_vorel2(c);
    report(state, c.vorel2m);
}

void BM_dot(benchmark::State& state, bool fixed) {
    if (!have_dot()) {
        state.SkipWithError("dot is not installed (Debian package graphviz)");
        return;
    }
    Case& c = prepare(static_cast<int>(state.range(0)), state.range(1) != 0);
    // A filter can select dot alone, and then vorel2 hasn't run yet. Its levels are fetched here,
    // outside the timed loop.
    if (c.vorel2.empty()) {
        run_vorel2(c);
        read_vorel2(c);
    }
    const fs::path in = c.dir / (fixed ? "fixed.gv" : "free.gv");
    const fs::path out = c.dir / "out.plain";
    std::ofstream(in) << dot_text(c, fixed);
    for (auto _ : state)
        if (spawn({"dot", "-Tplain", in.string(), "-o", out.string()}, {"PATH=/usr/bin:/bin"},
                  c.dir) != 0)
            state.SkipWithError("dot failed");
    auto p = read_plain(slurp(out), static_cast<int>(c.graph.records.size()));
    report(state, measure(p, c.graph.sets));
}

void sizes(benchmark::internal::Benchmark* b) {
    // Six cases per benchmark. The order of the pair matters: range(0) is read as the record count
    // and range(1) as the cycle flag.
    for (int n : {100, 350, 1000})
        for (int cyc : {0, 1})
            b->Args({n, cyc});
    // One iteration is one whole program run, so process start and file handling are part of the
    // time.
    b->ArgNames({"records", "cycles"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_vorel2)->Apply(sizes);
BENCHMARK_CAPTURE(BM_dot, free, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_dot, fixed_levels, true)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
