// Shared pieces of the base library's in-process tests: a fresh headless DOS
// machine per test, the library's globals reset, a temporary data directory,
// byte-level writers for the library files, and a runner that catches exits.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace basetest {

// One record of a message or help-page file.
using Bytes = std::vector<std::uint8_t>;

// A SCREENOP of 12 bytes.
Bytes op(int code, int row = 0, int col = 0, int row2 = 0, int col2 = 0, int attr = 0);
// Script records (the record size is given when the file is written).
Bytes ops_record(const std::vector<Bytes>& ops, int count = -1);
Bytes text_record(int row, int col, int attr, const std::string& text, int len = -1);
Bytes labels_record(char selector, const std::string& text, int kind = 2);

// MSFILE.DM: 82 index records, then the scripts; entry e -> (first, last).
struct MsFile {
    std::vector<Bytes> scripts;         // records from 83 on
    std::vector<std::array<int, 3>> ix; // entry, first, last
    // Appends a script and points entry e at it.
    void add(int entry, const std::vector<Bytes>& records);
    void set(int entry, int first, int last) { ix.push_back({entry, first, last}); }
    std::string bytes() const;
};

// HPFILE.DM: index records (22 pages each), then the page scripts.
struct HpFile {
    int index_records = 1;
    std::vector<Bytes> scripts;
    std::vector<std::array<int, 3>> ix; // page, first, last
    void add(int page, const std::vector<Bytes>& records);
    std::string bytes() const;
};

struct Topic {
    int prompt, error, first, count;
};
// HELP.DM: ten topics to a record, empty slots (all 0) filling the last record.
std::string help_bytes(const std::vector<Topic>& topics);
// ERFILE.DM: record n = texts[n-1], padded to 44, CR LF.
std::string erfile_bytes(const std::vector<std::string>& texts);

class BaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary data directory (GL_SYSDIR points at it).
    std::filesystem::path dir() const { return dir_; }
    void write(const std::string& name, const std::string& bytes) const;
    void keys(const std::string& script) const;
    // The screen dump NAME (screens/NAME.txt), text and attributes.
    std::string snap(const std::string& name) const;
    // A fresh dictionary of fixture text (what follows "dictionary 1"), located
    // as a program does; dump() gives it back as its canonical text.
    void dictionary(const std::string& body);
    std::string dump() const;

    // Runs body under the run-time's runner: the exit code (0 when it returned)
    // and the error report it printed.
    int run(const std::function<void()>& body, std::string* report = nullptr);

    static std::string row(int r);
    static std::uint8_t attr(int r, int c);
    static std::uint8_t ch(int r, int c);
    static std::string screen();
    static void cursor(int& r, int& c);
    // Beeps so far (the headless beep log).
    int beeps() const;

  private:
    std::unique_ptr<korv::test::TempDir> tmp_;
    std::filesystem::path dir_;
    std::filesystem::path screens_;
    std::string db_;
};

} // namespace basetest
