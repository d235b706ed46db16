// The test build folder: copies and links, so that the menu's own bin folder holds
// exactly the programs a test names.
#include "menu/tests/menu_tree.h"

#include <sstream>

namespace fs = std::filesystem;

namespace menutest {

MenuTree::MenuTree(const std::vector<std::string>& programs,
                   const std::map<std::string, std::string>& data_files) {
    fs::create_directories(bin());
    fs::create_directories(data());
    // A copy: the menu finds its bin folder through its own executable's path.
    fs::copy_file(korv::test::bin_dir() / "korveldin", bin() / "korveldin");
    for (const std::string& p : programs)
        fs::create_symlink(KORVELDIN_MENU_STUB, bin() / p);
    for (const auto& e : fs::directory_iterator(korv::test::data_dir()))
        fs::create_symlink(e.path(), data() / e.path().filename());
    for (const auto& [name, text] : data_files)
        korv::test::write_file(data() / name, text);
}

std::vector<std::string> stub_log(const korv::test::Result& r) {
    std::vector<std::string> lines;
    std::istringstream in(r.file("STUBLOG.TXT"));
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

} // namespace menutest
