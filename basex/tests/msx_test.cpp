// MSX000 on message files compiled by korvdata from source: texts that wrap,
// each screen operation, the answer count of MSX_ASK, and index entries, numbers
// and colour slots outside their ranges; missing and truncated files.
#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX999.h"
#include "basex/MSX000.h"
#include "basex/tests/basex_fixture.h"
#include "platform/files/korvdata_layout.h"
#include "platform/rtl/bytes.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using basextest::BasexTest;
namespace mf = korvdata::layout::msfile;

// Compiles message sources with korvdata into the fixture's home directory, opens the resulting
// MSFILE.KV with MSX_OPEN, and checks what MSX_SHOW and MSX_ASK leave on the screen, at the cursor
// and in the beep count. The case tables refer to the message numbers in this source, so
// renumbering a message means changing its cases too. A test compiles first, then damages the file
// if it needs to, and opens it last. Screens are filled with dots in attribute 07h beforehand, so
// a cell still showing that was not touched.
constexpr const char* kSource = R"(
[M 1]
text 24 70 3 "0123456789ABCDEFGHIJ"
[M 3]
clear 2 3 4 5 3
[M 4]
clearline 5 4
[M 5]
cleareol 6 10 5
[M 6]
cleareop 20 40 6
[M 7]
cls 7
[M 8]
beep
[M 9]
hide
[M 10]
hide
show
[M 11]
goto 12 34
[M 12]
goto 3 3
save
goto 9 9
restore
[M 13]
clearmsg 8
[M 14]
answer 3
text 22 0 0 "Choose A, B or C"
[M 15]
goto 10 10
text 11 11 1 ""
[M 16]
op 99 1 1 2 2 3
[M 17]
text 1 0 1 "one"
text 2 0 2 "two"
clear 0 0 0 0 9
clear 1 1 1 1 9
clear 2 2 2 2 9
clear 3 3 3 3 9
clear 4 4 4 4 9
[M 18]
raw 01 00 05 00 05 00 12 00 02 41 42
op 4 0 0 0 0 18
op 4 0 0 0 0 -1
text 6 0 1 "after"
[M 19]
answer 1
[M 900]
text 0 0 1 "last entry"
)";

// The library's own sources make the set complete (help frame and general topic).
const std::string kLibrary = " " KORVELDIN_SOURCE_DIR "/data/lib/errors.src " KORVELDIN_SOURCE_DIR
                             "/data/lib/help.src " KORVELDIN_SOURCE_DIR "/data/lib/scripts.src";

class Msx : public BasexTest {
  protected:
    void SetUp() override {
        BasexTest::SetUp();
        DSX_SETMODE(3);
        // Every slot gets its own attribute, so a cell's colour tells which slot was used: slot 3
        // shows as 13h.
        for (int s = 0; s < DSX_COLOURSLOTS; ++s)
            COLOURTABLE[s] = static_cast<std::uint8_t>(0x10 + s);
        MSX_INIT(0);
    }
    // Closing comes before the base teardown, the reverse of SetUp. It also runs when a test
    // stopped before MSX_OPEN, so MSX_CLOSE has to accept a file that is not open.
    void TearDown() override {
        MSX_CLOSE();
        BasexTest::TearDown();
    }
    // Compiles source into the home directory with korvdata.
    void compile(const std::string& source) {
        write("messages.src", source);
        const std::string cmd = std::string(KORVELDIN_BIN_DIR) + "/korvdata build '" + home() +
                                "' '" + (dir() / "messages.src").string() + "'" + kLibrary;
        // A failed ASSERT leaves this helper, not the calling test, which still runs on.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // Reads in binary so that the size and offsets match the file; a file that cannot be opened
    // gives an empty string.
    std::string file() const {
        std::ifstream f(dir() / "MSFILE.KV", std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Sets index entry e of MSFILE.KV to (first, last).
    void set_entry(int e, int first, int last) {
        std::string b = file();
        // Records count from 1, so record r starts at (r - 1) * record_size; the slot offset then
        // leads to the entry within it.
        const std::size_t at = (mf::index_record(e) - 1) * mf::record_size + mf::slot_offset(e);
        std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(b.data()), b.size());
        // The span looks into b, so these calls change b itself. A negative number is stored as
        // its 16-bit pattern: -3 becomes FFFDh.
        plat::rtl::put16(bytes, at + mf::slot_first, static_cast<std::uint16_t>(first));
        plat::rtl::put16(bytes, at + mf::slot_last, static_cast<std::uint16_t>(last));
        write("MSFILE.KV", b);
    }
    void open() {
        ASSERT_EQ(run([&] { MSX_OPEN(home()); }), 0);
    }
};

TEST_F(Msx, TextWrapsAsDsxWrite) {
    compile(kSource);
    open();
    fill('.', 0x07);
    MSX_SHOW(1);
    // Columns 70 to 79 take the first ten characters; the other ten go on at row 0, column 0.
    EXPECT_EQ(row(24).substr(68), "..0123456789");
    EXPECT_EQ(row(0).substr(0, 12), "ABCDEFGHIJ..");
    EXPECT_EQ(attr(24, 70), 0x13);
    EXPECT_EQ(attr(0, 9), 0x13);
    int r, c;
    cursor(r, c);
    EXPECT_EQ(r, 0);
    // The cursor stays on the last character written, J in column 9, not behind it.
    EXPECT_EQ(c, 9);
}

TEST_F(Msx, EachOperation) {
    compile(kSource);
    open();
    struct Cell {
        int row, col;
        char ch;
        std::uint8_t attr;
    };
    struct Case {
        std::int16_t n;
        std::vector<Cell> cells;
        int crow, ccol; // the cursor afterwards (from (0, 0))
        bool hidden;
    } const cases[] = {
        {3, {{2, 3, ' ', 0x13}, {4, 5, ' ', 0x13}, {2, 2, '.', 7}, {4, 6, '.', 7}}, 0, 0, false},
        {4, {{5, 0, ' ', 0x14}, {5, 79, ' ', 0x14}, {4, 0, '.', 7}}, 0, 0, false},
        {5, {{6, 9, '.', 7}, {6, 10, ' ', 0x15}, {6, 79, ' ', 0x15}, {7, 0, '.', 7}}, 6, 10, false},
        {6,
         {{20, 39, '.', 7}, {20, 40, ' ', 0x16}, {24, 0, ' ', 0x16}, {19, 79, '.', 7}},
         20,
         40,
         false},
        {7, {{0, 0, ' ', 0x17}, {24, 79, ' ', 0x17}}, 0, 0, false},
        {9, {{0, 0, '.', 7}}, 0, 0, true},
        {10, {{0, 0, '.', 7}}, 0, 0, false},
        {11, {}, 12, 34, false},
        {12, {}, 3, 3, false},
        {13,
         {{23, 0, ' ', 0x18}, {23, 37, ' ', 0x18}, {23, 38, '.', 7}, {22, 0, '.', 7}},
         0,
         0,
         false},
        {15, {{11, 11, '.', 7}}, 10, 10, false}, // an empty text writes nothing
        {16, {{1, 1, '.', 7}, {2, 2, '.', 7}}, 0, 0, false},
        {17,
         {{1, 0, 'o', 0x11}, {2, 1, 'w', 0x12}, {4, 4, ' ', 0x19}, {4, 5, '.', 7}},
         2,
         2,
         false},
        {900, {{0, 0, 'l', 0x11}}, 0, 9, false},
    };
    // Cases must not lean on each other: message 9 leaves the cursor hidden, and many cases expect
    // the cursor still at (0, 0), so screen, position and visibility are reset before each one.
    // Message 17 shows that clears do not move the cursor: it stays at (2, 2), where "two" ended,
    // after five of them.
    for (const Case& c : cases) {
        fill('.', 0x07);
        DSX_GOTO(0, 0);
        DSX_SHOWCURSOR();
        const int before = beeps();
        MSX_SHOW(c.n);
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(ch(cell.row, cell.col), static_cast<std::uint8_t>(cell.ch))
                << c.n << " at " << cell.row << "," << cell.col;
            EXPECT_EQ(attr(cell.row, cell.col), cell.attr)
                << c.n << " at " << cell.row << "," << cell.col;
        }
        int r, col;
        cursor(r, col);
        EXPECT_EQ(r, c.crow) << c.n;
        EXPECT_EQ(col, c.ccol) << c.n;
        EXPECT_EQ(cursor_hidden(), c.hidden) << c.n;
        EXPECT_EQ(beeps(), before) << c.n;
    }
    // Kept out of the table because the loop expects no beep from its messages.
    MSX_SHOW(8);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(Msx, NothingOutsideItsRanges) {
    compile(kSource);
    set_entry(20, 0, 0);         // "record 0"
    set_entry(21, -3, 90);       // first below 1
    set_entry(22, 90, 89);       // last below first
    set_entry(23, 30000, 30001); // past the end of the file
    // With records counted from 1, size / record_size is the number of the last record, so this
    // range starts inside the file and ends far beyond it.
    set_entry(24, static_cast<int>(file().size() / mf::record_size), 30001); // runs past it
    open();
    fill('.', 0x07);
    // Besides the patched entries this takes numbers on both sides of 1 to 900, the extremes of 16
    // bits, and messages the source does not define.
    for (std::int16_t n : {0, -1, 901, 32767, -32768, 20, 21, 22, 23, 24, 2, 50, 899})
        MSX_SHOW(n);
    // Entry 24's one record in the file is message 900's text.
    EXPECT_EQ(row(0).substr(0, 12), "last entry..");
    // A row is 80 characters and a newline, so 81 skips row 0, where entry 24 did write.
    std::string rest = screen().substr(81);
    EXPECT_EQ(rest.find_first_not_of(".\n"), std::string::npos) << rest;
    // A colour slot outside the table: that record or operation shows nothing, the
    // rest of the message does.
    fill('.', 0x07);
    // Valid slots are 0 to 17. The two op lines of message 18 name 18 and -1, one past either end,
    // and must leave the cell at (0, 0) alone.
    MSX_SHOW(18);
    EXPECT_EQ(row(5), std::string(80, '.'));
    EXPECT_EQ(row(6).substr(0, 6), "after.");
    EXPECT_EQ(attr(0, 0), 0x07);
}

TEST_F(Msx, AskTakesTheAnswerCount) {
    compile(kSource);
    open();
    struct Case {
        std::int16_t n;
        const char* keys;
        char answer;
        int beeps;
    } const cases[] = {
        {14, "xdb", 'B', 2},      {14, "c", 'C', 0}, {14, "A", 'A', 0},
        {14, "<F1><Esc>", 27, 1}, {1, "c", 'C', 0}, // no descriptor: the last one's count
        {19, "ba", 'A', 1},
    };
    // The order of the cases matters, because the answer count outlives a message. Message 14 sets
    // it to 3, so A to C are taken: in "xdb" both x and d beep and b is returned as 'B'. Message 1
    // has no answer line and still accepts c under that count. Message 19 then lowers it to 1, so
    // b beeps and a is taken. Esc is returned as 27 whatever the count.
    for (const Case& c : cases) {
        keys(c.keys);
        const int before = beeps();
        char answer = 0;
        EXPECT_EQ(run([&] { MSX_ASK(c.n, answer); }), 0) << c.n << c.keys;
        EXPECT_EQ(answer, c.answer) << c.n << c.keys;
        EXPECT_EQ(beeps() - before, c.beeps) << c.n << c.keys;
        EXPECT_FALSE(cursor_hidden());
    }
    EXPECT_EQ(row(22).substr(0, 16), "Choose A, B or C");
}

TEST_F(Msx, MissingOrTruncatedFileEndsTheRun) {
    compile(kSource);
    const std::string whole = file();
    const std::size_t index = mf::index_records * mf::record_size;
    // An empty text leaves the file absent, and the word write stands for a file of zero bytes;
    // the others are written as they are.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"empty", "write"},
        {"half an index", whole.substr(0, index / 2)},
        {"one byte short of the index", whole.substr(0, index - 1)},
    };
    for (const auto& [what, bytes] : cases) {
        // Removing the file first keeps the previous case, or the compiled file, from being opened
        // in place of this one.
        std::filesystem::remove(dir() / "MSFILE.KV");
        if (!bytes.empty()) write("MSFILE.KV", bytes == "write" ? std::string() : bytes);
        std::string report;
        EXPECT_EQ(run([&] { MSX_OPEN(home()); }, &report), 1) << what;
        EXPECT_EQ(report, "? Error: Message file missing  Error Code5000, Status 0") << what;
    }
    // The index alone is a file without messages.
    write("MSFILE.KV", whole.substr(0, index));
    // Exactly the index is the smallest file that opens. Entry 1 still points at records beyond
    // its end, so showing message 1 has to leave row 24 untouched.
    EXPECT_EQ(run([&] { MSX_OPEN(home()); }), 0);
    fill('.', 0x07);
    MSX_SHOW(1);
    EXPECT_EQ(row(24), std::string(80, '.'));
}

TEST_F(Msx, ReopensAfterClose) {
    compile(kSource);
    open();
    MSX_CLOSE();
    // A second close in a row must do no harm, nor keep the file from being opened again.
    MSX_CLOSE();
    open();
    fill('.', 0x07);
    MSX_SHOW(900);
    EXPECT_EQ(row(0).substr(0, 10), "last entry");
}

} // namespace
