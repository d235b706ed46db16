// The request block's bytes as GI000 writes them, the command tail, and the
// window routines of DW000 on the video memory, in-process on a fresh machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basex/DW000.h"
#include "basex/GI000.h"
#include "basex/PICKREQUEST.h"

namespace {

namespace m = plat::machine;

// Each test gets its own machine: the old one is detached and KORVELDIN_MACHINE removed before
// attach, so a setting inherited from the shell has no part in it.
class PickBlock : public ::testing::Test {
  protected:
    void SetUp() override {
        m::detach();
        unsetenv("KORVELDIN_MACHINE");
        m::attach();
    }
    void TearDown() override { m::detach(); }
};

TEST(PickTail, SegmentAndOffsetRightAlignedInEightCharacters) {
    // Each number is right-aligned in eight characters with one blank between them, 17 characters
    // in all.
    EXPECT_EQ(pick::make_tail(m::FarPtr::make(18016, 0)), "   18016        0");
    EXPECT_EQ(pick::make_tail(m::FarPtr::make(65535, 65535)), "   65535    65535");
    m::FarPtr p;
    // parse_tail also takes the carriage return at the end. Refused below are a missing number, a
    // word that is no number, and numbers over 65535, the most a 16-bit segment or offset holds.
    ASSERT_TRUE(pick::parse_tail("   18016        0\r", p));
    EXPECT_EQ(p, m::FarPtr::make(18016, 0));
    for (const char* bad : {"", "18016", "x 1", "65536 0", "1 70000"})
        EXPECT_FALSE(pick::parse_tail(bad, p)) << bad;
}

TEST_F(PickBlock, RequestBytesAtTheirOffsets) {
    // The three attributes differ, so a swapped pair would show at offsets 14 to 16.
    GI_SETHOME("/nowhere", 0x70, 0x1F, 0x1E);
    PICKREQUESTPTR r = GI_NEWREQUEST();
    ASSERT_FALSE(r.null);
    ASSERT_TRUE(m::object_ok(r, pick::REQ_SIZE));
    GI_SETWINDOW(r, 20, 13, 8, 66);
    GI_STARTREQUEST(r, 3, "PDGROUPS");
    // Five keys and seven columns are one more than the block has room for in each case; the table
    // expects the counts to stop at 4 and 6.
    for (const char* k : {"PDSNAMES", "PDRECS", "K3", "K4", "FIFTH"})
        GI_ADDKEY(r, k, std::string("V-") + k, 1);
    for (int c = 1; c <= 7; ++c)
        GI_ADDCOLUMN(r, "C" + std::to_string(c), 1, static_cast<std::int16_t>(c * 10), 5,
                     static_cast<std::uint8_t>(c == 1));
    const std::uint8_t* b = m::at(r);
    struct Expect {
        std::size_t at;
        std::vector<int> bytes;
    };
    // Offsets are written out as numbers instead of taken from the pick constants, so a changed
    // constant cannot hide a moved field. Texts begin with their length byte. In the end keys the
    // lowest number of a byte is its highest bit: 13 falls in byte 1 as 0x80 >> 5 = 0x04.
    const std::vector<Expect> table = {
        {4, {1, 1}},                             // window flag, preset flag
        {6, {20, 0, 13, 0, 8, 0, 66, 0}},        // bottom, left, top, right
        {14, {0x70, 0x1F, 0x1E, 3}},             // attributes, mode
        {18, {8, 'P', 'D', 'G', 'R', 'O', 'U'}}, // source
        {60, {6, 0}},                            // a seventh column is ignored
        {62, {2, 'C', '1'}},                     // column 1 path
        {104, {1, 0, 10, 0, 5, 0, 1}},           // line, column, width, flag
        {312, {2, 'C', '6'}},                    // column 6
        {362, {4, 0}},                           // a fifth key is ignored
        {364, {8, 'P', 'D', 'S', 'N', 'A', 'M', 'E', 'S'}},
        {374, {10, 'V', '-', 'P', 'D', 'S'}},
        {416, {1}},                               // key 1 flag
        {418, {6, 'P', 'D', 'R', 'E', 'C', 'S'}}, // key 2
        {580, {0, 0x04, 0, 0x10, 0, 0, 0, 0}},    // end keys {13, 27}
        {616, {0}},                               // value 1 empty
        {658, {0}},                               // values 2-4 zero
        {784, {0}},
    };
    for (const Expect& e : table)
        for (std::size_t i = 0; i < e.bytes.size(); ++i)
            EXPECT_EQ(b[e.at + i], e.bytes[i]) << "offset " << e.at + i;
    for (std::size_t i = 584; i < 612; ++i)
        EXPECT_EQ(b[i], 0) << "end keys byte " << i;
    // The window pointer names a record of 4008 bytes marked not open.
    const m::FarPtr w = pick::get_far(pick::request_bytes(r), pick::REQ_WINDOW);
    EXPECT_TRUE(m::object_ok(w, pick::WIN_SIZE));
    EXPECT_EQ(pick::get_int(pick::window_bytes(w), pick::WIN_BOTTOM), -1);
    GI_DISPOSEREQUEST(r);
    EXPECT_TRUE(r.null);
}

TEST_F(PickBlock, ANullRequestDoesNothingAndRunsAsEsc) {
    PICKREQUESTPTR r;
    PICKVALUES v;
    // A length byte of 1 and the letter X: this value must still be there after the run.
    v.bytes[0] = 1;
    v.bytes[1] = 'X';
    GI_STARTREQUEST(r, 3, "PDSNAMES");
    GI_ADDKEY(r, "A", "B", 1);
    EXPECT_EQ(GI_RUN(r, v), 27);
    GI_CLOSEWINDOW(r);
    GI_DISPOSEREQUEST(r);
    EXPECT_EQ(v.value(1), "X");
}

TEST_F(PickBlock, WindowOpenWriteCloseOnTheVideoMemory) {
    std::uint8_t* video = m::at(m::FarPtr::make(m::kVideoSeg, 0));
    // Each row of 80 cells starts two letters further on than the one above (80 % 26 = 2), so
    // cells put back a row off would be noticed.
    for (int i = 0; i < 2000; ++i) {
        video[2 * i] = static_cast<std::uint8_t>('a' + i % 26);
        video[2 * i + 1] = 0x07;
    }
    const std::vector<std::uint8_t> before(video, video + 4000);
    WINDOWPTR w = DW_NEW();
    ASSERT_FALSE(w.null);
    std::int16_t b, l, t, r;
    DW_GETRECT(w, b, l, t, r);
    EXPECT_EQ(b, -1);
    DW_CLOSE(w); // never opened: the screen stays
    EXPECT_EQ(std::vector<std::uint8_t>(video, video + 4000), before);
    DW_OPEN(w, 6, 10, 2, 20, 0x1F);
    DW_GETRECT(w, b, l, t, r);
    EXPECT_EQ((std::vector<int>{b, l, t, r}), (std::vector<int>{6, 10, 2, 20}));
    // Reads character bytes only; attributes are checked by the comparisons of all 4000 bytes.
    auto cell = [&](int row, int col) { return video[2 * (row * 80 + col)]; };
    EXPECT_EQ(cell(2, 10), 201);
    EXPECT_EQ(cell(2, 20), 187);
    EXPECT_EQ(cell(6, 20), 188);
    EXPECT_EQ(cell(6, 10), 200);
    EXPECT_EQ(cell(4, 10), 186);
    EXPECT_EQ(cell(2, 15), 205);
    // Twelve letters for nine columns: eight are written and the ninth cell takes the mark.
    DW_WRITE(w, 1, 1, 0x1F, "ABCDEFGHIJKL"); // columns 11-19 inside: cut with 10h
    EXPECT_EQ(cell(3, 11), 'A');
    EXPECT_EQ(cell(3, 18), 'H');
    EXPECT_EQ(cell(3, 19), 0x10);
    EXPECT_EQ(cell(3, 20), 186);
    DW_WRITE(w, 1, 1, 0x1F, "ABCDEFGHI"); // fits exactly
    EXPECT_EQ(cell(3, 19), 'I');
    DW_WRITE(w, 4, 1, 0x1F, "Z"); // the bottom frame's row: nothing
    EXPECT_EQ(cell(6, 11), 205);
    // The second argument picks the direction, 2 for down and 1 for up. The frame stays in place
    // and the row left free becomes blank.
    DW_SCROLL(w, 2, 0x1F); // down: row 1 inside moves to row 2
    EXPECT_EQ(cell(4, 11), 'A');
    EXPECT_EQ(cell(3, 11), ' ');
    EXPECT_EQ(cell(4, 10), 186);
    DW_SCROLL(w, 1, 0x1F); // up again
    EXPECT_EQ(cell(3, 11), 'A');
    DW_CLEARINSIDE(w, 0x1F);
    for (int row = 3; row <= 5; ++row)
        for (int col = 11; col <= 19; ++col)
            ASSERT_EQ(cell(row, col), ' ') << row << "," << col;
    EXPECT_EQ(cell(3, 20), 186);
    DW_CLOSE(w);
    // The whole screen compares equal although the frame, the texts and the scrolling all wrote
    // over it, and the record then counts as not open again.
    EXPECT_EQ(std::vector<std::uint8_t>(video, video + 4000), before);
    DW_GETRECT(w, b, l, t, r);
    EXPECT_EQ(b, -1);
    DW_DISPOSE(w);
    EXPECT_TRUE(w.null);
}

} // namespace
