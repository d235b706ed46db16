// korvdata: reading the binary library files back (decompiler and the uses check).
#pragma once

#include "tools/korvdata_compile.h"

#include <map>
#include <set>
#include <string>

namespace korvdata {

// Record n (from 1) of a file of fixed records; empty when the file ends before it.
Bytes record(const Bytes& file, std::size_t size, int n);

struct Slot {
    int first = 0, last = 0;
};

// The 900 entries of MSFILE.DM or MSFILE.KV (index 0 is entry 1).
std::vector<Slot> msfile_index(const Bytes& file);

// HPFILE.DM: the number of index records (the records before the first page's script)
// and the slot of every page they describe.
int hpfile_index_records(const Bytes& file);
std::map<int, Slot> hpfile_index(const Bytes& file);

// HELP.DM: the topics in file order, with the place (record, slot) of each; slots whose
// first page is 0 are left out.
struct StoredTopic {
    Topic topic;
    int record = 0, slot = 0;
};
std::vector<StoredTopic> helpdm_topics(const Bytes& file);

// ERFILE.DM: the numbers of the records that hold a text (not only blanks).
std::set<int> erfile_numbers(const Bytes& file);

// Whether an index entry holds a script (its first record lies past the index).
bool defined(const Slot& s, int index_records);

} // namespace korvdata
