// The shipped form files of kefu (data/kefu/text) read with the form engine's own
// parser: the screens and fields the editor relies on, per object kind, and every
// IDMS/R option the schema generator reads, no longer than it reads it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdeditor/kefu02_format.h"
#include "tests/driver/driver.h"

namespace {

struct Form {
    std::map<int, std::vector<FORMFIELD>> entry; // input fields by screen
    std::set<int> help;                          // screens with an H block
};

Form load(const std::string& name) {
    std::istringstream in(korv::test::read_file(korv::test::source_dir() / "data" / "kefu" /
                                                "text" / (name + ".fdf")));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    Form f;
    for (int screen = 1; screen <= 9; ++screen) {
        for (char kind : {'E', 'H'}) {
            std::size_t at = 0;
            fdf::BlockReader block([&](std::string& line) {
                if (at >= lines.size()) return false;
                line = lines[at++];
                return true;
            });
            if (!block.find(static_cast<std::int16_t>(screen), kind)) continue;
            if (kind == 'H') {
                f.help.insert(screen);
                continue;
            }
            std::vector<FORMFIELD>& fields = f.entry[screen];
            for (std::string line; block.body(line);) {
                FORMFIELD field;
                if (fdf::line_kind(line) == fdf::Line::Input && fdf::parse_input(line, field))
                    fields.push_back(field);
            }
        }
    }
    return f;
}

// The option keys of each kind, with the length the schema generator reads.
const std::map<std::string, int> kOptions[] = {
    {{"IDSVER", 255},
     {"IDSUSER", 255},
     {"IDSPASW", 255},
     {"IDSMEMO", 255},
     {"IDSPGC", 255},
     {"IDSPGRN", 255},
     {"IDSDERV", 255},
     {"IDSDERVV", 255}},
    {{"IDAFNAME", 16},
     {"IDASAMEA", 16},
     {"IDASAMES", 8},
     {"IDASAMEV", 8},
     {"IDATYPE", 8},
     {"IDAPAGE", 255}},
    {{"IDRECID", 4},
     {"IDRLOC", 16},
     {"IDRVSET", 80},
     {"IDRVDISP", 80},
     {"IDRDUP", 80},
     {"IDRAREA", 80},
     {"IDRPAGE", 80},
     {"IDRSTYPE", 80},
     {"IDRMINR", 80},
     {"IDRMINF", 80}},
    {{"IDGLEVL", 8},
     {"IDGUSE", 80},
     {"IDGVALUE", 80},
     {"IDGREDEF", 80},
     {"IDGPIC", 80},
     {"IDGSYNC", 80},
     {"IDGOCCUR", 80},
     {"IDGJUST", 80},
     {"IDGBLZ", 80},
     {"IDGSIGN", 80},
     {"IDGINDEX", 80},
     {"IDGKEYD", 80},
     {"IDGKEYN", 80}},
    {{"IDSTYPE", 33},
     {"IDSMODE", 80},
     {"IDSBKEYS", 80},
     {"IDSDISP", 80},
     {"IDSAREA", 80},
     {"IDSPAGE", 80},
     {"IDSCTO", 80},
     {"IDSCMO", 80},
     {"IDSCAM", 80},
     {"IDSORDER", 80},
     {"IDSCOMP", 80},
     {"IDSDUP", 80}},
    {},
};

const char* const kForms[] = {"PDSCHEMA", "PDAREA", "PDRECORD", "PDELEM", "PDSET", "PDKEY"};

} // namespace

TEST(KefuForms, EachKindsFormHoldsWhatTheEditorReads) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(kForms[k - 1]);
        const Form f = load(kForms[k - 1]);
        const bool members = k == 4 || k == 6;
        // Screen 1: the fields in their order.
        const std::vector<FORMFIELD>& one = f.entry.at(1);
        ASSERT_EQ(one.size(), members ? 5u : k == 1 ? 1u : 2u);
        EXPECT_EQ(one[0].mandatory, k != 2) << "only an area may be looked for in all schemas";
        int largest = 0;
        for (const FORMFIELD& x : one) {
            EXPECT_TRUE(x.type == fdf::type::kIdmsName11 || members) << x.key.str();
            largest = std::max<int>(largest, x.row);
        }
        EXPECT_LE(largest + 3, 17) << "the lists open three rows below the last input";
        if (members) {
            EXPECT_EQ(one[2].type, fdf::type::kLetter);
            EXPECT_EQ(one[2].length, 1);
            EXPECT_EQ(one[2].text.str(), "ADIM");
            EXPECT_TRUE(one[3].mandatory);
            EXPECT_EQ(one[4].type, fdf::type::kInteger);
            EXPECT_FALSE(one[4].mandatory);
        }
        // Every screen has its help; a set through a BLOB record has screen 3.
        std::set<int> screens;
        for (const auto& [n, fields] : f.entry)
            screens.insert(n);
        EXPECT_EQ(screens, (k == 5 ? std::set<int>{1, 2, 3} : std::set<int>{1, 2}));
        EXPECT_EQ(f.help, screens);
        for (const auto& [n, fields] : f.entry) {
            SCOPED_TRACE("screen " + std::to_string(n));
            std::map<std::string, int> seen;
            int area_fields = 0, names = 0;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const FORMFIELD& x = fields[i];
                if (x.type == fdf::type::kIdmsName) ++area_fields;
                if (x.type == fdf::type::kNameItem) ++names;
                if (n == 1 || x.key.empty()) continue;
                seen[x.key.str()] = x.length;
                if (x.key == "IDRVSET") {
                    ASSERT_GT(i, 0u);
                    EXPECT_EQ(fields[i - 1].key.str(), "IDRLOC") << "the VIA check reads it";
                }
            }
            // The area field relinks the object: one on the record and set screens.
            EXPECT_EQ(area_fields, n == 1 ? 0 : (k == 3 || k == 5) ? 1 : 0);
            if (n == 1) continue;
            EXPECT_EQ(names, members ? 1 : 0);
            // In insert mode the name leaves the table: something else must be there.
            if (members) {
                EXPECT_GE(fields.size(), 2u);
            }
            for (const auto& [key, capacity] : kOptions[k - 1]) {
                ASSERT_TRUE(seen.count(key)) << key << " cannot be entered";
                EXPECT_LE(seen.at(key), capacity) << key;
            }
        }
    }
}
