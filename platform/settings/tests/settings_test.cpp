// The settings: their readings, and the README's settings table, which must
// list every setting of the table with its meaning, values and default.
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace st = plat::settings;

// Checks the setting readers against changed environment variables, and the README's table against
// the one in the code. Env sets or, for a null value, removes a variable, and its destructor
// removes it again, so one case's value does not reach the next. The README test builds the
// expected text from the table and compares it whole.
struct Env {
    std::string name;
    explicit Env(const char* n, const char* v) : name(n) {
        if (v)
            setenv(n, v, 1);
        else
            unsetenv(n);
    }
    ~Env() { unsetenv(name.c_str()); }
};

TEST(Settings, EachIsReadOneWay) {
    for (auto [v, keep] : {std::pair<const char*, bool>{nullptr, false},
                           {"", false},
                           {"0", false},
                           {"1", true},
                           {"yes", true}}) {
        // Lives for one pass of the loop, so each value is read on its own.
        Env e("KORVELDIN_KEEPWORK", v);
        EXPECT_EQ(st::keep_work(), keep) << (v ? v : "unset");
    }
    // The lower-case "full" shows that the comparison is exact.
    for (auto [v, full] : {std::pair<const char*, bool>{nullptr, false},
                           {"FULL", true},
                           {"full", false},
                           {"NORMAL", false}}) {
        Env e("KORVELDIN_DBSYNC", v);
        EXPECT_EQ(st::sync_full(), full) << (v ? v : "unset");
    }
    {
        Env a("KORVELDIN_DATEFMT", "2");
        EXPECT_EQ(st::date_format(), std::optional<std::uint16_t>(2));
    }
    // The values fail at different checks: "" at the empty test, "x", "-1" and "1 " at a character
    // that is no digit, "65536" at the upper limit.
    for (const char* v : {"", "x", "-1", "65536", "1 "}) {
        Env a("KORVELDIN_DATEFMT", v);
        EXPECT_FALSE(st::date_format().has_value()) << v;
    }
    for (auto [v, ms] : {std::pair<const char*, long>{nullptr, 50},
                         {"400", 400},
                         {"0", 50},
                         {"9000", 50},
                         {"4x", 50}}) {
        Env e("ESCDELAY", v);
        EXPECT_EQ(st::esc_delay_ms(), ms) << (v ? v : "unset");
    }
}

TEST(Settings, TheDictionaryFileAndItsDefault) {
    // All three are set at first, so the stronger one must win while the weaker ones are present;
    // they are then taken away one by one.
    Env d("KORVELDIN_DICTIONARY", "/x/dict.db"), x("XDG_DATA_HOME", "/data"), h("HOME", "/home/u");
    EXPECT_EQ(st::dictionary_path(), "/x/dict.db");
    unsetenv("KORVELDIN_DICTIONARY");
    EXPECT_EQ(st::dictionary_path(), "/data/korveldin/dictionary.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(st::dictionary_path(), "/home/u/.local/share/korveldin/dictionary.db");
}

// The table as the README shows it.
std::string readme_table() {
    std::string t = "| setting | meaning | values | default |\n|---|---|---|---|\n";
    for (const st::Setting& s : st::table()) {
        t += "| `";
        t += s.name;
        t += "` | ";
        t += s.meaning;
        t += " | ";
        t += s.values;
        t += " | ";
        t += s.fallback;
        t += " |\n";
    }
    return t;
}

TEST(Settings, TheReadmeTableFollowsTheTable) {
    std::ifstream f(std::string(KORVELDIN_SOURCE_DIR) + "/README.md");
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string readme = ss.str();
    // The heading is found first, so a table with the same header earlier in the README is not
    // taken. A README that cannot be opened reads as empty and stops the test here.
    const std::size_t section = readme.find("\n## Settings\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t begin = readme.find("\n| setting |", section);
    ASSERT_NE(begin, std::string::npos);
    std::size_t end = readme.find("\n\n", begin + 1);
    // Starts after the newline that was matched and takes in the one ending the last row, as
    // readme_table() ends with it. If no blank line follows, substr stops at the end of the text.
    const std::string shown = readme.substr(begin + 1, end - begin);
    EXPECT_EQ(shown, readme_table()) << "the README's table should read:\n" << readme_table();
}

} // namespace
