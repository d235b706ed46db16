// vorel2 run headless as the menu runs it: a GENPIC.DM in the work folder, a fixture
// dictionary, the built data directory. Small schemas worked out by hand are compared
// byte for byte (KORVELDIN_KEEPWORK keeps LEVELP.DM and the spill files); generated
// schemas are checked for the layout's properties.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

#include "diagramgen/tests/gen_fixture.h"
#include "tests/driver/driver.h"

namespace {

namespace fs = std::filesystem;
using gentest::Graph;
using gentest::key;
using gentest::w16;

// One run, its work folder removed afterwards.
struct Vorel2Run {
    // Holds what the finished run left: exit code, output, screens and the folder its files are
    // read from. The tests read files through it, so the run object has to outlive those reads.
    korv::test::Result r;
    explicit Vorel2Run(korv::test::RunSpec s) : r(korv::test::run(s)) {}
    // Removes the folder when the test body ends, also after a failed ASSERT returns early.
    // Setting KORVELDIN_TEST_KEEP to any value, even an empty one, keeps it for inspection.
    ~Vorel2Run() {
        // With an error_code argument remove_all reports a failure there instead of throwing,
        // which matters because an exception leaving a destructor would end the whole test
        // program.
        std::error_code ec;
        if (!std::getenv("KORVELDIN_TEST_KEEP") && !r.dir.empty()) fs::remove_all(r.dir, ec);
    }
};

korv::test::RunSpec job(const std::vector<Graph>& schemas, const std::string& genpic,
                        const std::string& keys = "") {
    korv::test::RunSpec s;
    s.program = "vorel2";
    s.params = korv::test::data_dir().string();
    s.dictionary = gentest::dictionary_text(schemas);
    if (!genpic.empty()) s.files["GENPIC.DM"] = genpic;
    s.keys = keys;
    s.env["KORVELDIN_KEEPWORK"] = "1";
    return s;
}

// Expected ENTFILE.DM record. ref is the record's number from 1, l1 its level before the second
// phase splits levels and l its final level: C1 of FANOUT has 2 and 3. ml..mh is the column range
// of its members and ol..oh that of its owners. The high end is 0 when they share one column, and
// both ends are 0 when there are none.
std::string ent(int ref, int l1, int l, int col, int ml, int mh, int ol, int oh) {
    return key(ref) + w16(l1) + w16(l) + w16(col) + w16(ml) + w16(mh) + w16(ol) + w16(oh);
}

// Expected LEVELP.DM block for one level: a count and 100 slots for the placed records, then the
// same for the deferred ones. Unused slots are zero, so a block has the same size however many
// records the level holds. The tests join one block per final level, starting at level 1.
std::string levelp(const std::vector<int>& placed, const std::vector<int>& deferred) {
    std::string s = w16(static_cast<int>(placed.size()));
    for (int i = 0; i < 100; ++i)
        s += w16(i < static_cast<int>(placed.size()) ? placed[i] : 0);
    s += w16(static_cast<int>(deferred.size()));
    for (int i = 0; i < 100; ++i)
        s += w16(i < static_cast<int>(deferred.size()) ? deferred[i] : 0);
    return s;
}

// Built by length, because a literal would end at its first zero byte.
const std::string kNoKey(6, '\0');

// A spill record: key, two zero bytes, number, count, owners, connection keys.
std::string spill(const std::string& k, int number, int c, int owners,
                  const std::vector<std::string>& conns) {
    // The connections list owners first and then members; owners tells how many belong to the
    // first group.
    std::string s = k + std::string(2, '\0') + w16(number) + w16(c) + w16(owners);
    for (const std::string& x : conns)
        s += x;
    // 134 bytes are a 14-byte head plus room for twenty 6-byte keys. A shorter list is padded with
    // zeros; more than twenty keys would be cut off here, and the longest list used below has six.
    s.resize(134, '\0');
    return s;
}
// The first record of a spill file carries the number of entries after it and is padded to the
// same 134 bytes as those entries.
std::string spill_header(int entries) {
    std::string s = std::string(8, '\0') + w16(entries);
    s.resize(134, '\0');
    return s;
}

// Expected PICGEN.DM: output name, schema, then records, records plus sets, widest column and
// number of levels, each line ending in CR LF. FANOUT has 8 records and 12 sets, hence 8 and 20.
std::string picgen(const std::string& out, const std::string& schema, int r, int t, int col,
                   int levels) {
    return out + "\r\n" + schema + "\r\n" + std::to_string(r) + "\r\n" + std::to_string(t) +
           "\r\n" + std::to_string(col) + "\r\n" + std::to_string(levels) + "\r\n";
}

// Sets are {owner, member} pairs of indexes from 0 into records, while the files and key() use
// numbers from 1. In CHAIN, {2, 0} is R -> A, and R appears in the files as record 3.
Graph graph(const std::string& schema, std::vector<std::string> records,
            std::vector<std::pair<int, int>> sets) {
    Graph g;
    g.schema = schema;
    g.records = std::move(records);
    g.sets = std::move(sets);
    return g;
}

// The temporaries a run left in its work folder (files being written whole).
std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".new-") != std::string::npos)
            left.push_back(e.path().filename().string());
    return left;
}

// --- hand-worked schemas -------------------------------------------------------------------

TEST(Vorel2, ChainByteForByte) {
    // R -> A -> B. R (level 1) is the group, deferred with no wish; A goes to column
    // 1, B to its owner's column, R in the second pass under A.
    Vorel2Run run(job({graph("CHAIN", {"A", "B", "R"}, {{2, 0}, {0, 1}})},
                      gentest::genpic("CHAIN", "CHAIN.JEV")));
    const auto& r = run.r;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("PICGEN.DM"), picgen("CHAIN.JEV", "CHAIN", 3, 5, 1, 3));
    EXPECT_EQ(r.file("ENTFILE.DM"), ent(1, 2, 2, 1, 1, 0, 1, 0) + ent(2, 3, 3, 1, 0, 0, 1, 0) +
                                        ent(3, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(r.file("LEVELP.DM"), levelp({}, {3}) + levelp({1}, {}) + levelp({2}, {}));
    // The spill files as the last level (B, level 3) left them.
    EXPECT_EQ(r.file("LEVEL.001"), spill_header(1) + spill(key(2), 2, 1, 1, {key(1)}));
    EXPECT_EQ(r.file("LEVEL.002"), spill_header(1) + spill(kNoKey, 2, 1, 1, {kNoKey}));
    EXPECT_FALSE(r.has_file("GENPIC.DM"));
}

TEST(Vorel2, ASetWithoutOwnerOrMemberIsLaidOutWithoutItsConnection) {
    // The chain R -> A -> B and the cycle R -> A -> B -> A of the tests above, with sets
    // that have no owner or no member (first in the record's orders): the layouts of
    // the schemas without them; those sets are numbered all the same.
    const std::string chain =
        ent(1, 2, 2, 1, 1, 0, 1, 0) + ent(2, 3, 3, 1, 0, 0, 1, 0) + ent(3, 1, 1, 1, 1, 0, 0, 0);
    const std::string cycle =
        ent(1, 2, 2, 1, 1, 0, 1, 0) + ent(2, 3, 3, 1, 1, 0, 1, 0) + ent(3, 1, 1, 1, 1, 0, 0, 0);
    struct Case {
        std::vector<std::pair<int, int>> sets;
        std::string entfile;
        int total;
    };
    const Case cases[] = {
        {{{-1, 1}, {2, 0}, {0, 1}}, chain, 6},
        {{{0, -1}, {2, 0}, {0, 1}}, chain, 6},
        {{{0, -1}, {-1, 0}, {2, 0}, {0, 1}, {1, 0}}, cycle, 8},
    };
    for (const Case& c : cases) {
        Vorel2Run run(
            job({graph("HALF", {"A", "B", "R"}, c.sets)}, gentest::genpic("HALF", "HALF.JEV")));
        const auto& r = run.r;
        ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
        EXPECT_EQ(r.file("PICGEN.DM"), picgen("HALF.JEV", "HALF", 3, c.total, 1, 3));
        EXPECT_EQ(r.file("ENTFILE.DM"), c.entfile) << c.total;
    }
}

TEST(Vorel2, FanOutSplitByThePhaseTwoByteForByte) {
    // P owns C1..C6, each Ci owns a set into M. 8 records: grid 5, target 3. Level 2
    // (six) is split into levels 2 (C4-C6) and 3 (C1-C3); M moves to 4. The group is
    // placed on a grid of 10 at columns 1..6, then spread: 2, 3, 4 on level 2 and
    // 1, 2, 3 on level 3. P and M go to the midpoint 2 of the range 1..4.
    Graph g = graph("FANOUT", {"C1", "C2", "C3", "C4", "C5", "C6", "M", "P"}, {});
    // P is index 7 and M index 6, so these loops give 12 sets: P into each C, then each C into M.
    for (int c = 0; c < 6; ++c)
        g.sets.push_back({7, c});
    for (int c = 0; c < 6; ++c)
        g.sets.push_back({c, 6});
    Vorel2Run run(job({g}, gentest::genpic("FANOUT", "FAN.JEV")));
    const auto& r = run.r;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("PICGEN.DM"), picgen("FAN.JEV", "FANOUT", 8, 20, 4, 4));
    // The C records keep 2 as their first level, while the split moves C1-C3 to 3. M goes from 3
    // to 4. Its owners and the members of P span columns 1 to 4, and the midpoint (1 + 4) / 2 is
    // cut to 2.
    EXPECT_EQ(r.file("ENTFILE.DM"), ent(1, 2, 3, 1, 2, 0, 2, 0) + ent(2, 2, 3, 2, 2, 0, 2, 0) +
                                        ent(3, 2, 3, 3, 2, 0, 2, 0) + ent(4, 2, 2, 2, 2, 0, 2, 0) +
                                        ent(5, 2, 2, 3, 2, 0, 2, 0) + ent(6, 2, 2, 4, 2, 0, 2, 0) +
                                        ent(7, 3, 4, 2, 0, 0, 1, 4) + ent(8, 1, 1, 2, 1, 4, 0, 0));
    // Blocks follow the levels after the split, so C4-C6 come before C1-C3.
    EXPECT_EQ(r.file("LEVELP.DM"),
              levelp({8}, {}) + levelp({4, 5, 6}, {}) + levelp({1, 2, 3}, {}) + levelp({7}, {}));
    std::vector<std::string> cs, none(6, kNoKey);
    for (int c = 1; c <= 6; ++c)
        cs.push_back(key(c));
    // M is alone on the last level, and its six connections are all owners, so count and owner
    // count are both 6.
    EXPECT_EQ(r.file("LEVEL.001"), spill_header(1) + spill(key(7), 7, 6, 6, cs));
    EXPECT_EQ(r.file("LEVEL.002"), spill_header(1) + spill(kNoKey, 7, 6, 6, none));
}

TEST(Vorel2, CycleEnteredFromARootByteForByte) {
    // R -> A -> B -> A: B -> A is cut, R 1, A 2, B 3; the cycle text stays on row 12.
    Vorel2Run run(job({graph("CYCLE", {"A", "B", "R"}, {{2, 0}, {0, 1}, {1, 0}})},
                      gentest::genpic("CYCLE", "CYC.JEV")));
    const auto& r = run.r;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("PICGEN.DM"), picgen("CYC.JEV", "CYCLE", 3, 6, 1, 3));
    EXPECT_EQ(r.file("ENTFILE.DM"), ent(1, 2, 2, 1, 1, 0, 1, 0) + ent(2, 3, 3, 1, 1, 0, 1, 0) +
                                        ent(3, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(r.file("LEVELP.DM"), levelp({}, {3}) + levelp({1}, {}) + levelp({2}, {}));
    // B lists A twice (its owner and its member): both occurrences pruned at depth 1.
    EXPECT_EQ(r.file("LEVEL.001"), spill_header(1) + spill(key(2), 2, 2, 1, {key(1), key(1)}));
    EXPECT_EQ(r.file("LEVEL.002"), spill_header(1) + spill(kNoKey, 2, 2, 1, {kNoKey, kNoKey}));
    const std::string screen = r.screen("exit");
    EXPECT_NE(screen.find("\n                         Cycle detected - eliminating... "),
              std::string::npos)
        << screen;
    // The marks stay in the dictionary: B -> A cut, levels and numbers.
    const std::string dump = korv::test::dump_dictionary(r.dictionary());
    EXPECT_NE(dump.find("PDSNAME \"S0003\"\n  PDSHSTRY 6\n  PDSWORK 1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("PDRNAME \"B\"\n  PDRHSTRY 2\n  PDRWORK 3"), std::string::npos) << dump;
}

TEST(Vorel2, SelfSetByteForByte) {
    // R -> A and A -> A: A lists itself twice; R 1, A 2.
    Vorel2Run run(
        job({graph("SELF", {"A", "R"}, {{1, 0}, {0, 0}})}, gentest::genpic("SELF", "S.JEV")));
    const auto& r = run.r;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("PICGEN.DM"), picgen("S.JEV", "SELF", 2, 4, 1, 2));
    // The set of A into itself does not push A below level 2. As R and A are both in column 1, the
    // owner range of A is still 1 and 0.
    EXPECT_EQ(r.file("ENTFILE.DM"), ent(1, 2, 2, 1, 1, 0, 1, 0) + ent(2, 1, 1, 1, 1, 0, 0, 0));
    EXPECT_EQ(r.file("LEVELP.DM"), levelp({}, {2}) + levelp({1}, {}));
    // Three connections, two of them owners: R and A as owners, then A again as member.
    EXPECT_EQ(r.file("LEVEL.001"),
              spill_header(1) + spill(key(1), 1, 3, 2, {key(2), key(1), key(1)}));
    EXPECT_EQ(r.file("LEVEL.002"),
              spill_header(1) + spill(kNoKey, 1, 3, 2, {kNoKey, kNoKey, kNoKey}));
}

TEST(Vorel2, WithoutKeepWorkTheWorkFilesGo) {
    auto s = job({graph("CHAIN", {"A", "B", "R"}, {{2, 0}, {0, 1}})},
                 gentest::genpic("CHAIN", "CHAIN.JEV"));
    s.env.erase("KORVELDIN_KEEPWORK");
    Vorel2Run run(s);
    ASSERT_EQ(run.r.exit_code, 0) << run.r.err;
    EXPECT_TRUE(run.r.has_file("ENTFILE.DM"));
    EXPECT_TRUE(run.r.has_file("PICGEN.DM"));
    for (const char* f : {"LEVELP.DM", "LEVEL.001", "LEVEL.002"})
        EXPECT_FALSE(run.r.has_file(f)) << f;
    EXPECT_TRUE(temporaries(run.r.dir).empty());
}

TEST(Vorel2, AFullDiskLeavesTheLastLayoutFiles) {
    // The disk fills while ENTFILE.DM or PICGEN.DM is written (the file written beside
    // it is /dev/full): the run-time's error exit; both files stay as the last run
    // left them, and nothing written on the way is left behind.
    const std::string old_ent = ent(7, 1, 1, 1, 0, 0, 0, 0);
    const std::string old_picgen = picgen("OLD.JEV", "OLD", 1, 1, 1, 1);
    for (const char* full : {"ENTFILE.DM", "PICGEN.DM"}) {
        auto s = job({graph("CHAIN", {"A", "B", "R"}, {{2, 0}, {0, 1}})},
                     gentest::genpic("CHAIN", "CHAIN.JEV"));
        s.files["ENTFILE.DM"] = old_ent;
        s.files["PICGEN.DM"] = old_picgen;
        s.program = "/bin/sh"; // exec keeps the process id that the temporary is named by
        s.args = {"-c", std::string("ln -s /dev/full ") + full + ".new-$$ && exec \"$0\" \"$1\"",
                  (korv::test::bin_dir() / "vorel2").string(), korv::test::data_dir().string()};
        Vorel2Run run(s);
        EXPECT_EQ(run.r.exit_code, 1) << full;
        EXPECT_NE(run.r.err.find(std::string("? Error: I/O error on ") + full + "  Error Code101"),
                  std::string::npos)
            << run.r.err;
        EXPECT_EQ(run.r.file("ENTFILE.DM"), old_ent) << full;
        EXPECT_EQ(run.r.file("PICGEN.DM"), old_picgen) << full;
        EXPECT_TRUE(temporaries(run.r.dir).empty()) << full;
    }
}

// --- the hand-over file ------------------------------------------------------------------------

TEST(Vorel2, CancelledChooserLeavesEverythingAlone) {
    // N on the first line says that the chooser was left without a choice. The run then ends
    // normally and, unlike a run that goes ahead, leaves GENPIC.DM in place with the same bytes.
    Vorel2Run run(job({graph("CHAIN", {"A", "B"}, {{0, 1}})}, "N\r\n"));
    EXPECT_EQ(run.r.exit_code, 0) << run.r.err;
    EXPECT_EQ(run.r.file("GENPIC.DM"), "N\r\n");
    EXPECT_FALSE(run.r.has_file("PICGEN.DM"));
    EXPECT_FALSE(run.r.has_file("ENTFILE.DM"));
}

TEST(Vorel2, NoHandOverFileIsASilentEnd) {
    // The empty text makes job() leave the file out altogether.
    Vorel2Run run(job({graph("CHAIN", {"A", "B"}, {{0, 1}})}, ""));
    EXPECT_EQ(run.r.exit_code, 0) << run.r.err;
    EXPECT_FALSE(run.r.has_file("PICGEN.DM"));
    EXPECT_TRUE(run.r.out.empty()) << run.r.out;
}

TEST(Vorel2, AHandOverFileThatCannotBeReadIsAnIoError) {
    // A folder by that name: there, and no file to read.
    auto s = job({graph("CHAIN", {"A", "B"}, {{0, 1}})}, "");
    s.files["GENPIC.DM/inside"] = "";
    Vorel2Run run(s);
    EXPECT_EQ(run.r.exit_code, 1);
    EXPECT_NE(run.r.err.find("? Error: I/O error on GENPIC.DM  Error Code5, Status 0"),
              std::string::npos)
        << run.r.err;
    EXPECT_FALSE(run.r.has_file("PICGEN.DM"));
}

TEST(Vorel2, SchemaWithoutRecordsWritesZeros) {
    Vorel2Run run(job({graph("EMPTY", {}, {})}, gentest::genpic("EMPTY", "EMPTYOUT.JEV")));
    ASSERT_EQ(run.r.exit_code, 0) << run.r.err;
    // The names are still passed on, so a reader of PICGEN.DM finds its six lines and has to
    // recognise zero records before looking for ENTFILE.DM, which is not written.
    EXPECT_EQ(run.r.file("PICGEN.DM"), "EMPTYOUT.JEV\r\nEMPTY\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_FALSE(run.r.has_file("ENTFILE.DM"));
    EXPECT_FALSE(run.r.has_file("LEVELP.DM"));
    EXPECT_FALSE(run.r.has_file("GENPIC.DM"));
}

TEST(Vorel2, UnknownSchemaIsFatalStatus255) {
    Vorel2Run run(
        job({graph("CHAIN", {"A", "B"}, {{0, 1}})}, gentest::genpic("NOSUCH", "X.JEV"), "<Enter>"));
    EXPECT_EQ(run.r.exit_code, 1);
    EXPECT_NE(run.r.out.find("Error code    : 5\r\nDatabase code : 255"), std::string::npos)
        << run.r.out;
    EXPECT_NE(run.r.err.find("? Error: KORVELDIN Error    Error Code3005, Status 255"),
              std::string::npos)
        << run.r.err;
    EXPECT_FALSE(run.r.has_file("GENPIC.DM"));
    EXPECT_FALSE(run.r.has_file("PICGEN.DM"));
}

TEST(Vorel2, NamesAreReadTo33Characters) {
    // A schema name takes its full 33 characters; what lies beyond is skipped.
    const std::string longname(33, 'Q');
    Vorel2Run run(job({graph(longname, {"A"}, {})},
                      "Y\r\n" + longname + "EXTRA\r\n" + std::string(30, 'O') + ".JEVXX\r\n"));
    ASSERT_EQ(run.r.exit_code, 0) << run.r.err;
    EXPECT_EQ(
        gentest::lines(run.r.file("PICGEN.DM")),
        (std::vector<std::string>{std::string(30, 'O') + ".JE", longname, "1", "1", "1", "1"}));
}

// --- limits ------------------------------------------------------------------------------------

Graph many(int records, int sets) {
    // Makes a schema of any size whose sets link each record to the next in a ring. With more sets
    // than records the ring is walked again and pairs repeat: 350 records and 500 sets give 150
    // pairs twice. records must be above 0 when sets are asked for, because of the modulo.
    Graph g;
    g.schema = "BIG";
    for (int i = 0; i < records; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, "R%04d", i + 1);
        g.records.push_back(b);
    }
    for (int k = 0; k < sets; ++k)
        g.sets.push_back({k % records, (k + 1) % records});
    return g;
}

TEST(Vorel2, RecordLimitPromptAnsweredNo) {
    // The snapshot is taken while the question is waiting, before the key is sent. The lower-case
    // n also shows that case does not matter.
    Vorel2Run run(job({many(351, 0)}, gentest::genpic("BIG", "BIG.JEV"), "<snap prompt>n"));
    EXPECT_EQ(run.r.exit_code, 0) << run.r.err;
    const std::string screen = run.r.screen("prompt");
    EXPECT_NE(screen.find("\nNominal Record limit (350) exceeded (351) : Do you wish to proceed "
                          "? (Y/N) "),
              std::string::npos)
        << screen;
    // Raw attribute 15 under the question.
    const std::string dump = run.r.dump("prompt");
    // The attribute part starts after the blank line. A row is 161 characters, 80 cells of two hex
    // digits and a line end, so 22 * 161 reaches the 23rd row; six digits cover its first three
    // cells.
    const std::size_t attrs = dump.find("\n\n") + 2;
    EXPECT_EQ(dump.substr(attrs + 22 * 161, 6), "0F0F0F");
    EXPECT_EQ(run.r.beeps().size(), 1u);
    EXPECT_FALSE(run.r.has_file("PICGEN.DM"));
    // Answering no here still uses up GENPIC.DM, unlike the cancelled chooser.
    EXPECT_FALSE(run.r.has_file("GENPIC.DM"));
    // Asked before any number was written.
    EXPECT_EQ(korv::test::dump_dictionary(run.r.dictionary()).find("PDRHSTRY"), std::string::npos);
}

TEST(Vorel2, RecordLimitPromptAnsweredYes) {
    // The x is neither yes nor no, so it is refused with a beep and the question keeps waiting for
    // the Y.
    Vorel2Run run(job({many(351, 0)}, gentest::genpic("BIG", "BIG.JEV"), "xY"));
    ASSERT_EQ(run.r.exit_code, 0) << run.r.err;
    EXPECT_EQ(run.r.beeps().size(), 2u); // the question and the refused x
    const auto ents = gentest::entfile(run.r.file("ENTFILE.DM"));
    const auto pic = gentest::lines(run.r.file("PICGEN.DM"));
    // Without sets the total equals the 351 records. The target 24 comes from sqrt(3 * 351) =
    // 32.4, rounded to 32, and 3 * 32 / 4.
    EXPECT_EQ(gentest::check_layout(ents, pic, 351, 351, 24), "");
    // The question has been wiped from the screen once it was answered.
    EXPECT_EQ(run.r.screen("exit").find("Nominal"), std::string::npos);
}

TEST(Vorel2, SetLimitPromptComesAfterTheRecordsAreNumbered) {
    // 20 records stay under the record limit, so the one question asked is the one about sets.
    Vorel2Run run(job({many(20, 501)}, gentest::genpic("BIG", "BIG.JEV"), "<snap prompt>N"));
    EXPECT_EQ(run.r.exit_code, 0) << run.r.err;
    EXPECT_NE(run.r.screen("prompt").find("\nNominal Set limit (500) exceeded (501) : Do you "
                                          "wish to proceed ? (Y/N) "),
              std::string::npos);
    EXPECT_FALSE(run.r.has_file("PICGEN.DM"));
    const std::string dump = korv::test::dump_dictionary(run.r.dictionary());
    // The last record number has been stored but no set number: answering no at this point leaves
    // the record numbers in the dictionary.
    EXPECT_NE(dump.find("PDRHSTRY 20"), std::string::npos);
    EXPECT_EQ(dump.find("PDSHSTRY"), std::string::npos);
}

TEST(Vorel2, ExactlyAtTheLimitsNoPrompt) {
    // The limits are inclusive: 350 and 500 pass, and the tests above show that 351 and 501 ask.
    // 850 below is records plus sets.
    Vorel2Run run(job({many(350, 500)}, gentest::genpic("BIG", "BIG.JEV")));
    ASSERT_EQ(run.r.exit_code, 0) << run.r.err;
    EXPECT_EQ(run.r.beeps().size(), 0u);
    EXPECT_EQ(gentest::check_layout(gentest::entfile(run.r.file("ENTFILE.DM")),
                                    gentest::lines(run.r.file("PICGEN.DM")), 350, 850, 24),
              "");
}

// Fatal table limits: banner, Enter, error exit with 3100 + n and status 0.
void expect_fatal(const korv::test::Result& r, int number, const std::string& text) {
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("Description   : " + text), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Error Code" + std::to_string(number) + ", Status 0"), std::string::npos)
        << r.err;
    EXPECT_FALSE(r.has_file("ENTFILE.DM"));
    EXPECT_TRUE(temporaries(r.dir).empty());
}

TEST(Vorel2, EightyOneOwnersAreFatal3101) {
    // 81 records each own a set into H: H has 81 owner connections.
    Graph g;
    g.schema = "HUB";
    g.records.push_back("H");
    for (int i = 0; i < 81; ++i) {
        g.records.push_back("O" + std::to_string(100 + i));
        // H has index 0, so owner i is at i + 1. The 81st set is the first beyond the 80
        // connections a record may have.
        g.sets.push_back({i + 1, 0});
    }
    Vorel2Run run(job({g}, gentest::genpic("HUB", "HUB.JEV"), "<Enter>"));
    expect_fatal(run.r, 3101, "Too many connections for record");
}

TEST(Vorel2, EightyOwnersAndAMemberAreFatal3101) {
    // X owns 80 sets into H (80 member connections of X: allowed); H owns one set:
    // its 81st connection is a member.
    Graph g = graph("HUB", {"H", "X", "Y"}, {});
    // The same pair 80 times: each set takes a connection of its own, even between the same two
    // records.
    for (int i = 0; i < 80; ++i)
        g.sets.push_back({1, 0});
    // Owners are entered before members, so H is already full with 80 when this set comes, and the
    // message differs from the one for too many owners.
    g.sets.push_back({0, 2});
    Vorel2Run run(job({g}, gentest::genpic("HUB", "HUB.JEV"), "<Enter>"));
    expect_fatal(run.r, 3101, "Too many masters for record");
}

TEST(Vorel2, ThreeHundredAndOneLinkedRecordsAreFatal3102) {
    // Four owners of 80 distinct members each on level 1: 320 connected records. The
    // members' level is split by the first phase (320 > 100) before the placement.
    Graph g;
    g.schema = "WIDE";
    for (int h = 0; h < 4; ++h)
        g.records.push_back("H" + std::to_string(h));
    for (int m = 0; m < 320; ++m) {
        char b[16];
        std::snprintf(b, sizeof b, "M%03d", m);
        g.records.push_back(b);
        // Hubs take indexes 0 to 3, so member m is at 4 + m and m / 80 picks its owner: m = 80
        // goes to H1. No hub exceeds 80 connections, and 324 records and 320 sets stay below the
        // prompts, so the limit of 300 is the one that is hit.
        g.sets.push_back({m / 80, 4 + m});
    }
    Vorel2Run run(job({g}, gentest::genpic("WIDE", "WIDE.JEV"), "<Enter>"));
    expect_fatal(run.r, 3102, "Too many connections for level");
}

// --- properties on generated schemas -------------------------------------------------------------

void check_generated(int n, int s, unsigned seed, bool cycles, const std::string& keys = "") {
    // Names the schema in a failure message; the same size, seed and cycle flag are what is needed
    // to build it again.
    SCOPED_TRACE("records " + std::to_string(n) + " seed " + std::to_string(seed));
    const Graph g = gentest::random_graph(n, s, seed, cycles, "GEN");
    auto sp = job({g}, gentest::genpic("GEN", "GEN.JEV"), keys);
    sp.env.erase("KORVELDIN_KEEPWORK");
    Vorel2Run run(sp);
    // A failed ASSERT returns from this helper alone, so the calling loop goes on with the next
    // seed.
    ASSERT_EQ(run.r.exit_code, 0) << run.r.err;
    // Works out the target width from the record count with integer division at the end: for n =
    // 12 the root is 6 and 18 / 4 gives 4; for n = 100 it is 17 and 51 / 4 gives 12.
    const int target = (3 * static_cast<int>(std::lround(std::sqrt(3.0f * n)))) / 4;
    // check_layout returns a description of what is wrong, so an empty string means that the
    // layout holds.
    EXPECT_EQ(gentest::check_layout(gentest::entfile(run.r.file("ENTFILE.DM")),
                                    gentest::lines(run.r.file("PICGEN.DM")), n, n + s, target),
              "");
}

TEST(Vorel2Properties, TwelveRecords) {
    for (unsigned seed = 1; seed <= 6; ++seed)
        check_generated(12, 16, seed, true);
    check_generated(12, 16, 7, false);
}

TEST(Vorel2Properties, HundredRecords) {
    for (unsigned seed = 1; seed <= 3; ++seed)
        check_generated(100, 150, seed, true);
    check_generated(100, 150, 4, false);
}

TEST(Vorel2Properties, ThreeHundredFiftyRecords) {
    // Exactly at both limits, so no question comes up and no keys are needed.
    check_generated(350, 500, 1, true);
    check_generated(350, 500, 2, false);
}

// Each schema of the demo dictionary, laid out as the menu would after the chooser.
TEST(Vorel2Properties, DemoDictionarySchemas) {
    const fs::path demo = korv::test::source_dir() / "data/demo/dictionary.txt";
    const std::string text = korv::test::read_file(demo);
    std::vector<std::string> schemas;
    // Takes the name from each PDSCHEMA record. The lazy middle part skips indented lines only, so
    // the search cannot run past the record's own fields into the next record.
    std::regex pat("record PDSCHEMA[^\\n]*\\n(?:  [^\\n]*\\n)*?  PDSCNAME \"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pat);
         it != std::sregex_iterator(); ++it)
        schemas.push_back((*it)[1]);
    if (schemas.empty()) GTEST_SKIP() << "the demo dictionary holds no schema yet";
    for (const std::string& name : schemas) {
        SCOPED_TRACE(name);
        // job() is not used because it would write a dictionary from graphs; here the run gets the
        // demo file itself.
        korv::test::RunSpec s;
        s.program = "vorel2";
        s.params = korv::test::data_dir().string();
        s.dictionary_file = "data/demo/dictionary.txt";
        s.files["GENPIC.DM"] = gentest::genpic(name, "DEMO.JEV");
        // Answers yes to the limit questions, should a schema be large enough to raise them.
        s.keys = "YYYY";
        Vorel2Run run(s);
        ASSERT_EQ(run.r.exit_code, 0) << run.r.err;
        const auto pic = gentest::lines(run.r.file("PICGEN.DM"));
        // Must stop the test on failure, since pic[2] and pic[3] are read below.
        ASSERT_EQ(pic.size(), 6u);
        // The sizes are not known beforehand, so record count and total come from the run's own
        // PICGEN.DM, and the check is that ENTFILE.DM agrees with them.
        const int n = std::stoi(pic[2]);
        // A schema without records has no ENTFILE.DM to check.
        if (n == 0) continue;
        const int target = (3 * static_cast<int>(std::lround(std::sqrt(3.0f * n)))) / 4;
        EXPECT_EQ(gentest::check_layout(gentest::entfile(run.r.file("ENTFILE.DM")), pic, n,
                                        std::stoi(pic[3]), target),
                  "");
    }
}

} // namespace
