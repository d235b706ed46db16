// Test driver: runs a program as a user meets it, headless, in a fresh folder
// with a fixture dictionary, the built data directory, a key script and the
// test settings; then reads its screen dumps and the files it wrote.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korv::test {

// A fresh empty temporary folder, removed when the object goes (read-only entries
// too), unless kept or KORVELDIN_TEST_KEEP is set.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// Every program the driver starts is stopped after this many seconds; the test then
// fails with the screen the program showed at that moment.
inline constexpr int kTimeLimit = 60;

struct RunSpec {
    std::string program;                      // executable name in the bin folder, or a path
    std::string params;                       // the parameter line (one argument; empty: none)
    std::vector<std::string> args;            // used instead of params when not empty
    std::string keys;                         // key script text
    std::string dictionary;                   // fixture text for dictload; empty: no dictionary
    std::string dictionary_file;              // or a fixture file (relative to the source tree)
    std::map<std::string, std::string> files; // files to place in the work folder first
    std::map<std::string, std::string> env;   // extra or overriding settings
    bool keep_folder = false;
    int time_limit = kTimeLimit; // seconds; then the run is stopped and fails
};

struct Result {
    // Removes the work folder when the last copy of the result goes, unless
    // the run asked to keep it or KORVELDIN_TEST_KEEP is set.
    std::shared_ptr<TempDir> folder;
    int exit_code = -1;
    bool timed_out = false; // stopped by the time limit: screens/timeout.txt holds its screen
    std::string out;
    std::string err;
    std::filesystem::path dir; // the work folder

    std::string dump(const std::string& name) const;   // screens/NAME.txt
    std::string screen(const std::string& name) const; // its 25 text lines only
    std::string file(const std::string& name) const;   // a file of the work folder
    bool has_file(const std::string& name) const;
    std::vector<int> beeps() const; // keys read before each beep
    std::filesystem::path dictionary() const { return dir / "dictionary.db"; }
};

// The folder with the built executables and the built data directory.
std::filesystem::path bin_dir();
std::filesystem::path data_dir();
std::filesystem::path source_dir();

Result run(const RunSpec& job);

// Loads fixture text into a dictionary file with the loader tool.
bool load_dictionary(const std::string& text, const std::filesystem::path& db, std::string& error);
// Dumps a dictionary with the dumper tool ("" on failure).
std::string dump_dictionary(const std::filesystem::path& db);
// The dump of fixture text loaded into a fresh dictionary: what a run starts from.
// A fixture that does not load fails the test and gives "".
std::string fixture_dump(const std::string& text);

// A dump's record blocks (the lines up to a blank line), sorted.
std::vector<std::string> dump_blocks(const std::string& dump);
// The blocks one dump has and the other has not: what a run took away and what it
// added, each joined with a blank line after every block.
struct DumpChange {
    std::string removed, added;
};
DumpChange dump_changes(const std::string& before, const std::string& after);

// The lines of a text, without their line ends.
std::vector<std::string> text_lines(const std::string& text);

// Equality of two texts; on a difference, shows it line by line.
::testing::AssertionResult same_text(const std::string& expected, const std::string& actual);

// A copy of the built data directory in a temporary folder, without the files
// named in without and with the files of with added or replaced.
class DataCopy {
  public:
    explicit DataCopy(std::initializer_list<const char*> without,
                      const std::map<std::string, std::string>& with = {});
    std::string path() const { return tmp_.path().string(); }

  private:
    TempDir tmp_;
};

// Row n (from 0) of a screen dump's text, "" past its end; trimmed_row without the
// trailing blanks.
std::string screen_row(const std::string& screen, int n);
std::string trimmed_row(const std::string& screen, int n);
// s without its trailing blanks.
std::string trimmed(std::string s);

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

} // namespace korv::test
