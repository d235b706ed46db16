// Tests of korvdata (tools/): source snippets against the bytes they compile to, the
// refusals, the decompiler's round trip, text files, the uses check and the real data.
#include "tools/korvdata_check.h"
#include "tools/korvdata_compile.h"
#include "tools/korvdata_decompile.h"
#include "platform/files/korvdata_layout.h"
#include "tools/korvdata_parse.h"
#include "tools/korvdata_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace korvdata;

namespace {

// One source handed to the parser: file is the name that messages print before the line number, so
// it need not exist on disk, and text is the content itself.
struct Input {
    std::string file, text;
};

// Parses the inputs into one Source before compiling, so that a number defined in two files meets
// itself and both places can be named. If parsing leaves a message, the compiler is not run and
// files stays as it was passed in; the messages of a failing build come from the parser or from
// the compiler, not from both.
bool build(const std::vector<Input>& inputs, Files& files, Diagnostics& diag,
           bool complete = false) {
    Source src;
    for (const auto& in : inputs)
        parse_source(in.text, in.file, src, diag);
    if (!diag.ok()) return false;
    return compile(src, CompileOptions{complete}, files, diag);
}

// For sources that are meant to compile. EXPECT_TRUE does not stop the caller: after a failure the
// test goes on with whatever f holds, so a caller that indexes the bytes has to assert the size
// first.
Files build_ok(const std::string& text) {
    Files f;
    Diagnostics d;
    EXPECT_TRUE(build({{"t.src", text}}, f, d)) << ::testing::PrintToString(d.messages);
    return f;
}

// The reference points into f, so f has to outlive it. A letter other than E, M, K or H selects
// HPFILE.DM without complaint.
const Bytes& pick(const Files& f, char which) {
    switch (which) {
    case 'E': return f.erfile;
    case 'M': return f.msfile;
    case 'K': return f.kvfile;
    case 'H': return f.helpdm;
    default: return f.hpfile;
    }
}

// Binary mode, so that the bytes are compared as stored. A file that cannot be opened reads as an
// empty string, and the test then fails on its comparison.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The length is passed explicitly, so zero bytes in the library files are written like the others.
void write(const fs::path& p, std::string_view s) {
    std::ofstream out(p, std::ios::binary);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

// Byte offset of record n (from 1) of 52-byte records.
constexpr std::size_t ms(int n) {
    // Records count from 1, so ms(1) is 0. The 900 index entries take 82 records at 11 to a
    // record, which puts the first script record at ms(83) = 82 * 52 = 4264.
    return (static_cast<std::size_t>(n) - 1) * 52;
}
// The same for the 100-byte records of HPFILE.DM: hp(3) is 200. Its index has no fixed length, so
// the place of the first script depends on the highest page: record 2 with page 1 alone, record 3
// once page 23 exists.
constexpr std::size_t hp(int n) {
    return (static_cast<std::size_t>(n) - 1) * 100;
}

} // namespace

// ---- Sources against bytes at known offsets

struct ByteCase {
    const char* name;
    const char* source;
    char file; // E ERFILE, M MSFILE.DM, K MSFILE.KV, H HELP.DM, P HPFILE.DM
    // Size of the whole file, index included, which also pins down the number of records.
    std::size_t size;
    // Offsets from 0 with the bytes expected there; bytes outside these runs are not compared.
    // Numbers are 16-bit words, low byte first, so record 83 is written 83, 0.
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> bytes;
};

// The underscore keeps the fixture apart from the type Bytes, which the using directive makes
// visible and the test body needs.
class Bytes_ : public ::testing::TestWithParam<ByteCase> {};

TEST_P(Bytes_, CompileTo) {
    const ByteCase& c = GetParam();
    // The snippet is built without the complete flag, so it may leave out the help frame pages and
    // the general topic that a full data set must have.
    Files f = build_ok(c.source);
    const Bytes& b = pick(f, c.file);
    ASSERT_EQ(b.size(), c.size);
    for (const auto& [at, want] : c.bytes) {
        // Fatal, because the iterators built in the next statement would run past the end of b if
        // a case gave an offset too high.
        ASSERT_LE(at + want.size(), b.size());
        EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + want.size())),
                  want)
            << "at " << at;
    }
}

// An MSFILE index record has 2 bytes, then 11 entries of 4 bytes (first and last record). Prompt
// 12 is entry 300 + 12 = 312; 311 = 28 * 11 + 3 puts it in record 29 at byte 2 + 3 * 4. Its
// alternative is entry 612. A text record has kind, row, column and attribute as words, a length
// byte, then the characters from byte 9. An operations record has kind and count, then operations
// of 12 bytes. An empty script has last = first - 1, as 83, 82 for [S 5].
INSTANTIATE_TEST_SUITE_P(
    Korvdata, Bytes_,
    ::testing::Values(
        ByteCase{"erfile_padded",
                 "error 3 \"Hi\"",
                 'E',
                 3 * 46,
                 {{0, {' ', ' '}},
                  {44, {'\r', '\n'}},
                  {2 * 46, {'H', 'i', ' ', ' '}},
                  {2 * 46 + 43, {' ', '\r', '\n'}}}},
        ByteCase{"erfile_cp437",
                 "error 1 \"╔═╗ ◄┘ \\x10\"",
                 'E',
                 46,
                 {{0, {0xC9, 0xCD, 0xBB, ' ', 0x11, 0xD9, ' ', 0x10, ' '}}}},
        ByteCase{"status_text",
                 "[S 1]\ntext 6 20 16 \"Hi\"",
                 'M',
                 83 * 52,
                 {{2, {83, 0, 83, 0}}, {ms(83), {1, 0, 6, 0, 20, 0, 16, 0, 2, 'H', 'i', 0}}}},
        ByteCase{"prompt_entry_312_and_unused_alternatives",
                 "[P 12]\nbeep",
                 'M',
                 83 * 52,
                 // entry 312: record 29, slot 4; entry 611/612: record 56, slots 6 and 7
                 {{ms(29) + 2 + 12, {83, 0, 83, 0}},
                  {ms(56) + 2 + 20, {1, 0, 0, 0, 1, 0, 0, 0}},
                  {ms(1) + 2, {0, 0, 0, 0}},
                  {ms(83), {0, 0, 1, 0, 5}}}},
        ByteCase{"alternative_prompt",
                 "[P 12]\nbeep\n[P 12 alt]\nhide",
                 'M',
                 84 * 52,
                 {{ms(56) + 2 + 24, {84, 0, 84, 0}}, {ms(84) + 4, {7}}}},
        ByteCase{"operations_four_to_a_record",
                 "[S 2]\nclear 1 2 3 4 5\nclearline 6 7\ncleareol 8 9 10\ncleareop 11 12 13\n"
                 "cls 14",
                 'M',
                 84 * 52,
                 {{6, {83, 0, 84, 0}},
                  {ms(83), {0, 0, 4, 0}},
                  {ms(83) + 4, {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0}},
                  {ms(83) + 16, {1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 7, 0}},
                  {ms(83) + 28, {2, 0, 8, 0, 9, 0, 0, 0, 0, 0, 10, 0}},
                  {ms(83) + 40, {3, 0, 11, 0, 12, 0, 0, 0, 0, 0, 13, 0}},
                  {ms(84), {0, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0}}}},
        ByteCase{"break_and_text_end_a_record",
                 "[S 1]\nbeep\nbreak\nshow\ntext 0 0 0 \"\"\ngoto 24 79\nsave\nrestore\n"
                 "clearmsg 17\nanswer 3\nop 13 -1 2 3 4 5",
                 'M',
                 87 * 52,
                 {{2, {83, 0, 87, 0}},
                  {ms(83), {0, 0, 1, 0, 5}},
                  {ms(84), {0, 0, 1, 0, 6}},
                  {ms(85), {1, 0, 0, 0, 0, 0, 0, 0, 0}},
                  {ms(86), {0, 0, 4, 0, 8, 0, 24, 0, 79, 0}},
                  {ms(86) + 16, {9}},
                  {ms(86) + 28, {10}},
                  {ms(86) + 40, {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0}},
                  {ms(87), {0, 0, 2, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0}},
                  {ms(87) + 16, {13, 0, 0xFF, 0xFF, 2, 0, 3, 0, 4, 0, 5, 0}}}},
        ByteCase{"labels",
                 "[F 120]\nlabels A \",,,,Prompt,Option\"",
                 'M',
                 83 * 52,
                 {{ms(11) + 2 + 36, {83, 0, 83, 0}},
                  {ms(83), {2, 0, 'A', 0, 17, ',', ',', ',', ',', 'P'}}}},
        ByteCase{"long_labels_split_at_a_comma",
                 "[F 1]\nlabels N \"Help,Save,Quit,Print,Next,Back,First,Last,Finder,Zoom\"",
                 'M',
                 84 * 52,
                 // 53 characters; the last comma within 47 is the one after "Last" (41)
                 {{2, {83, 0, 84, 0}},
                  {ms(83), {2, 0, 'N', 0, 41, 'H'}},
                  {ms(83) + 5 + 40, {'t', 0}},
                  {ms(84), {2, 0, 'N', 0, 11, 'F', 'i', 'n', 'd', 'e', 'r', ',', 'Z'}}}},
        ByteCase{"labels_of_two_scripts_kept_apart",
                 "[F 1]\nlabels N \"A\"\n[F 2]\nlabels N \"B\"\n[F 3]\nlabels A \"C\"",
                 'M',
                 86 * 52,
                 {{2, {83, 0, 83, 0, 85, 0, 85, 0, 86, 0, 86, 0}},
                  {ms(84), {0, 0, 0, 0, 0}},
                  {ms(85), {2, 0, 'N', 0, 1, 'B'}}}},
        ByteCase{"kv_message",
                 "[M 900]\ntext 22 0 6 \"Name?\"\nanswer 2",
                 'K',
                 84 * 52,
                 {{ms(1) + 2, {1, 0, 0, 0}},
                  {ms(82) + 2 + 32, {83, 0, 84, 0}},
                  {ms(83), {1, 0, 22, 0, 0, 0, 6, 0, 5, 'N'}},
                  {ms(84), {0, 0, 1, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}}}},
        ByteCase{"empty_script",
                 "[S 5]\n[S 6]\nbeep",
                 'M',
                 83 * 52,
                 {{2 + 16, {83, 0, 82, 0, 83, 0, 83, 0}}}},
        ByteCase{"help_pages_index_grows_with_the_pages",
                 "[PAGE 23]\ntext 1 2 3 \"x\"\n[PAGE 1]\nhide",
                 'P',
                 4 * 100,
                 {{2, {3, 0, 3, 0, 1, 0, 0, 0}},
                  {hp(2) + 2, {4, 0, 4, 0}},
                  {hp(3), {0, 0, 1, 0, 7}},
                  {hp(4), {1, 0, 1, 0, 2, 0, 3, 0, 1, 'x'}}}},
        ByteCase{"help_page_eight_operations_to_a_record",
                 "[PAGE 1]\nbeep\nbeep\nbeep\nbeep\nbeep\nbeep\nbeep\nbeep\nbeep",
                 'P',
                 3 * 100,
                 {{hp(2), {0, 0, 8, 0, 5}}, {hp(2) + 88, {5}}, {hp(3), {0, 0, 1, 0, 5}}}},
        ByteCase{
            "help_page_long_text",
            "[PAGE 1]\ntext 0 0 13 "
            "\"12345678901234567890123456789012345678901234567890123456789012345678901234567890\"",
            'P',
            2 * 100,
            {{hp(2) + 8, {80, '1'}}, {hp(2) + 88, {'0', 0}}}},
        ByteCase{"topics_sorted",
                 "[PAGE 10]\n[PAGE 11]\ntopic 5 23 11 1\ntopic 0 0 10 2\ntopic 0 23 10 1",
                 'H',
                 80,
                 {{0, {0, 0, 0, 0, 10, 0, 2, 0}},
                  {8, {0, 0, 23, 0, 10, 0, 1, 0}},
                  {16, {5, 0, 23, 0, 11, 0, 1, 0}},
                  {24, {0, 0, 0, 0, 0, 0, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten topics of 8 bytes fill an 80-byte record, so the eleventh opens a second one and the file
// grows to 160 bytes.
TEST(Korvdata, ElevenTopicsTakeTwoRecords) {
    std::string src = "[PAGE 10]\n";
    // The second number runs from 0 to 10, already in file order, so that topic (0, 10) is the one
    // that spills over.
    for (int e = 0; e <= 10; ++e)
        src += "topic 0 " + std::to_string(e) + " 10 1\n";
    Files f = build_ok(src);
    // Fatal, because the next two checks index bytes 82 and 92.
    ASSERT_EQ(f.helpdm.size(), 160u);
    EXPECT_EQ(f.helpdm[80 + 2], 10); // topic (0, 10) opens record 2
    // The page word of the slot after the last topic: page 0 marks a slot as unused.
    EXPECT_EQ(f.helpdm[80 + 8 + 4], 0);
}

// ---- Refusals

struct RefusalCase {
    const char* name;
    std::vector<Input> inputs;
    std::vector<std::string> expect; // each must appear in the messages
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// Searches the joined messages for fragments, so their order is free and additional messages do
// not fail a case.
TEST_P(Refusal, IsReported) {
    const RefusalCase& c = GetParam();
    Files f;
    Diagnostics d;
    // The fragments of one case must all come from the same stage, since build stops after a
    // parser message; a syntax error added to a case about what the compiler refuses would hide
    // the messages it looks for.
    EXPECT_FALSE(build(c.inputs, f, d));
    std::string all = d.text();
    for (const auto& e : c.expect)
        EXPECT_NE(all.find(e), std::string::npos) << all;
}

// The overlong texts are one character past their limits: 45 for 44, 42 for 41 and 41 for 40. [S]
// and [F] share the entries from 1 to 300, so [S 5] and [F 5] collide although their letters
// differ. Topic 0 0 10 2 shows pages 10 and 11, hence the complaint about page 11. Labels add up
// over the statements for one bar: 6 and then 5 make 11, reported at the second statement. The
// syntax case also shows that the parser goes on after a bad line.
INSTANTIATE_TEST_SUITE_P(
    Korvdata, Refusal,
    ::testing::Values(
        RefusalCase{"error_defined_twice",
                    {{"data/lib/errors.src", "\n\nerror 14 \"A\""},
                     {"data/VELSAK/messages.src", "error 14 \"B\""}},
                    {"data/VELSAK/messages.src:1: ERFILE message 14 is defined twice: here and "
                     "at data/lib/errors.src:3"}},
        RefusalCase{"status_and_frame_share_an_entry",
                    {{"a.src", "[S 5]\nbeep"}, {"b.src", "\n[F 5]\nbeep"}},
                    {"b.src:2: [F 5] (entry 5, as [S 5]) is defined twice: here and at a.src:1"}},
        RefusalCase{"page_twice", {{"a.src", "[PAGE 3]\n[PAGE 3]"}}, {"a.src:2: [PAGE 3]"}},
        RefusalCase{"topic_twice",
                    {{"a.src", "[PAGE 10]\ntopic 1 2 10 1\ntopic 1 2 10 1"}},
                    {"a.src:3: topic 1 2 is defined twice"}},
        RefusalCase{"erfile_text_too_long",
                    {{"a.src", "error 1 \"123456789012345678901234567890123456789012345\""}},
                    {"a.src:1: the message has 45 characters; ERFILE.DM holds 44"}},
        RefusalCase{"msfile_text_too_long",
                    {{"a.src", "[S 1]\ntext 0 0 0 \"123456789012345678901234567890123456789012\""}},
                    {"a.src:2: the text has 42 characters; a text record of MSFILE.DM holds 41"}},
        RefusalCase{"kv_text_too_long",
                    {{"a.src", "[M 1]\ntext 0 0 0 \"12345678901234567890123456789012345678901\""}},
                    {"a text record of MSFILE.KV holds 40"}},
        RefusalCase{"no_cp437_byte",
                    {{"a.src", "error 1 \"5 €\""}},
                    {"a.src:1: the character \"€\" has no CP437 byte"}},
        RefusalCase{"attribute_and_screen_limits",
                    {{"a.src", "[S 1]\ntext 0 0 18 \"x\"\ntext 25 0 0 \"x\"\ncls 18\ngoto 0 80\n"
                               "clear 5 0 4 0 0"}},
                    {"a.src:2: attributes run from 0 to 17", "a.src:3: rows run",
                     "a.src:4: attributes run", "a.src:5: rows run",
                     "a.src:6: clear needs the top left corner"}},
        RefusalCase{"labels_only_in_msfile_dm",
                    {{"a.src", "[M 1]\nlabels N \"x\"\n[PAGE 1]\nanswer 1"}},
                    {"a.src:2: labels have no record in MSFILE.KV",
                     "a.src:4: answer has no meaning in HPFILE.DM"}},
        RefusalCase{"label_too_wide_or_too_many",
                    {{"a.src", "[F 1]\nlabels N \"Prompts\"\n[F 2]\nlabels A \"1,2,3,4,5,6\"\n"
                               "labels A \"7,8,9,10,11\""}},
                    {"a.src:2: a label takes at most 6 characters",
                     "a.src:5: the labels for one bar number 11; the bar has 10"}},
        RefusalCase{"alternative_without_primary",
                    {{"a.src", "[P 7 alt]\nbeep"}},
                    {"a.src:1: [P 7 alt] has no primary prompt [P 7]"}},
        RefusalCase{"topic_page_missing_or_in_the_frame",
                    {{"a.src", "[PAGE 10]\ntopic 0 0 10 2\ntopic 0 1 5 1"}},
                    {"a.src:2: topic 0 0 shows page 11, which no [PAGE] defines",
                     "a.src:3: a topic shows one page or more, from page 10 on"}},
        RefusalCase{
            "syntax",
            {{"a.src", "beep\n[Q 1]\n[S 301]\n[S 1]\nfrobnicate\ntext 1 2\n"
                       "text 1 2 3 \"open\n[S 2] x\nerror x \"y\""}},
            {"a.src:1: \"beep\" outside a section", "a.src:2: a section header is",
             "a.src:3: [S] numbers run from 1 to 300", "a.src:5: unknown statement \"frobnicate\"",
             "a.src:6: expected: text ROW COLUMN ATTR \"text\"", "a.src:7: a text is not closed",
             "a.src:8: nothing but a comment", "a.src:9: \"x\" is not a number"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The true passed to build asks for a complete set, which adds checks on the help frame, the
// general topic 0 0 and the context of a topic. A first number other than 0 is a prompt, so topic
// 5 0 needs [P 5]; with 0 in front the second number is an ERFILE message, so topic 0 23 needs
// error 23.
TEST(Korvdata, CompleteSetNeedsFrameGeneralTopicAndKnownContext) {
    Files f;
    Diagnostics d;
    EXPECT_FALSE(build({{"a.src", "[PAGE 10]\ntopic 5 0 10 1\ntopic 0 23 10 1"}}, f, d, true));
    std::string all = d.text();
    EXPECT_NE(all.find("help frame page 1 is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("help frame page 9 is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("the general help topic is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("a.src:2: topic 5 0 is for prompt 5, which no [P] defines"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("a.src:3: topic 0 23 is for ERFILE message 23"), std::string::npos) << all;
}

// Runs the korvdata program itself, since the exit status and the files on disk cannot be seen
// through build; the program must have been built into KORVELDIN_BIN_DIR beforehand.
TEST(Korvdata, ToolRefusesADuplicateWithNonZeroExitAndWritesNothing) {
    fs::path dir = fs::temp_directory_path() / "korvdata_dup_test";
    // Files left by an interrupted run would make the is_empty check below fail.
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    write(dir / "a.src", "error 14 \"A\"\n");
    write(dir / "b.src", "\nerror 14 \"B\"\n");
    // err.txt lies beside out and not in it: the shell creates it, and is_empty would count it as
    // something the tool had written.
    std::string cmd = std::string(KORVELDIN_BIN_DIR) + "/korvdata build " + (dir / "out").string() +
                      " " + (dir / "a.src").string() + " " + (dir / "b.src").string() + " 2>" +
                      (dir / "err.txt").string();
    int rc = std::system(cmd.c_str());
    // The status would also be non-zero if the program could not be started; the message text
    // checked next shows that it was this refusal.
    EXPECT_NE(rc, 0);
    std::string err = read(dir / "err.txt");
    EXPECT_NE(err.find("b.src:2: ERFILE message 14 is defined twice"), std::string::npos) << err;
    EXPECT_NE(err.find("a.src:1"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    fs::remove_all(dir);
}

TEST(Korvdata, AFailedBuildReplacesNoLibraryFile) {
    // The process number in the name keeps test runs at the same time out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("korvdata_full_test" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    std::vector<std::string> sources;
    // Takes the .src files that lie directly in a folder under data; deeper folders are not
    // entered.
    for (const auto& folder : fs::directory_iterator(fs::path(KORVELDIN_SOURCE_DIR) / "data"))
        if (folder.is_directory())
            for (const auto& f : fs::directory_iterator(folder.path()))
                if (f.path().extension() == ".src") sources.push_back(f.path().string());
    // directory_iterator gives no fixed order, so sorting makes the command line the same on each
    // run.
    std::sort(sources.begin(), sources.end());
    // The output directory comes first and the sources after it. The redirection is kept in
    // err_to, because the second run has to add one more source in front of it.
    std::string tool = std::string(KORVELDIN_BIN_DIR) + "/korvdata build " + (dir / "out").string();
    for (const auto& src : sources)
        tool += " " + src;
    std::string err_to = " 2>" + (dir / "err.txt").string();
    // This good build supplies the files that the failing one must leave alone, so the test cannot
    // go on without it.
    ASSERT_EQ(std::system((tool + err_to).c_str()), 0) << read(dir / "err.txt");
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(dir / "out"))
        before[e.path().filename().string()] = read(e.path());
    ASSERT_EQ(before.size(), 5u);
    // The limit set below is 8192 bytes; the existing file has to be larger, or a cut-off copy
    // could not be told from it by its length.
    ASSERT_GT(before["ERFILE.DM"].size(), 8192u);

    // The disk fills up (a file-size limit of 8 KB): nothing is replaced, nothing is
    // left behind, and the failure is told.
    write(dir / "more.src", "error 9999 \"new\"\n");
    // The shell counts the limit in blocks of 512 bytes, so 16 of them are 8192 bytes. Message
    // 9999 makes ERFILE.DM 9999 * 46 = 459954 bytes long, far past that. The limit ends with the
    // shell that system starts and does not touch the test process.
    std::string limited = "ulimit -f 16; " + tool + " " + (dir / "more.src").string() + err_to;
    EXPECT_NE(std::system(limited.c_str()), 0);
    std::string err = read(dir / "err.txt");
    // Writing past the limit raises SIGXFSZ, which ends a process by default. The message can be
    // there only if the tool outlives the signal and sees the write fail.
    EXPECT_NE(err.find("ERFILE.DM: cannot be written"), std::string::npos) << err;
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(dir / "out"))
        after[e.path().filename().string()] = read(e.path());
    // Comparing names together with contents also catches a temporary file left in out, not just a
    // damaged library file.
    EXPECT_EQ(after, before);
    fs::remove_all(dir);
}

// ---- Decompiler

namespace {

const char* rich_source = R"(# a bit of everything
error 2 "two  "
error 40 "╔═╗ \"quoted\" \\ back \x00 \xFF end"
[S 1]
cls 10
text 6 20 16 "Options ◄┘"
clear 0 0 24 79 17
beep
show
break
hide
[F 2]
labels N "Help,,Quit"
labels A ",,,,Prompt,Option"
[P 9]
cleareop 22 0 6
text 22 0 6 "Name?"
save
[P 9 alt]
text 22 0 6 "N?"
[PAGE 1]
hide
[PAGE 30]
clear 3 5 18 74 13
text 4 7 14 "Title"
op 99 1 2 3 4 5
raw 07 01 02
[M 20]
text 20 0 6 "Name:"
answer 3
topic 0 0 30 1
topic 9 0 30 1
topic 0 40 30 1
)";

Files compile_text(const std::string& text) {
    Files f;
    Diagnostics d;
    EXPECT_TRUE(build({{"x.src", text}}, f, d)) << d.text();
    return f;
}

// Joins the five texts into a single source. The topics of HELP.DM come before the [PAGE] sections
// they point to, which works because the whole source is parsed before it is compiled. The order
// is fixed, so two results can be compared as strings.
std::string decompile_all(const Files& f) {
    return decompile(f.erfile, FileKind::erfile) + decompile(f.msfile, FileKind::msfile) +
           decompile(f.kvfile, FileKind::kvfile) + decompile(f.helpdm, FileKind::helpdm) +
           decompile(f.hpfile, FileKind::hpfile);
}

// One check per file, so a failure names the file that differs.
void expect_same(const Files& a, const Files& b) {
    EXPECT_EQ(a.erfile, b.erfile);
    EXPECT_EQ(a.msfile, b.msfile);
    EXPECT_EQ(a.kvfile, b.kvfile);
    EXPECT_EQ(a.helpdm, b.helpdm);
    EXPECT_EQ(a.hpfile, b.hpfile);
}

} // namespace

TEST(Korvdata, DecompileRoundTripIsCanonical) {
    Files once = compile_text(rich_source);
    std::string text = decompile_all(once);
    Files twice = compile_text(text);
    expect_same(once, twice);
    EXPECT_EQ(decompile_all(twice), text);
    // What the reader sees, by eye.
    EXPECT_NE(text.find("error 40 \"╔═╗ \\\"quoted\\\" \\\\ back \\x00 \\xFF end\""),
              std::string::npos)
        << text;
    // ERFILE.DM pads a message with blanks to 44 characters, so the two typed blanks cannot be
    // told from padding and are left out.
    EXPECT_NE(text.find("error 2 \"two\"\n"), std::string::npos);
    // Scripts of [S] and [F] use the same entries, and the file does not record which header was
    // written, so [F 2] comes back as [S 2].
    EXPECT_NE(text.find("[S 2]\nlabels N \"Help,,Quit\"\nlabels A"), std::string::npos);
    EXPECT_NE(text.find("[P 9 alt]\ntext 22 0 6 \"N?\""), std::string::npos);
    // clear, beep and show take three of the four places of a record, and hide would become the
    // fourth. The break has to come back, or the second compilation would merge the two records.
    EXPECT_NE(text.find("beep\nshow\nbreak\nhide"), std::string::npos) << text;
    // An operation without a name keeps its number and five arguments as op, and a whole record of
    // unknown kind comes back as raw.
    EXPECT_NE(text.find("op 99 1 2 3 4 5\nraw 07 01 02"), std::string::npos) << text;
    EXPECT_NE(text.find("[M 20]\ntext 20 0 6 \"Name:\"\nanswer 3"), std::string::npos);
    // Topics are ordered by the first number and then by the second, so 0 40 moves ahead of 9 0.
    EXPECT_NE(text.find("topic 0 0 30 1\ntopic 0 40 30 1\ntopic 9 0 30 1"), std::string::npos);
}

// Texts at the edges of what the compiler takes: each compiles, decompiles and
// compiles again to the same files.
TEST(Korvdata, EdgeTextsRoundTrip) {
    // Mostly texts made of blanks. In ERFILE.DM a blank message fills its record with blanks, just
    // like the record of a number that was not defined, so the text cannot show everything that
    // was typed; the files still have to match. The \x00 case has a character equal to the filler
    // after a text, where only the length byte shows that it belongs to the text.
    const char* sources[] = {
        "error 1 \"a\"\nerror 3 \"   \"",
        "error 1 \"   \"\nerror 2 \"b\"",
        "error 9999 \" \"",
        "error 1 \"ends in blanks   \"",
        "[S 1]\ntext 0 0 0 \"  \"",
        "[M 5]\ntext 22 0 6 \" \"\nanswer 2",
        "[M 900]\ntext 0 0 0 \"\\x00\"",
        "[PAGE 1]\ntext 0 0 0 \"   \"",
    };
    for (const char* src : sources) {
        // Adds the source to failures reported inside compile_text and expect_same, which do not
        // say which pass of the loop they belong to.
        SCOPED_TRACE(src);
        Files once = compile_text(src);
        std::string text = decompile_all(once);
        Files twice = compile_text(text);
        expect_same(once, twice);
        EXPECT_EQ(decompile_all(twice), text);
    }
}

TEST(Korvdata, ForeignRecordsComeBackRawAndExact) {
    // Script 1 takes record 83 for the operation and record 84 for the text, so the file ends at
    // 84 * 52 = 4368 bytes.
    Files f = compile_text("[S 1]\nbeep\ntext 1 1 1 \"x\"");
    // Junk in unused bytes of both records, and a record kind no reader knows.
    f.msfile[ms(83) + 1] = 0x55;
    // The last byte of the text record, far behind its single character; named statements would
    // lose it, so the record has to come back as raw.
    f.msfile[ms(84) + 51] = 0x66;
    // Appends record 85, all zero. This must come before the next line, which writes at ms(85) =
    // 4368, the old end of the file.
    f.msfile.insert(f.msfile.end(), 52, 0);
    f.msfile[ms(85)] = 9;
    // The last-record word of entry 1. Its high byte is already 0, so changing the low byte is
    // enough for 85.
    f.msfile[2 + 2] = 85; // script 1 now runs to record 85
    std::string text = decompile(f.msfile, FileKind::msfile);
    EXPECT_NE(text.find("[S 1]\nraw 00 55 01 00 05\nraw 01 00 01 00 01 00 01 00 01 78"),
              std::string::npos)
        << text;
    // Zero bytes at the end of a record are not printed: the 52 bytes of record 85 shrink to 09,
    // and the compiler fills them up again.
    EXPECT_NE(text.find("\nraw 09\n"), std::string::npos) << text;
    Files back = compile_text(text);
    // The text came from MSFILE.DM alone, so the other four files have nothing to be compared
    // with.
    EXPECT_EQ(back.msfile, f.msfile);
}

TEST(Korvdata, AnomaliesAreNamed) {
    // The alternative of prompt 3 is entry 603; 602 = 54 * 11 + 8 places it in record 55, slot 9.
    // Unset alternatives normally hold 1, 0, so a 0 in the first word is out of the ordinary.
    Files f = compile_text("[P 3]\nbeep");
    // Entry 603 empty (first 0): with option 6 off the prompt would be fatal.
    f.msfile[ms(55) + 2 + 4 * 8] = 0;
    // Entry 7 points into the index.
    f.msfile[2 + 4 * 6] = 5;
    // Entry 7 starts at byte 26 of the file, with its last-record word at 28. Scripts begin at
    // record 83, so 5 cannot be the start of one.
    f.msfile[2 + 4 * 6 + 2] = 5;
    std::string text = decompile(f.msfile, FileKind::msfile);
    EXPECT_NE(text.find("# [P 3 alt]: entry 603 is empty"), std::string::npos) << text;
    EXPECT_NE(text.find("# [S 7]: first record 5, last 5, inside the index"), std::string::npos)
        << text;
}

// ---- Text files

TEST(Korvdata, TextFilesGetCrLfAndCp437) {
    Bytes out;
    Diagnostics d;
    // The input mixes CR LF, a bare LF and a last line without an end; all three come out with one
    // CR LF, and the box character shrinks to the byte C9.
    ASSERT_TRUE(normalise_text("C:\\KORV\r\nline ╔ two\nlast", "KV.PTR", 255, out, d)) << d.text();
    EXPECT_EQ(std::string(out.begin(), out.end()), "C:\\KORV\r\nline \xC9 two\r\nlast\r\n");
}

TEST(Korvdata, TextFilesRefuseWhatDosCannotRead) {
    Bytes out;
    Diagnostics d;
    // One cause per line, because the line checks stop at the first that applies. The limit is
    // looked up under the name in small letters, which shows that case does not matter.
    EXPECT_FALSE(normalise_text("ok\nbad €\nlone\rcr\n" + std::string(81, 'x'), "PARAMS.DAT",
                                max_line_for("params.dat"), out, d));
    std::string all = d.text();
    EXPECT_NE(all.find("PARAMS.DAT:2: a character with no CP437 byte"), std::string::npos) << all;
    EXPECT_NE(all.find("PARAMS.DAT:3: a lone CR"), std::string::npos) << all;
    EXPECT_NE(all.find("PARAMS.DAT:4: the line has 81 characters"), std::string::npos) << all;
    EXPECT_EQ(max_line_for("X.PTR"), 255u);
}

TEST(Korvdata, ParamsLinesAreChecked) {
    // The position in this list gives the line number in a message: "P:3" is the S1 line with 300.
    std::vector<std::string> lines = {
        "S1 007 112 015 014 113 031 010 079 023", // fine (the example line)
        "S2   007 112 015 014 113 031 010 079",   // eight values
        "S1 300 112 015 014 113 031 010 079 023", // 300 is beyond a byte
        "PI 027 064",
        "NL 013 10",
        "TF 012 012 012 012 012 012 012 012 012 012 012",
        "PC 80",
        "PT X",
        "; comment",
    };
    Diagnostics d;
    check_params(lines, "P", d);
    std::string all = d.text();
    EXPECT_EQ(all.find("P:1:"), std::string::npos) << all;
    EXPECT_NE(all.find("P:2: S2 needs nine attribute values"), std::string::npos) << all;
    EXPECT_NE(all.find("P:3: S1 needs nine"), std::string::npos) << all;
    EXPECT_EQ(all.find("P:4:"), std::string::npos) << all;
    // The second value of NL has two digits where three are required.
    EXPECT_NE(all.find("P:5: NL takes byte values"), std::string::npos) << all;
    EXPECT_NE(all.find("P:6: TF holds at most 10 bytes"), std::string::npos) << all;
    EXPECT_NE(all.find("P:7: PC takes one number"), std::string::npos) << all;
    EXPECT_NE(all.find("P:8: PT takes Y or N"), std::string::npos) << all;
    EXPECT_EQ(all.find("no S1 line"), std::string::npos) << all;

    Diagnostics none;
    check_params({"PI 027"}, "Q", none);
    EXPECT_NE(none.text().find("Q: no S1 line"), std::string::npos);
    EXPECT_NE(none.text().find("Q: no S2 line"), std::string::npos);

    // A printer's own codes in a sub-folder of the data directory need no colours.
    Bytes out;
    Diagnostics codes;
    EXPECT_TRUE(
        normalise_text("TF 012\nNL 013 010\n", "data/lib/text/PLAIN/PARAMS.DAT", 80, out, codes))
        << codes.text();
    // The same kind of content directly in text belongs to the data directory itself, where
    // missing S1 and S2 lines are errors.
    Diagnostics own;
    EXPECT_FALSE(normalise_text("TF 012\n", "data/lib/text/PARAMS.DAT", 80, out, own));
}

// ---- Uses check

TEST(Korvdata, UsesCheckFindsWhatIsMissing) {
    fs::path dir = fs::temp_directory_path() / "korvdata_uses_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Files f =
        compile_text("error 7 \"x\"\n[S 22]\nbeep\n[F 120]\nlabels N \"Help\"\n[P 134]\nbeep\n"
                     "[M 20]\nbeep\n[PAGE 10]\ntopic 0 0 10 1\ntopic 134 7 10 1");
    const std::pair<const char*, const Bytes*> files[] = {
        {"ERFILE.DM", &f.erfile}, {"MSFILE.DM", &f.msfile}, {"MSFILE.KV", &f.kvfile},
        {"HELP.DM", &f.helpdm},   {"HPFILE.DM", &f.hpfile},
    };
    // check_uses reads a directory, so the compiled files are written there under the names it
    // looks for.
    for (const auto& [name, bytes] : files)
        write(dir / name, std::string(bytes->begin(), bytes->end()));

    std::vector<Use> uses;
    Diagnostics d;
    parse_uses("# VELSAK\nerror 7 8\nS 22-23\nF 120\nP 134 135\nM 20 21\npage 10 11\n"
               "topic 0:0 134:7 134:8\nfile ERFILE.DM KV.PTR\n",
               "uses.txt", uses, d);
    // d is used again below, where its messages are counted, so it must be empty at this point.
    ASSERT_TRUE(d.ok()) << d.text();
    int checked = 0;
    EXPECT_FALSE(check_uses(dir.string(), uses, d, checked));
    // One for each number, topic and file: 2 errors, 2 S, 1 F, 2 P, 2 M, 2 pages, 3 topics and 2
    // files.
    EXPECT_EQ(checked, 16);
    std::string all = d.text();
    for (const char* want :
         {"uses.txt:2: ERFILE message 8 is not in ERFILE.DM",
          "uses.txt:3: script S 23 is not in MSFILE.DM", "uses.txt:5: prompt P 135",
          "uses.txt:6: message 21 is not in MSFILE.KV", "uses.txt:7: help page 11",
          "uses.txt:8: help topic 134:8", "uses.txt:9: KV.PTR is not in the data directory"})
        EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
    // One message for each missing item and none for the nine that exist.
    EXPECT_EQ(d.messages.size(), 7u) << all;

    Diagnostics bad;
    std::vector<Use> ignored;
    // Three lines, three refusals: a range that runs backwards, an unknown word and a topic
    // without its second number.
    parse_uses("S 5-3\nbogus 1\ntopic 4\n", "u", ignored, bad);
    EXPECT_EQ(bad.messages.size(), 3u) << bad.text();
    fs::remove_all(dir);
}

// ---- The real data directory sources

TEST(Korvdata, ShippedSourcesCompileCompleteAndRoundTrip) {
    std::vector<Input> inputs;
    for (const auto& folder : fs::directory_iterator(fs::path(KORVELDIN_SOURCE_DIR) / "data")) {
        if (!folder.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(folder.path()))
            if (f.path().extension() == ".src")
                inputs.push_back({f.path().string(), read(f.path())});
    }
    // Fixes the order in which the sources are parsed, which directory_iterator leaves open.
    std::sort(inputs.begin(), inputs.end(),
              [](const Input& a, const Input& b) { return a.file < b.file; });
    ASSERT_FALSE(inputs.empty());
    Files f;
    Diagnostics d;
    // The one build of good sources that asks for a complete set, so the shipped data must have
    // its frame pages, general topic and known contexts.
    ASSERT_TRUE(build(inputs, f, d, true)) << d.text();
    Files back = compile_text(decompile_all(f));
    expect_same(f, back);
}
