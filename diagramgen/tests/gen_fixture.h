// Test helpers for vorel2: schemas described as graphs (records, sets from owner to
// member) written as dictionary text, random schemas, and an in-process fixture with
// a headless machine, a work folder and a fixture dictionary on the real engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/base_fixture.h"

namespace gentest {

// One schema. Records keep the names given (PDRECS is sorted by name); sets are
// named S0001, S0002 ... in the order given, which is also their order in PDRFROM
// and PDRTO of each record.
struct Graph {
    std::string schema = "SCHEMA";
    std::vector<std::string> records;
    std::vector<std::pair<int, int>> sets; // owner index, member index (-1: none)
    std::vector<int> opmas;                // operational masters
};

// Dictionary text of the schemas (references numbered across all of them).
std::string dictionary_text(const std::vector<Graph>& schemas);

// n records REC0001..., s sets between random records; with cycles some sets point
// back up the order (and a few to their own record), else all point down it.
Graph random_graph(int n, int s, unsigned seed, bool cycles, const std::string& name = "RANDOM");

// "Y", the schema and the output name, CR LF each.
std::string genpic(const std::string& schema, const std::string& output);

// The layout files of a run, decoded.
struct Ent {
    std::string key; // the five characters
    int level1, level, column, mlow, mhigh, olow, ohigh;
};
std::vector<Ent> entfile(const std::string& bytes);
std::vector<std::string> lines(const std::string& text); // CR LF lines

// Little-endian 16-bit words and keys for expected bytes.
std::string w16(int v);
std::string key(int ref); // length 5, the number right-aligned

// What the layout properties require, "" when they all hold: every level 1..N
// holds a record, every record a column >= 1, columns rise strictly within each
// level, no level is wider than target, and PICGEN.DM agrees with ENTFILE.DM.
std::string check_layout(const std::vector<Ent>& ents, const std::vector<std::string>& picgen,
                         int records, int total, int target);

// In-process: a headless machine, the work folder as current directory, and a
// dictionary loaded from fixture text.
class GenDb : public basetest::BaseTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    void load(const std::vector<Graph>& schemas);
    // The schema current in PDSNAMES and owner of PDRECS, as vorel2 leaves it.
    void select(const std::string& schema);
    // PDRWORK of each record by name; PDSWORK of the schema's sets in PDSETS order.
    std::map<std::string, int> levels();
    std::vector<int> cuts();

  private:
    std::filesystem::path cwd_;
};

} // namespace gentest
