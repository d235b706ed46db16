// The main of every test program: each run gets a home and XDG folders of its
// own, made fresh and removed afterwards, so that no test and no program it
// starts reads or writes the user's files (the default dictionary above all).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path fresh_home() {
    std::string tmpl = (fs::temp_directory_path() / "korv-home-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path home = fresh_home();
    if (home.empty()) {
        std::fprintf(stderr, "test main: no temporary home folder\n");
        return 1;
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(home, ec);
    return rc;
}
