// brontel's generation on a generated design of 350 records, 500 sets and 3,000
// elements with their options, beside the floor: the same records, elements, sets,
// extension values and descriptions read once through the manager in-process and
// the same number of bytes written. A run of an empty schema shows what starting the
// program costs. Not run by ctest; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_text.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"

// Times brngen, run as a child process, against a floor that walks the same dictionary in-process
// and writes as many bytes. The dictionary is generated as text and loaded once, on the first call
// of setup(), and the benchmarks share that folder and database. They also share csfsize:
// BM_Generate stores the size of BENCH.CSF, and BM_Floor generates the file itself if the size is
// still 0. Ratio collects the times as they are reported and prints the quotients at the end,
// after which main deletes the folder.
extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace L = plat::dbm::layout;

constexpr int kRecords = 350, kSets = 500, kElements = 3000, kAreas = 10;

// Adds the quotes without escaping anything, so a value must not contain a quote itself.
std::string q(const std::string& s) {
    return "\"" + s + "\"";
}

// Pads with zeros to at least width digits: name("EL-", 7, 4) gives EL-0007. References are built
// by calling it again, so prefix and width must agree wherever the same item is named.
std::string name(const char* prefix, int i, int width = 3) {
    char b[32];
    std::snprintf(b, sizeof b, "%s%0*d", prefix, width, i);
    return b;
}

// Appends one PDEXTEN record per pair and connects it to owner, the key of a record in the text.
// The map yields its keys in sorted order, so the generated text is the same on every run.
void ext(std::string& t, const std::string& owner, const std::map<std::string, std::string>& kv) {
    for (const auto& [k, v] : kv)
        t += "record PDEXTEN\n  PDXTYPE " + q(k) + "\n  PDXVALUE " + q(v) + "\n  in PDEXTENS " +
             owner + "\n";
}

// The design as dictionary text: schema BENCH, and schema EMPTY with nothing in it.
std::string design() {
    std::string t = "dictionary 1\nrecord PDSCHEMA SC\n  PDSCNAME \"BENCH\"\n  PDSCTYPE \"JEV\"\n"
                    "  in PDSNAMES\n";
    ext(t, "SC", {{"IDSVER", "1"}, {"IDSUSER", "BENCH USER"}, {"IDSMEMO", "01/01/90"}});
    for (int a = 0; a < kAreas; ++a) {
        const std::string k = name("A", a);
        t += "record PDAREA " + k + "\n  PDFNAME " + q(name("AREA-", a, 2)) +
             "\n  in PDARES SC\n  in PDANAMES\n";
        ext(t, k, {{"IDAFNAME", name("FILE-", a, 2)}, {"IDATYPE", "S"}, {"IDAPAGE", "1 THRU 99"}});
    }
    std::vector<std::pair<int, int>> sets;
    // Holds, per record, the first set it is a member of, or -1 if there is none.
    std::vector<int> viaset(kRecords, -1);
    for (int s = 0; s < kSets; ++s) {
        // Owners run through the records in turn. Members step by 7 from 1 and, as 350 is a
        // multiple of 7, fall on the 50 records 1, 8, 15 up to 344. The check below keeps a set
        // from having one record as both owner and member if the sizes change.
        int owner = s % kRecords, member = (s * 7 + 1) % kRecords;
        if (member == owner) member = (member + 1) % kRecords;
        sets.push_back({owner, member});
        if (viaset[member] < 0) viaset[member] = s;
    }
    int g = 0;
    for (int r = 0; r < kRecords; ++r) {
        const std::string k = name("R", r);
        t += "record PDRECORD " + k + "\n  PDRREF " + q(name("", r + 1, 5)) + "\n  PDRNAME " +
             q(name("REC-", r)) + "\n  PDRTYPE \"RECORD\"\n  in PDRECS SC\n  in PDRREFS\n";
        std::map<std::string, std::string> o{{"IDRECID", name("", 1000 + r, 4)},
                                             {"IDRAREA", name("AREA-", r % kAreas, 2)}};
        // Odd records that are members of some set are placed VIA that set, 25 of them with these
        // sizes; the other 325 are CALC.
        if (r % 2 == 0 || viaset[r] < 0) {
            o["IDRLOC"] = "CALC";
            // g still counts the elements of the earlier records, so g + 1 is this record's own
            // first element: EL-0001 for record 0, EL-0019 for record 2.
            o["IDRVSET"] = name("EL-", g + 1, 4);
            o["IDRDUP"] = "DN";
        } else {
            o["IDRLOC"] = "VIA";
            o["IDRVSET"] = name("SET-", viaset[r]);
        }
        ext(t, k, o);
        // Spreads the remainder over the first records: 3000 / 350 is 8 with 200 left, so 200
        // records get 9 elements and 150 get 8.
        const int count = kElements / kRecords + (r < kElements % kRecords ? 1 : 0);
        for (int e = 0; e < count; ++e) {
            ++g;
            const std::string gk = name("G", g, 4);
            t += "record PDGROUP " + gk + "\n  PDGREF " + q(name("", g, 5)) + "\n  PDGNAME " +
                 q(name("EL-", g, 4)) + "\n  in PDGROUPS " + k + "\n  in PDGNAMES " + k +
                 "\n  in PDGREFS\n";
            ext(t, gk, {{"IDGLEVL", "02"}, {"IDGPIC", "X(10)"}, {"IDGUSE", "DISPLAY"}});
        }
    }
    for (int s = 0; s < kSets; ++s) {
        const std::string k = name("S", s);
        t += "record PDSET " + k + "\n  PDSREF " + q(name("", s + 1, 5)) + "\n  PDSNAME " +
             q(name("SET-", s)) + "\n  in PDSETS SC\n  in PDSREFS\n  in PDRFROM " +
             name("R", sets[s].first) + "\n  in PDRTO " + name("R", sets[s].second) + "\n";
        std::map<std::string, std::string> o{
            {"IDSMODE", s % 2 ? "C" : "CP"}, {"IDSCMO", "M"}, {"IDSCAM", "A"}};
        // Every third set is sorted. The loop that adds the sort keys further down steps by 3 and
        // has to pick the same sets.
        if (s % 3 == 0) {
            o.insert({{"IDSTYPE", "S"}, {"IDSORDER", "A"}, {"IDSCOMP", "U"}, {"IDSDUP", "DL"}});
        } else {
            o["IDSTYPE"] = "N";
        }
        ext(t, k, o);
    }
    // Sorted sets take the first element of their member as the key.
    int first = 1;
    std::vector<int> firstel(kRecords);
    for (int r = 0; r < kRecords; ++r) {
        firstel[r] = first;
        // Repeats the element count used when the records were written; if the two formulas
        // differed, a sort key would name an element of another record. Record 1 starts at element
        // 10, record 200 at 1801.
        first += kElements / kRecords + (r < kElements % kRecords ? 1 : 0);
    }
    for (int s = 0; s < kSets; s += 3)
        t += "record PDKUSAGE\n  in PDSK " + name("S", s) + "\n  in PDGK " +
             name("G", firstel[sets[s].second], 4) + "\n";
    t += "record PDSCHEMA SE\n  PDSCNAME \"EMPTY\"\n  PDSCTYPE \"JEV\"\n  in PDSNAMES\n";
    return t;
}

struct Setup {
    fs::path dir, db;
    // Zero until BENCH has been generated and its file measured.
    std::size_t csfsize = 0;
};

// The static is initialised on the first call only; later calls return the same object by
// reference, so a csfsize set by one benchmark is seen by the next.
Setup& setup() {
    static Setup s = [] {
        Setup v;
        std::string tmpl = (fs::temp_directory_path() / "korv-brontel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the template is a string that
        // can be changed.
        v.dir = mkdtemp(tmpl.data());
        v.db = v.dir / "dictionary.db";
        std::string error;
        // Without the database no figure would mean anything, so a failed load prints its reason
        // and ends the program.
        if (!plat::dbm::text::load(design(), "bench", v.db.string(), true, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        return v;
    }();
    return s;
}

// The environment variable, if set, takes precedence over the path fixed at build time.
fs::path bin(const char* env, const char* fallback) {
    const char* b = std::getenv(env);
    return b ? fs::path(b) : fs::path(fallback);
}

// brngen on schema in the bench folder; its exit code.
int generate(const std::string& schema) {
    const Setup& s = setup();
    // The whole command line travels as one argument, with blanks between its parts.
    const std::string line = bin("KORVELDIN_BUILD_DATA", KORVELDIN_BUILD_DATA).string() +
                             " KV NOSLOT " + schema + " " + schema + " N";
    std::vector<std::string> argv{bin("KORVELDIN_BRNGEN", KORVELDIN_BRNGEN).string(), line};
    // The child gets just these variables and inherits none of the caller's, so its dictionary,
    // keys and printer all lie in the bench folder.
    std::vector<std::string> env{"KORVELDIN_DICTIONARY=" + s.db.string(),
                                 "KORVELDIN_KEYS=" + (s.dir / "keys.txt").string(),
                                 "KORVELDIN_PRINTER=file:" + (s.dir / "PRN.TXT").string(),
                                 "HOME=" + s.dir.string(), "LANG=C.UTF-8"};
    // Creates the key file, or empties it, before every run.
    std::ofstream(s.dir / "keys.txt").close();
    // These arrays point into the strings of argv and env, which must stay unchanged until the
    // spawn returns; a null pointer ends each list.
    std::vector<char*> a, e;
    for (std::string& x : argv)
        a.push_back(x.data());
    a.push_back(nullptr);
    for (std::string& x : env)
        e.push_back(x.data());
    e.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Changes the folder for the child alone. BM_Generate looks there for BENCH.CSF afterwards.
    posix_spawn_file_actions_addchdir_np(&fa, s.dir.c_str());
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns its error number directly; there is no child to wait for then.
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which callers treat like any other
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Generate(benchmark::State& state) {
    for (auto _ : state)
        if (generate("BENCH") != 0) state.SkipWithError("brngen failed");
    // Measured after the timed loop, so the file access does not count towards the generation
    // time.
    setup().csfsize = fs::file_size(setup().dir / "BENCH.CSF");
    state.counters["bytes"] = static_cast<double>(setup().csfsize);
}

// Runs the same command on the schema with nothing in it, which leaves little but the cost of
// starting; Ratio subtracts this from the generation time.
void BM_StartOnly(benchmark::State& state) {
    for (auto _ : state)
        if (generate("EMPTY") != 0) state.SkipWithError("brngen failed");
}

// Every extension value and description line of the current member of
// ownerset, read once.
long extensions(const std::string& ownerset) {
    std::array<std::uint8_t, L::kPdExtenSize> rec{};
    long n = 0;
    for (const char* set : {"PDEXTENS", "DESCRIPS"}) {
        // Joins the two names into a path such as PDEXTENS,PDARES. A nonzero status ends the loop,
        // whether the set is empty or its last member has been read.
        DMLSTATUS st = DML_FIRSTUNDERMEMBER(std::string(set) + "," + ownerset);
        while (st == 0) {
            DML_GETCURRENT(rec);
            ++n;
            st = DML_FINDNEXTMEMBER(set);
        }
    }
    return n;
}

void BM_Floor(benchmark::State& state) {
    Setup& s = setup();
    // Needed when the benchmark filter leaves out BM_Generate: the floor must write the same
    // number of bytes as the real output.
    if (s.csfsize == 0) generate("BENCH"), s.csfsize = fs::file_size(s.dir / "BENCH.CSF");
    std::string error;
    // Opened once, before the timed loop, so the floor measures reading and writing but not
    // opening the database.
    if (!plat::dbm::open_run_unit(s.db.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string bytes(s.csfsize, 'x');
    for (auto _ : state) {
        long items = 0;
        std::array<std::uint8_t, 33 + 1> key{};
        // The sort key is a length byte followed by the name, here 5 and BENCH, with zeros behind
        // it.
        key[0] = 5;
        std::copy_n("BENCH", 5, key.begin() + 1);
        DML_FINDBYSORTKEY("PDSNAMES", key);
        items += extensions("PDSNAMES");
        std::array<std::uint8_t, 128> area{};
        // The walk relies on currency: extensions() moves through other sets, and the next
        // DML_FINDNEXTMEMBER goes on from the current member of PDARES. The nested loops below
        // depend on the same thing.
        for (DMLSTATUS st = DML_FIRSTUNDERMEMBER("PDARES,PDSNAMES"); st == 0;
             st = DML_FINDNEXTMEMBER("PDARES"))
            DML_GETMEMBER("PDARES", area), items += extensions("PDARES");
        for (DMLSTATUS st = DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES"); st == 0;
             st = DML_FINDNEXTMEMBER("PDRECS")) {
            DML_GETMEMBER("PDRECS", area);
            items += extensions("PDRECS");
            for (DMLSTATUS g = DML_FIRSTUNDERMEMBER("PDGROUPS,PDRECS"); g == 0;
                 g = DML_FINDNEXTMEMBER("PDGROUPS"))
                DML_GETMEMBER("PDGROUPS", area), items += extensions("PDGROUPS");
        }
        for (DMLSTATUS st = DML_FIRSTUNDERMEMBER("PDSETS,PDSNAMES"); st == 0;
             st = DML_FINDNEXTMEMBER("PDSETS")) {
            DML_GETMEMBER("PDSETS", area);
            items += extensions("PDSETS");
            // Reaches the records at both ends of the set, through PDRFROM and then PDRTO, and
            // reads the name of each. The second find changes what is current, so the first name
            // has to be read before it.
            DML_FINDOWNERVIA("PDRFROM,PDSETS");
            DML_GETCURRENTITEM("PDRNAME", area);
            DML_FINDOWNERVIA("PDRTO,PDSETS");
            DML_GETCURRENTITEM("PDRNAME", area);
            // Only the sorted sets were given key entries, so for the others this loop ends at
            // once.
            for (DMLSTATUS k = DML_FIRSTUNDERMEMBER("PDSK,PDSETS"); k == 0;
                 k = DML_FINDNEXTMEMBER("PDSK"))
                DML_FINDOWNERVIA("PDGK,PDSK"), DML_GETOWNERITEM("PDGNAME,PDGK", area);
        }
        // The write belongs to the floor and is therefore inside the timed loop; the file is
        // overwritten on every iteration.
        std::FILE* f = std::fopen((s.dir / "FLOOR.CSF").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // Keeps the compiler from dropping the count as an unused result.
        benchmark::DoNotOptimize(items);
    }
    plat::dbm::close_run_unit();
}

BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints the ratio of generation to the floor after the table (from the medians
// when run with repetitions).
class Ratio : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The bare function name lacks the iteration suffix of the full benchmark name, so it
            // matches the keys used in Finalize.
            const std::string fn = r.run_name.function_name;
            // A median always replaces what is stored, and a single run counts only while no
            // median has been seen. Other aggregates, such as mean and deviation, are passed over.
            if (r.aggregate_name == "median" || (r.aggregate_name.empty() && !medians_[fn]))
                times_[fn] = r.GetAdjustedRealTime();
            if (r.aggregate_name == "median") medians_[fn] = true;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double gen = times_["BM_Generate"], start = times_["BM_StartOnly"],
                     floor = times_["BM_Floor"];
        // A benchmark that did not run reads as 0 from the map, so this also avoids dividing by
        // zero. With 30 ms for generation, 10 for the start and 5 for the floor it prints 6.00 and
        // 4.00.
        if (floor > 0)
            std::printf("generation / floor: %.2f (without the start: %.2f)\n", gen / floor,
                        (gen - start) / floor);
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // turn a finished run into a failure.
    fs::remove_all(setup().dir, ec);
    return 0;
}
