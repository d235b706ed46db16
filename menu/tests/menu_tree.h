// A folder laid out as a build for the menu's tests: bin/ with a copy of the menu
// and the stub program under the names of the programs a test wants present, and
// data/ with the built data directory's files (plus any a test adds).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace menutest {

class MenuTree {
  public:
    MenuTree(const std::vector<std::string>& programs,
             const std::map<std::string, std::string>& data_files = {});
    std::filesystem::path bin() const { return dir_.path() / "bin"; }
    std::filesystem::path data() const { return dir_.path() / "data"; }
    std::string menu() const { return (bin() / "korveldin").string(); }

  private:
    korv::test::TempDir dir_;
};

// Every program the menu can start.
inline const std::vector<std::string> kAllPrograms = {"qantor",  "VELSAK", "kefu",
                                                      "brontel", "vorel1", "vorel2"};

// The stub's log lines, "NAME|TAIL|SLOTS" each.
std::vector<std::string> stub_log(const korv::test::Result& r);

} // namespace menutest
