// Test helper of the platform layers: the test driver's temporary folder, made the
// current directory for the length of one test.
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/driver/driver.h"

namespace plat::testing {

class TempDir {
  public:
    TempDir() : path_(dir_.path().string()), old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The folder as a DOS name: "C:" and the path with backslashes, upper-cased.
    std::string dos() const {
        std::string s = "C:";
        for (char c : path_)
            s.push_back(c == '/' ? '\\' : static_cast<char>(std::toupper(c)));
        return s;
    }

    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    korv::test::TempDir dir_; // removed after the current directory is back
    std::string path_;
    std::filesystem::path old_;
};

} // namespace plat::testing
