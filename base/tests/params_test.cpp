// DS999: the colour lines of PARAMS.DAT and the video mode rule.
#include "base/DS000.h"
#include "base/DS003.h"
#include "base/DS999.h"
#include "base/tests/base_fixture.h"
#include "platform/bios/bios.h"

#include <array>

namespace {

using namespace basetest;

// Leading blanks after the two-letter tag are skipped, then each field is read by position as 100a
// + 10b + c and kept in one byte: 300 becomes 44 and 999 becomes 231. A missing character counts
// as zero in its place, so a final "11" gives 110, not 11.
TEST(ParamFields, NineFieldsEveryFourColumns) {
    using V = std::array<int, 9>;
    const std::pair<std::string, V> cases[] = {
        {"S1 007 112 015 014 113 031 010 079 023", {7, 112, 15, 14, 113, 31, 10, 79, 23}},
        {"S1     007 112 015 014 113 031 010 079 023", {7, 112, 15, 14, 113, 31, 10, 79, 23}},
        {"S1007 112 015 014 113 031 010 079 023", {7, 112, 15, 14, 113, 31, 10, 79, 23}},
        {"S2 300 255 256 000 001 010 100 999 012", {44, 255, 0, 0, 1, 10, 100, 231, 12}},
        {"S1 007 112", {7, 112, 0, 0, 0, 0, 0, 0, 0}},
        {"S1 007 11", {7, 110, 0, 0, 0, 0, 0, 0, 0}},
        {"S1", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"S1      ", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Letters give what the formula yields.
        {"S1 0A0", {(100 * 0 + 10 * ('A' - '0') + 0) & 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [line, want] : cases) {
        std::uint8_t got[9];
        DS_PARAMFIELDS(line, got);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(got[i], want[i]) << '"' << line << "\" field " << i;
    }
}

class Params : public BaseTest {};

// S1 fills attributes 0 to 8 and S2 fills 9 to 17. The second S1 line replaces the values of the
// first, so index 0 is 101, while S2 stays in force. Other lines are passed over. Loading also
// leaves the hot keys on.
TEST_F(Params, LoadsBothLinesAndTheLastOneWins) {
    write("PARAMS.DAT", "PI some printer line\r\n"
                        "S1 001 002 003 004 005 006 007 008 009\r\n"
                        "S2 010 011 012 013 014 015 016 017 018\r\n"
                        "S1 101 102 103 104 105 106 107 108 109\r\n");
    EXPECT_EQ(run([] { DS_LOADPARAMS(); }), 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(DS_ATTR[i], 101 + i);
    for (int i = 9; i < 18; ++i)
        EXPECT_EQ(DS_ATTR[i], 1 + i);
    EXPECT_TRUE(DS_STATE.hotkeys);
}

// A file without S1 or S2 lines is accepted: the run ends normally and the attributes are zero.
TEST_F(Params, NoColourLinesLeaveAllZero) {
    write("PARAMS.DAT", "PI only printer lines\nNL 10\n");
    EXPECT_EQ(run([] { DS_LOADPARAMS(); }), 0);
    for (std::uint8_t a : DS_ATTR)
        EXPECT_EQ(a, 0);
}

// The mode in force when the parameters are loaded decides the result: 1, 3 and 7 lead to 3, and
// 0, 2 and 4 lead to 2. An empty file is enough, since the rule doesn't depend on colour lines.
// The BIOS mode and DS_STATE.mode have to agree afterwards.
TEST_F(Params, VideoModeRule) {
    write("PARAMS.DAT", "");
    const std::pair<int, int> cases[] = {{7, 3}, {0, 2}, {1, 3}, {3, 3}, {2, 2}, {4, 2}};
    for (const auto& [from, to] : cases) {
        DS_SETMODE(static_cast<std::int16_t>(from));
        EXPECT_EQ(run([] { DS_LOADPARAMS(); }), 0);
        std::int16_t mode;
        DS_GETMODE(mode);
        EXPECT_EQ(mode, to) << from;
        EXPECT_EQ(DS_STATE.mode, to) << from;
    }
}

// Unlike a file with no colour lines, a missing file ends the run with code 1. Enter answers the
// message, whose text is still on the screen when the run is over.
TEST_F(Params, MissingFileIsFatal9001) {
    keys("<Enter>");
    std::string report;
    EXPECT_EQ(run([] { DS_LOADPARAMS(); }, &report), 1);
    EXPECT_EQ(report, "? Error: KORVELDIN Error    Error Code9001, Status 0");
    EXPECT_NE(screen().find("System parameter file missing"), std::string::npos);
}

} // namespace
