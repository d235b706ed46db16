// Shared pieces of VELSAK's headless tests.
#include "normreport/tests/velsak_testing.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace velsaktest {

korv::test::Result velsak(const Call& run) {
    korv::test::RunSpec rs;
    rs.program = "VELSAK";
    rs.params = korv::test::data_dir().string() + " " + run.words;
    rs.keys = run.keys;
    rs.files = run.files;
    rs.dictionary = run.dictionary;
    // Call fills dictionary_file by default, so it is handed on only when no dictionary text is
    // given; otherwise a test with its own text would name two dictionaries.
    if (run.dictionary.empty()) rs.dictionary_file = run.dictionary_file;
    rs.env = {
        {"KORVELDIN_KEEPWORK", "1"}, {"KORVELDIN_TODAY", "2026-01-15"}, {"KORVELDIN_DATEFMT", "0"}};
    // Runs after the defaults, so a test can replace one of them: KORVELDIN_KEEPWORK "0" overrides
    // the "1" above.
    for (const auto& [k, v] : run.env)
        rs.env[k] = v;
    return korv::test::run(rs);
}

std::string shown(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Only the pair becomes a line end. A lone CR or LF falls through to the hex branch and
        // shows as <0D> or <0A>.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "|\n";
            ++i;
        } else if (c == 27) {
            out += "<ESC>";
        } else if (c == 15) {
            out += "<SI>";
        } else if (c == 18) {
            out += "<DC2>";
        } else if (c == 12) {
            out += "<FF>";
        } else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string report_text(const korv::test::Result& r) {
    std::string text;
    for (const char* name : {"UNF.DM", "FNF.DM", "SNF.DM", "TNF.DM", "REFS.DM", "PRN.TXT"}) {
        text += "== ";
        text += name;
        // Tells a file that is absent, marked (none), from one that exists but is empty, which has
        // its heading alone.
        text += r.has_file(name) ? "\n" : " (none)\n";
        text += shown(r.file(name));
        if (!text.empty() && text.back() != '\n') text += "\n";
    }
    return text;
}

std::string printed(const korv::test::Result& r) {
    return shown(r.file("PRN.TXT"));
}

::testing::AssertionResult matches_golden(const std::string& name, const std::string& text) {
    const auto path = korv::test::source_dir() / "normreport/tests/golden" / (name + ".txt");
    // Only the presence of the variable counts, whatever its value. The test then passes without a
    // comparison.
    if (std::getenv("KORVELDIN_REGEN_GOLDEN")) {
        korv::test::write_file(path, text);
        return ::testing::AssertionSuccess();
    }
    return korv::test::same_text(korv::test::read_file(path), text);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Going on one character after each hit counts "aa" twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace velsaktest
