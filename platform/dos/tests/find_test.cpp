// Find first / next over a temporary folder: DOS wildcards, the 8.3 filter,
// upper-case names, directories by attribute, and the end of a search.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tests/temp_dir.h"

namespace {

namespace dos = plat::dos;
namespace fs = std::filesystem;
using plat::testing::TempDir;

// Fills one folder with names that DOS could and could not hold, then searches it by pattern.
// find_first puts the first match in a FindData, and find_next goes on from that same record until
// it returns an error. all() runs this loop to the end and returns the names, which are compared
// in order, so the search must give them sorted.
class Find : public ::testing::Test {
  protected:
    void SetUp() override {
        // Six of these twelve break the 8.3 rules: too long a name or extension, a space, a
        // non-ASCII letter, no base name, and a plus sign. UPPER.CSF and upper.csf become one DOS
        // name, which leaves five.
        for (const char* n : {"alpha.txt", "BETA.TXT", "gamma.csf", "noext", "Long_File_Name.txt",
                              "sp ace.txt", "x.toolong",
                              "\xc3\xbc"
                              "ber.txt",
                              ".hidden", "UPPER.CSF", "upper.csf", "a+b.txt"})
            TempDir::write_file(n, "12345");
        fs::create_directory("dir1");
        TempDir::write_file("dir1/inner.txt", "");
    }
    // Every name a search returns, or the error of find first.
    static std::vector<std::string> all(std::string_view pattern, std::uint16_t attr = 0) {
        std::vector<std::string> names;
        dos::FindData d;
        dos::Err e = dos::find_first(pattern, attr, d);
        // The error becomes a list of one, so the table can expect "error 2" for no match and
        // "error 3" for a missing folder.
        if (e) return {"error " + std::to_string(e)};
        // The first name is already in d, so it is stored before find_next replaces it.
        do
            names.push_back(d.found.name);
        while (dos::find_next(d) == 0);
        return names;
    }
    TempDir tmp;
};

using Names = std::vector<std::string>;

TEST_F(Find, WildcardsAndThe83Filter) {
    struct Case {
        const char* pattern;
        std::uint16_t attr;
        Names names;
    };
    // "*" alone has no extension part and finds only NOEXT, while "*.*" finds names with and
    // without one. A "?" at the end of a part may match nothing, so six of them accept BETA, but
    // four are too few for ALPHA. The directory attribute adds directories to the files.
    const Case cases[] = {
        {"*.TXT", 0, {"ALPHA.TXT", "BETA.TXT"}},
        {"*.*", 0, {"ALPHA.TXT", "BETA.TXT", "GAMMA.CSF", "NOEXT", "UPPER.CSF"}},
        {"*.*",
         dos::kAttrDirectory,
         {"ALPHA.TXT", "BETA.TXT", "DIR1", "GAMMA.CSF", "NOEXT", "UPPER.CSF"}},
        {"*", 0, {"NOEXT"}},
        {"????.TXT", 0, {"BETA.TXT"}},
        {"??????.TXT", 0, {"ALPHA.TXT", "BETA.TXT"}},
        {"a*.t?t", 0, {"ALPHA.TXT"}},
        {"A*Z.TXT", 0, {"ALPHA.TXT"}}, // characters after "*" do not count
        {"gamma.csf", 0, {"GAMMA.CSF"}},
        {"*.csf", 0, {"GAMMA.CSF", "UPPER.CSF"}},
        {"DIR1\\*.*", 0, {"INNER.TXT"}},
        {".\\DIR1\\..\\B*.*", 0, {"BETA.TXT"}},
        {"NOTHING.*", 0, {"error 2"}},
        {"NODIR\\*.*", 0, {"error 3"}},
        {"TOOLONGNAME.TXT", 0, {"error 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(all(c.pattern, c.attr), c.names);
    }
}

TEST_F(Find, EntryFieldsAndAbsolutePatterns) {
    dos::FindData d;
    ASSERT_EQ(dos::find_first(tmp.dos() + "\\GAMMA.*", 0, d), 0);
    EXPECT_EQ(d.found.name, "GAMMA.CSF");
    EXPECT_EQ(d.found.size, 5u);
    EXPECT_EQ(d.found.attributes, dos::kAttrArchive);
    // The day is in bits 0 to 4 and the month in bits 5 to 8: 5 March 1990 is 1465h, which gives
    // month 3 and day 5.
    int month = (d.found.date >> 5) & 15, day = d.found.date & 31;
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1); // a packed DOS date
    ASSERT_EQ(dos::find_first(tmp.dos() + "\\*.*", dos::kAttrDirectory, d), 0);
    // Directories were asked for, yet the first entry is not "." or "..".
    EXPECT_EQ(d.found.name, "ALPHA.TXT");
}

TEST_F(Find, AFailedSearchLeavesTheFoundEntry) {
    dos::FindData d;
    ASSERT_EQ(dos::find_first("BETA.TXT", 0, d), 0);
    EXPECT_EQ(dos::find_next(d), dos::kNoMoreFiles);
    EXPECT_EQ(d.found.name, "BETA.TXT");
    EXPECT_EQ(dos::find_next(d), dos::kNoMoreFiles);
    // The failed find_first keeps the found entry too, but it leaves no search to continue, as the
    // next find_next shows.
    EXPECT_EQ(dos::find_first("NONE.TXT", 0, d), dos::kFileNotFound);
    EXPECT_EQ(d.found.name, "BETA.TXT");
    EXPECT_EQ(dos::find_next(d), dos::kNoMoreFiles);
    // A record that never went through find_first behaves like a finished search.
    dos::FindData fresh;
    EXPECT_EQ(dos::find_next(fresh), dos::kNoMoreFiles);
}

} // namespace
