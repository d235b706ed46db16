// Tests of korvdata's form-file check: one small refused form per rule, a form that
// passes, and the tool failing on a broken form with its file and line.
#include "tools/korvdata_form.h"
#include "tools/korvdata_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace korvdata;

namespace {

// The diagnostics of a form given as text.
std::string check(const std::string& text) {
    // Goes through normalise_text, not check_form, so the tests also cover the step that picks
    // form files by name: T.fdf has to keep its extension. The returned text is empty when nothing
    // was reported.
    Bytes out;
    Diagnostics d;
    normalise_text(text, "T.fdf", 255, out, d);
    return d.text();
}

// Holds values right at the limits: a value field 65 long, a name field 33 long, a description at
// column 15. It also holds things that are allowed only where they stand: QXPDS as a key on screen
// 2, an unknown path in a help form, and a display line whose text is no path because its source
// is neither O nor M.
const char* good_form = R"(* a form that passes every rule
R   1 E Key usage selection
F  1  24 H 'KEY USAGE MAINTENANCE'
I  4  18 33 11 'KUSCH' 1 1
I  5  18 33 11 'KUSET' 1 1
I  6  18 1 5 'KUACT' 1 1 'ADIM'
I  8  18 65 2 'KUPOS' 0 0
E
R   1 H
F  2   4 H "Key usages are the elements of a sorted set's key."
I  2  18 99 99 'ANY,THING'
E
R   2 E Key usage details
D  3  18 S M 'PDSNAME,PDSETS'
D  4  18 S O 'PDRNAME,PDRFROM'
D  5  18 S C 'IDSMODE'
D  6  18 D N 'ANYTHING'
I  4  18 33 99 'PDGNAME,PDGROUPS'
I  5  18 9 10 'QXPDS' 0 0
I  7  15 0 7
E
)";

struct RuleCase {
    const char* rule;
    const char* form;
    const char* expected; // T.fdf:LINE: and the start of the message
};

class FormRule : public ::testing::TestWithParam<RuleCase> {};

// Searches for the expected text instead of comparing the whole output, because a form may break a
// second rule as well: KUSCHX is both too long and a repeat of KUSCH. As expected starts with file
// and line, the place is tested along with the wording.
TEST_P(FormRule, IsRefusedWithFileAndLine) {
    const RuleCase& c = GetParam();
    std::string all = check(c.form);
    EXPECT_NE(all.find(c.expected), std::string::npos) << c.rule << ":\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FormRule,
    ::testing::Values(
        RuleCase{"field before position 4", "R   1 E\nI 10 18 5 2 'K' 0 0\nE\n",
                 "T.fdf:2: a field before position 4"},
        RuleCase{"text line field before position 4", "R   1 E\nF 13 10 N 'x'\nE\n",
                 "T.fdf:2: a field before position 4"},
        RuleCase{"block without E", "R   1 E\nI  4 18 5 2 'K' 0 0\nR   1 H\nE\n",
                 "T.fdf:3: a header inside the block of line 1"},
        RuleCase{"more than 30 inputs",
                 "R   2 E\n"
                 "I  1  1 2 10 'K1' 0 0\nI  1  1 2 10 'K2' 0 0\nI  1  1 2 10 'K3' 0 0\n"
                 "I  1  1 2 10 'K4' 0 0\nI  1  1 2 10 'K5' 0 0\nI  1  1 2 10 'K6' 0 0\n"
                 "I  1  1 2 10 'K7' 0 0\nI  1  1 2 10 'K8' 0 0\nI  1  1 2 10 'K9' 0 0\n"
                 "I  1  1 2 10 'KA' 0 0\nI  1  1 2 10 'KB' 0 0\nI  1  1 2 10 'KC' 0 0\n"
                 "I  1  1 2 10 'KD' 0 0\nI  1  1 2 10 'KE' 0 0\nI  1  1 2 10 'KF' 0 0\n"
                 "I  1  1 2 10 'KG' 0 0\nI  1  1 2 10 'KH' 0 0\nI  1  1 2 10 'KI' 0 0\n"
                 "I  1  1 2 10 'KJ' 0 0\nI  1  1 2 10 'KK' 0 0\nI  1  1 2 10 'KL' 0 0\n"
                 "I  1  1 2 10 'KM' 0 0\nI  1  1 2 10 'KN' 0 0\nI  1  1 2 10 'KO' 0 0\n"
                 "I  1  1 2 10 'KP' 0 0\nI  1  1 2 10 'KQ' 0 0\nI  1  1 2 10 'KR' 0 0\n"
                 "I  1  1 2 10 'KS' 0 0\nI  1  1 2 10 'KT' 0 0\nI  1  1 2 10 'KU' 0 0\n"
                 "I  1  1 2 10 'KV' 0 0\nE\n",
                 "T.fdf:32: more than 30 input lines in the block of line 1"},
        RuleCase{"value length", "R   2 E\nI  4 18 66 10 'K' 0 0\nE\n",
                 "T.fdf:2: the field is 66 long; a value holds 65"},
        RuleCase{"type-99 length", "R   2 E\nI  4 18 34 99 'PDGNAME,PDGROUPS'\nE\n",
                 "T.fdf:2: the field is 34 long; PDGNAME holds 33"},
        RuleCase{"screen-1 key of 6", "R   1 E\nI  4 18 5 10 'SCHEMA' 0 0\nE\n",
                 "T.fdf:2: the key SCHEMA is longer than 5"},
        RuleCase{"screen-1 keys equal in 5",
                 "R   1 E\nI  4 18 5 10 'KUSCH' 0 0\nI  5 18 5 10 'KUSCHX' 0 0\nE\n",
                 "T.fdf:3: the key KUSCHX equals the key of line 2 in its first 5"},
        RuleCase{"reserved key DGLOB", "R   1 E\nI  4 18 6 10 'dglob' 0 0\nE\n",
                 "T.fdf:2: the key DGLOB is the system default DGLOB"},
        RuleCase{"reserved key QXPDS", "R   1 E\nI  4 18 6 10 'QXPDS' 0 0\nE\n",
                 "T.fdf:2: the key QXPDS is the system default QXPDS"},
        RuleCase{"unknown set", "R   2 E\nD  3 18 S M 'PDSNAME,PDSETZ'\nE\n",
                 "T.fdf:2: the dictionary has no set PDSETZ"},
        RuleCase{"item not in the members", "R   2 E\nD  3 18 S M 'PDRNAME,PDSETS'\nE\n",
                 "T.fdf:2: no member of set PDSETS has an item PDRNAME"},
        RuleCase{"item not in the owner", "R   2 E\nD  3 18 S O 'PDSNAME,PDRFROM'\nE\n",
                 "T.fdf:2: no owner of set PDRFROM has an item PDSNAME"},
        RuleCase{"type-99 unknown item", "R   2 E\nI  4 18 33 99 'PDXNAME,PDGROUPS'\nE\n",
                 "T.fdf:2: no member of set PDGROUPS has an item PDXNAME"},
        RuleCase{"type-99 not a path", "R   2 E\nI  4 18 33 99 'PDGNAME'\nE\n",
                 "T.fdf:2: 'PDGNAME' is not an ITEM,SET path"},
        RuleCase{"type-7 column", "R   2 E\nI  7 16 0 7\nE\n",
                 "T.fdf:2: a description field needs a column of at most 15"},
        RuleCase{"type-7 row", "R   2 E\nI  20 4 0 7\nE\n",
                 "T.fdf:2: a description field needs a column of at most 15 and a row"},
        RuleCase{"short input line", "R   2 E\nI  4 18 5 2 'K'\nE\n",
                 "T.fdf:2: the input line ends before its fields"}));

// Compares with the empty string, so a single message from any rule fails the test and is shown in
// full.
TEST(FormCheck, AFormWithinTheRulesPasses) {
    EXPECT_EQ(check(good_form), "");
}

// The form text at the end would break two rules in a .fdf file, a field before position 4 and a
// screen-1 key longer than 5. Under a name ending in .GDF it must go through.
TEST(FormCheck, OnlyFormFilesAreChecked) {
    EXPECT_TRUE(is_form_file("data/kefu/text/PDKEY.fdf"));
    EXPECT_TRUE(is_form_file("brontel.FDF"));
    EXPECT_FALSE(is_form_file("PARAMS.DAT"));
    Bytes out;
    Diagnostics d;
    EXPECT_TRUE(normalise_text("R   1 E\nI 10 1 1 1 'TOOLONG' 1 1\n", "LDS.GDF", 255, out, d));
}

// Runs the built korvdata program through the shell, so it has to exist in KORVELDIN_BIN_DIR
// before the tests run. Messages are read from standard error, which the command sends to err.txt.
TEST(FormCheck, TheToolFailsOnABrokenFormNamingFileAndLine) {
    fs::path dir = fs::temp_directory_path() / "korvdata_form_test";
    // Clears what an aborted run may have left; an old OUT.fdf would make the check for a missing
    // output file fail.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner scope closes the stream, so the file is complete on disk before the tool opens
        // it.
        std::ofstream f(dir / "BROKEN.fdf", std::ios::binary);
        f << "R   2 E\nF  1  1 N 'ok'\nI  7 40 0 7\nE\n";
    }
    std::string cmd = std::string(KORVELDIN_BIN_DIR) + "/korvdata text " +
                      (dir / "BROKEN.fdf").string() + " " + (dir / "OUT.fdf").string() + " 2>" +
                      (dir / "err.txt").string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "err.txt");
    std::string err((std::istreambuf_iterator<char>(in)), {});
    // Only the end of the path is searched for, so the test holds whether or not the directory is
    // printed before the name.
    EXPECT_NE(err.find("BROKEN.fdf:3: a description field"), std::string::npos) << err;
    // A refused form must leave no output behind, or a broken form could still end up in the data
    // directory.
    EXPECT_FALSE(fs::exists(dir / "OUT.fdf"));
    fs::remove_all(dir);
}

} // namespace
