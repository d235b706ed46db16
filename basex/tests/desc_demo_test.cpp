// The description editor and the file-name services as a user meets them:
// basex_desc_demo run headless on the compiled data directory, with the demo
// dictionary or a small fixture, key scripts, screen dumps and dictionary dumps.
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korv::test::Result;
using korv::test::RunSpec;

constexpr const char* kDemo = "data/demo/dictionary.txt";
constexpr int kWindowTop = 5, kWindowLeft = 2, kWidth = 65;

// A dictionary with one schema DESC whose description holds the lines given.
std::string fixture(const std::vector<std::string>& lines) {
    std::string t = "dictionary 1\nrecord PDSCHEMA S\n  PDSCNAME \"DESC\"\n  PDSCTYPE \"JEV\"\n"
                    "  in PDSNAMES\n";
    for (const std::string& l : lines)
        t += "record DESCLINE\n  DESCTEXT \"" + l + "\"\n  in DESCRIPS S\n";
    return t;
}

Result run(const std::string& keys, const std::string& dictionary, bool demo = false,
           std::map<std::string, std::string> env = {}) {
    RunSpec r;
    r.program = "basex_desc_demo";
    r.params = korv::test::data_dir().string();
    r.keys = keys;
    if (demo)
        r.dictionary_file = kDemo;
    else
        r.dictionary = dictionary;
    r.env = std::move(env);
    return korv::test::run(r);
}

// Opens the description of the fixture's schema DESC from the form.
std::string open_desc(const std::string& keys) {
    return "DESC<Enter><Enter>" + keys;
}

// Row k (from 1) of the description window, without trailing blanks.
std::string window_line(const Result& r, const std::string& snap, int k) {
    const std::vector<std::string> rows = korv::test::text_lines(r.screen(snap));
    const std::size_t at = static_cast<std::size_t>(kWindowTop + k - 1);
    if (at >= rows.size()) return "?";
    std::string s = rows[at].substr(kWindowLeft, kWidth);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::vector<std::string> window(const Result& r, const std::string& snap, int n) {
    std::vector<std::string> v;
    for (int k = 1; k <= n; ++k)
        v.push_back(window_line(r, snap, k));
    return v;
}

struct DescLine {
    std::string key, text;
    int at = 0;
    bool operator==(const DescLine&) const = default;
};

// The DESCLINE records of one owner in a dictionary dump, in set order.
std::vector<DescLine> descriptions(const std::string& dump, const std::string& owner) {
    std::vector<DescLine> v;
    std::size_t at = 0;
    while ((at = dump.find("record DESCLINE ", at)) != std::string::npos) {
        const std::size_t end = dump.find("\n\n", at);
        const std::string block = dump.substr(at, end - at);
        at = end;
        const std::string in = "in DESCRIPS " + owner + " at ";
        const std::size_t o = block.find(in);
        if (o == std::string::npos) continue;
        DescLine d;
        d.key = block.substr(16, block.find('\n') - 16);
        const std::size_t t = block.find("DESCTEXT \"");
        if (t != std::string::npos) d.text = block.substr(t + 10, block.find('"', t + 10) - t - 10);
        d.at = std::stoi(block.substr(o + in.size()));
        v.push_back(d);
    }
    std::sort(v.begin(), v.end(), [](const DescLine& a, const DescLine& b) { return a.at < b.at; });
    return v;
}

// The database key of the schema named so, as a dump labels it.
std::string schema_key(const std::string& dump, const std::string& name) {
    const std::size_t n = dump.find("  PDSCNAME \"" + name + "\"");
    if (n == std::string::npos) return "?";
    const std::size_t r = dump.rfind("record PDSCHEMA ", n);
    return dump.substr(r + 16, dump.find('\n', r) - r - 16);
}

std::vector<DescLine> stored_lines(const std::filesystem::path& db, const std::string& schema) {
    const std::string dump = korv::test::dump_dictionary(db);
    return descriptions(dump, schema_key(dump, schema));
}

std::vector<std::string> texts(const std::vector<DescLine>& v) {
    std::vector<std::string> t;
    for (const DescLine& d : v)
        t.push_back(d.text);
    return t;
}

using Lines = std::vector<std::string>;

// ---- The integration run on the demo dictionary ------------------------------

// The form's fields are edited (a schema that does not exist beeps and the field
// comes back), then the ORDERS schema's description goes from 2 lines to 3 and is
// stored; a second run takes it from 3 lines to 1.
TEST(DescDemo, StoresTheOrdersDescriptionThreeLinesThenOne) {
    const std::vector<DescLine> stored =
        stored_lines(korv::test::bin_dir().parent_path() / "demo" / "dictionary.db", "ORDERS");
    ASSERT_EQ(stored.size(), 2u);

    const Result a = run("<snap form><C-BS>NOSUCH<Enter><Enter><snap refused>"
                         "<C-BS>ORDERS<Enter><C-BS>3<Enter><snap loaded>"
                         "<C-PgDn><Enter>Third line.<snap three><F10><snap stored><Esc>",
                         "", true);
    ASSERT_EQ(a.exit_code, 0) << a.err;
    const std::string form = a.screen("form");
    EXPECT_NE(form.find("KORVELDIN  Schema descriptions"), std::string::npos) << form;
    EXPECT_NE(korv::test::text_lines(form)[2].find("Schema        ORDERS"), std::string::npos)
        << form;
    EXPECT_EQ(a.beeps().size(), 1u); // NOSUCH
    EXPECT_EQ(window(a, "loaded", 3), (Lines{stored[0].text, stored[1].text, ""}));
    EXPECT_EQ(window(a, "three", 3), (Lines{stored[0].text, stored[1].text, "Third line."}));
    EXPECT_NE(a.screen("stored").find("Description left with key 188"), std::string::npos);

    const std::string after_a = korv::test::dump_dictionary(a.dictionary());
    const std::vector<DescLine> three = stored_lines(a.dictionary(), "ORDERS");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], stored[0]); // overwritten in place with the same text
    EXPECT_EQ(three[1], stored[1]);
    EXPECT_EQ(three[2].text, "Third line."); // appended: a new record
    EXPECT_NE(three[2].key, stored[0].key);
    EXPECT_NE(three[2].key, stored[1].key);

    const Result b = run("<Enter><Enter><C-L><C-L><snap one><F10><Esc>", after_a);
    ASSERT_EQ(b.exit_code, 0) << b.err;
    EXPECT_EQ(window(b, "one", 2), (Lines{"Third line.", ""}));
    const std::vector<DescLine> one = stored_lines(b.dictionary(), "ORDERS");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].key, stored[0].key); // the first record, overwritten
    EXPECT_EQ(one[0].text, "Third line.");
}

TEST(DescDemo, AnEmptyLastRequiredFieldIsAskedForAgain) {
    const Result r = run("DESC<Enter><C-BS><Enter><snap required><Enter>3<Enter><snap open><Esc>"
                         "<Esc>",
                         fixture({"ONE"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(korv::test::screen_row(r.screen("required"), 22).substr(0, 30),
              " This field must be filled in ");
    EXPECT_EQ(window_line(r, "open", 1), "ONE");
}

// Leaving with F10 after no change writes nothing.
TEST(DescDemo, NoChangeMeansNoWrite) {
    const Result r =
        run("<Enter><Enter><Right><Down><F10><Esc>", "", true, {{"KORVELDIN_DMLTRACE", "DML.TXT"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string trace = r.file("DML.TXT");
    EXPECT_NE(trace.find("FINDBYSORTKEY"), std::string::npos) << trace.substr(0, 300);
    for (const char* op : {"PUTMEMBERITEM", "CREATERECORD", "INSERTMEMBER", "DELETEMEMBER"})
        EXPECT_EQ(trace.find(op), std::string::npos) << op;
}

// ---- Saving against the dictionary --------------------------------------------

TEST(DescDemo, FiveLinesTwoCtrlLOverwritesThreeAndDeletesTwo) {
    const std::string dict = fixture({"L1", "L2", "L3", "L4", "L5"});
    const Result before = run("<Esc>", dict);
    const std::vector<DescLine> five = stored_lines(before.dictionary(), "DESC");
    ASSERT_EQ(five.size(), 5u);
    const Result r = run(open_desc("<C-L><C-L><snap cut><F10><Esc>"), dict);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "cut", 4), (Lines{"L3", "L4", "L5", ""}));
    const std::vector<DescLine> three = stored_lines(r.dictionary(), "DESC");
    ASSERT_EQ(three.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[static_cast<std::size_t>(i)].key, five[static_cast<std::size_t>(i)].key);
        EXPECT_EQ(three[static_cast<std::size_t>(i)].text, "L" + std::to_string(i + 3));
    }
}

TEST(DescDemo, AnEmptiedDescriptionDeletesEveryLine) {
    const Result r = run(open_desc("<C-L><C-L><C-L><F10><Esc>"), fixture({"A", "B", "C"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(korv::test::dump_dictionary(r.dictionary()).find("DESCLINE"), std::string::npos);
}

// Empty lines between paragraphs are stored as empty lines.
TEST(DescDemo, AppendsAfterTheStoredLines) {
    const Result r =
        run(open_desc("<End><Enter><Enter>New paragraph<F10><Esc>"), fixture({"Only line"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(texts(stored_lines(r.dictionary(), "DESC")),
              (Lines{"Only line", "", "New paragraph"}));
}

// ---- Editing: wrap, Ctrl-L, Ctrl-F, F1, the window ----------------------------

// Typing past column 65 moves the last word to the next line, before its old text
// with one blank, and the cursor goes with it.
TEST(DescDemo, TypingPastColumn65MovesTheWord) {
    const std::string x(58, 'x');
    const Result r = run(open_desc("<End>f<snap wrapped>g<snap typed><Esc><Esc>"),
                         fixture({x + " abcde", "next line"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "wrapped", 3), (Lines{x, "abcdef next line", ""}));
    EXPECT_EQ(window(r, "typed", 2), (Lines{x, "abcdefg next line"}));
    EXPECT_TRUE(r.beeps().empty());
}

// An insertion into a full line pushes its last character into cell 66; it goes
// to the next line with its word.
TEST(DescDemo, TheCharacterPushedOutGoesWithItsWord) {
    const std::string a(50, 'a');
    const std::string full = a + " " + "0123456789abcd"; // 65 characters
    const Result r = run(open_desc("<Home>Z<snap pushed><Esc><Esc>"), fixture({full, "tail"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "pushed", 2), (Lines{"Z" + a, "0123456789abcd tail"}));
}

// With no room for a new line the wrap is refused; a one-word line of 64 drops
// the 65th character with the bell.
TEST(DescDemo, AWordOf64PlusOneBeepsAndDropsIt) {
    const std::string y(64, 'y');
    const Result r = run(open_desc("<End>z<snap dropped><Esc><Esc>"), fixture({y}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "dropped", 2), (Lines{y, ""}));
    EXPECT_EQ(r.beeps().size(), 1u);
}

TEST(DescDemo, CtrlLDeletesTheLineAndUpOnLine1Returns192) {
    const Result r = run(open_desc("<Down><Down><C-L><snap deleted><Enter><snap split>"
                                   "<Up><Up><Up><Up><snap left><Esc>"),
                         fixture({"one", "two", "three", "four"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "deleted", 4), (Lines{"one", "two", "four", ""}));
    // Enter is an edit key, never an end key: it split "four" at column 1.
    EXPECT_EQ(window(r, "split", 4), (Lines{"one", "two", "", "four"}));
    EXPECT_NE(r.screen("left").find("Description left with key 192"), std::string::npos);
}

TEST(DescDemo, CtrlFReflowsTheParagraph) {
    const Result r = run(open_desc("<C-F><snap flowed><Esc><Esc>"),
                         fixture({"aaa bbb", "ccc", "", "next para"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "flowed", 4), (Lines{"aaa bbb ccc", "", "", "next para"}));
}

// A paragraph that needs more rows pushes what follows down: the empty line that
// ends it and the next paragraph stay.
TEST(DescDemo, ReflowKeepsTheEmptyLineThatEndsTheParagraph) {
    const std::string a(30, 'a'), b(34, 'b'), c(30, 'c');
    const Result r =
        run(open_desc("<C-F><snap flowed><Esc><Esc>"), fixture({a + " " + b, c, "", "keep me"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "flowed", 6), (Lines{a, b, c, "", "keep me", ""}));
}

// A run of 64 or more word characters breaks hard at column 65: 64 on the line,
// the rest on the next one.
TEST(DescDemo, ReflowBreaksALongRunHard) {
    const std::string w(65, 'w');
    const Result r =
        run(open_desc("<C-F><snap flowed><Esc><Esc>"), fixture({w, "vvvvvvvvvv", "", "after"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "flowed", 5),
              (Lines{std::string(64, 'w'), "w vvvvvvvvvv", "", "after", ""}));
    EXPECT_TRUE(r.beeps().empty());
}

// A reflow that would need a row past 50 is refused and changes nothing; the full
// stored line under the cursor is not cut either (its wrap has no room).
TEST(DescDemo, ReflowNeverPassesRow50) {
    std::vector<std::string> lines{std::string(30, 'a') + " " + std::string(34, 'b'),
                                   std::string(30, 'c'), ""};
    for (int i = 4; i <= 50; ++i)
        lines.push_back("row " + std::to_string(i));
    const Result r =
        run(open_desc("<C-F><snap refused><C-PgDn><snap end><Esc><Esc>"), fixture(lines));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.beeps().size(), 1u);
    EXPECT_EQ(window(r, "refused", 3), (Lines{lines[0], lines[1], ""}));
    EXPECT_EQ(window_line(r, "end", 8), "row 50");
}

// Lines beyond the 50th are not loaded.
TEST(DescDemo, LoadsAtMost50Lines) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 52; ++i)
        lines.push_back("line " + std::to_string(i));
    const Result r = run(open_desc("<C-PgDn><snap last><Down><Esc><Esc>"), fixture(lines));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window(r, "last", 8), (Lines{"line 43", "line 44", "line 45", "line 46", "line 47",
                                           "line 48", "line 49", "line 50"}));
    EXPECT_EQ(r.beeps().size(), 1u); // Down past the last line
}

// PgDn and PgUp move the window by its height; Ctrl-PgUp goes back to line 1.
TEST(DescDemo, PagingMovesTheWindow) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i)
        lines.push_back("line " + std::to_string(i));
    const Result r = run(open_desc("<PgDn><snap p1><PgDn><snap p2><PgDn><PgDn><PgUp><snap p3>"
                                   "<C-PgUp><snap top><Esc><Esc>"),
                         fixture(lines));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window_line(r, "p1", 1), "line 9");
    // The window moves only while the last line lies beyond it.
    EXPECT_EQ(window(r, "p2", 5), (Lines{"line 17", "line 18", "line 19", "line 20", ""}));
    EXPECT_EQ(window_line(r, "p3", 1), "line 9");
    EXPECT_EQ(window_line(r, "top", 1), "line 1");
    EXPECT_EQ(r.beeps().size(), 1u); // PgDn on the last line
}

// F1 draws the help panel over the whole screen and Esc puts the screen back.
TEST(DescDemo, F1ShowsTheHelpPanel) {
    const Result r = run(open_desc("<snap before><F1><snap help>x<Esc><snap after><Esc><Esc>"),
                         fixture({"text"}));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string help = r.screen("help");
    EXPECT_NE(help.find("Description editor: help"), std::string::npos) << help;
    EXPECT_NE(help.find("Ctrl-F"), std::string::npos);
    EXPECT_NE(help.find("Esc: back to the text"), std::string::npos);
    EXPECT_EQ(help.find("Schema"), std::string::npos); // nothing of the form shows through
    EXPECT_EQ(r.beeps().size(), 1u);                   // x
    EXPECT_TRUE(korv::test::same_text(r.dump("before"), r.dump("after")));
}

// ---- File-name services ---------------------------------------------------------

struct ModeRun {
    std::string result;
    Result r;
};

ModeRun mode(const std::string& words, std::map<std::string, std::string> files) {
    RunSpec s;
    s.program = "basex_desc_demo";
    s.params = korv::test::data_dir().string() + " " + words;
    s.files = std::move(files);
    ModeRun m{"", korv::test::run(s)};
    m.result = m.r.file("RESULT.TXT");
    while (!m.result.empty() && (m.result.back() == '\n' || m.result.back() == '\r'))
        m.result.pop_back();
    return m;
}

TEST(FsxDemo, AFailedCopyLeavesAnExistingTargetByteForByte) {
    const std::map<std::string, std::string> files{{"SRC.TXT", "source bytes"},
                                                   {"TARGET.TXT", "precious\r\ntarget\x1a"}};
    struct Case {
        const char* words;
        const char* result;
        const char* file;
        const char* bytes;
    };
    const Case cases[] = {
        {"copy NONE.TXT TARGET.TXT", "2", "TARGET.TXT", "precious\r\ntarget\x1a"},
        {"copy SRC.TXT src.txt", "5", "SRC.TXT", "source bytes"},
        {"copy SRC.TXT NODIR\\X.TXT", "3", "SRC.TXT", "source bytes"},
        {"copy SRC.TXT NEW.TXT", "0", "NEW.TXT", "source bytes"},
        {"copy SRC.TXT TARGET.TXT", "0", "TARGET.TXT", "source bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const ModeRun m = mode(c.words, files);
        EXPECT_EQ(m.r.exit_code, 0) << m.r.err;
        EXPECT_EQ(m.result, c.result);
        EXPECT_EQ(m.r.file(c.file), c.bytes);
        EXPECT_TRUE(m.r.has_file("TARGET.TXT"));
        // The working message is cleared again.
        EXPECT_EQ(korv::test::text_lines(m.r.screen("exit")).at(22).find_first_not_of(' '),
                  std::string::npos);
    }
}

TEST(FsxDemo, ACopyThatFailsAfterCreatingItsTargetRemovesIt) {
    // The source opens but cannot be read: the new target is taken away again.
    const ModeRun m = mode("copy \\proc\\self\\mem NEW.TXT", {{"TARGET.TXT", "kept"}});
    EXPECT_EQ(m.r.exit_code, 0) << m.r.err;
    EXPECT_NE(m.result, "0");
    EXPECT_FALSE(m.r.has_file("NEW.TXT"));
    EXPECT_EQ(m.r.file("TARGET.TXT"), "kept");
}

// The write test probes with a new name in the file's folder: the named file is
// never touched, and nothing is left behind.
TEST(FsxDemo, TestWriteNeverTouchesTheNamedFile) {
    struct Case {
        const char* words;
        const char* result;
    };
    const Case cases[] = {
        {"testwrite DATA.TXT", "0"},
        {"testwrite NODIR\\DATA.TXT", "3"},
        {"testwrite 1:DATA.TXT", "1"},
        {"testwrite TOOLONGNAME.TXT", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const ModeRun m = mode(c.words, {{"DATA.TXT", "precious"}, {"KVTW0000.$$$", "taken"}});
        EXPECT_EQ(m.r.exit_code, 0) << m.r.err;
        EXPECT_EQ(m.result, c.result);
        EXPECT_EQ(m.r.file("DATA.TXT"), "precious");
        EXPECT_EQ(m.r.file("KVTW0000.$$$"), "taken");
        for (const auto& e : fs::recursive_directory_iterator(m.r.dir))
            EXPECT_EQ(e.path().filename().string().find("KVTW0001"), std::string::npos);
    }
}

// The file-name field: typed in upper case, separators around it dropped.
TEST(FsxDemo, InputFileNameGivesTheNameInUpperCase) {
    const std::pair<std::string, std::string> cases[] = {
        {"  c:\\dir\\orders.csf  <Enter>", "13 [C:\\DIR\\ORDERS.CSF]"},
        {"   <Enter>", "13 [] empty"},
    };
    for (const auto& [keys, result] : cases) {
        RunSpec s;
        s.program = "basex_desc_demo";
        s.params = korv::test::data_dir().string() + " input";
        s.keys = keys;
        const Result r = korv::test::run(s);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.file("RESULT.TXT"), result + "\r\n");
    }
}

TEST(FsxDemo, FileExistsAndFindFileSeeALongName) {
    const std::map<std::string, std::string> files{{"DATA.TXT", "x"},
                                                   {"LongSchemaName.CSF", "12345"}};
    struct Case {
        const char* words;
        const char* result;
    };
    const Case cases[] = {
        {"exists DATA.TXT", "0"},
        {"exists data.txt", "0"},
        {"exists NONE.TXT", "2"},
        {"exists NODIR\\X.TXT", "3"},
        {"exists 1:X", "1"},
        {"exists A:X", "1"},
        {"find LONGSCHEMANAME.CSF", "0 LONGSCHEMANAME.CSF 5"},
        {"find longschemaname.csf", "0 LONGSCHEMANAME.CSF 5"},
        {"find LONGSCHEMA*.CSF", "2 LONGSCHEMA*.CSF 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const ModeRun m = mode(c.words, files);
        EXPECT_EQ(m.r.exit_code, 0) << m.r.err;
        EXPECT_EQ(m.result, c.result);
    }
}

} // namespace
