// The renderer against recorded byte streams: only changed cells are sent, in
// the colours, blink and bold the terminfo entry calls for.
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace plat::term;

// Puts characters into a video page, draws it through a Renderer into a string and compares the
// exact bytes. What was drawn last lives in the Screen and is updated by each draw, so the draws
// within a test build on one another and their order matters. Terminal capabilities are loaded
// once per name; a name that fails to load is reported and then kept as empty capabilities. A
// reference returned from here holds only until another name is loaded, because the vector may
// move its elements.
const TermCaps& caps(const char* name) {
    static std::vector<std::pair<std::string, TermCaps>> loaded;
    for (auto& [n, c] : loaded)
        if (n == name) return c;
    std::string err;
    std::optional<TermCaps> c = load_caps(name, 1, err);
    if (!c) ADD_FAILURE() << name << ": " << err;
    loaded.emplace_back(name, c.value_or(TermCaps{}));
    return loaded.back().second;
}

// A video page and the screen as drawn, as in the control page.
struct Screen {
    // Two bytes per cell, character then attribute: row 3, column 10 starts at byte 2 * (3 * 80 +
    // 10) = 500.
    std::uint8_t video[kRows * kCols * 2];
    std::uint8_t drawn[kRows * kCols * 2];
    // Zero asks the next draw for a full redraw, which sets it back to 1.
    std::uint8_t valid = 1;
    std::uint16_t cursor = 0xFFFF;
    std::uint8_t shape = 0;
    int cur_row = 0, cur_col = 0;
    // Hidden by default, so that tests about cells get no cursor sequences in their streams.
    bool hidden = true, block = false;

    // Page and drawn copy start out equal, so a first draw sends only what put() has changed.
    Screen() {
        for (int i = 0; i < kRows * kCols; ++i)
            video[2 * i] = ' ', video[2 * i + 1] = 0x07;
        std::memcpy(drawn, video, sizeof drawn);
    }
    // Neither wraps nor clips: text that runs past column 79 continues in the next row, and the
    // caller keeps it inside the page.
    void put(int row, int col, std::string_view text, std::uint8_t attr) {
        for (char c : text) {
            video[2 * (row * kCols + col)] = static_cast<std::uint8_t>(c);
            video[2 * (row * kCols + col) + 1] = attr;
            ++col;
        }
    }
    Frame frame() const { return Frame{video, cur_row, cur_col, hidden, block}; }
    // Hands out pointers into this Screen, through which a draw records what it sent; the Screen
    // must outlive their use.
    DrawnScreen state() { return DrawnScreen{drawn, &valid, &cursor, &shape}; }
};

// Renderer and sink are new on every call, so a later draw can know about an earlier one only
// through the Screen.
std::string draw(const char* term, Screen& s) {
    StringSink sink;
    Renderer r(caps(term), sink);
    std::size_t n = r.draw(s.frame(), s.state());
    EXPECT_EQ(n, sink.data.size());
    return sink.data;
}

// Printable form of a byte stream for failure messages.
std::string esc(const std::string& s) {
    std::string out;
    // Unsigned, so that 0xE2 prints as \xe2; a negative char would widen to ffffffe2.
    for (unsigned char c : s) {
        if (c == 0x1B)
            out += "\\e";
        else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

#define EXPECT_STREAM(got, want) EXPECT_EQ(esc(got), esc(want))

const std::string kSgr0 = "\x1b(B\x1b[m";    // xterm-256color
const std::string kSgr0Linux = "\x1b[m\x0f"; // linux

TEST(Renderer, SendsOnlyChangedCells256) {
    Screen s;
    s.put(3, 10, "HELLO", 0x1E); // bright yellow on blue
    // Addresses count from 1, so row 3, column 10 becomes 4;11. Attribute 0x1E splits into
    // background 1, blue, sent as 44, and foreground 14, bright yellow, sent as 93.
    EXPECT_STREAM(draw("xterm-256color", s), "\x1b[4;11H" + kSgr0 + "\x1b[93m\x1b[44mHELLO");

    EXPECT_EQ(draw("xterm-256color", s), "") << "nothing changed, nothing sent";

    s.put(3, 16, "X", 0x1E);
    s.put(20, 0, "\xC9", 0x8F); // box corner, blinking bright white on black
    // 0x8F is the blink bit, background 0 and foreground 15. Going from the X to the corner only
    // switches blink on, so no reset comes between them.
    EXPECT_STREAM(draw("xterm-256color", s), "\x1b[4;17H" + kSgr0 + "\x1b[93m\x1b[44mX" +
                                                 "\x1b[21;1H\x1b[5m\x1b[97m\x1b[40m\xe2\x95\x94");
}

TEST(Renderer, BrightIsBoldOnEightColours) {
    Screen s;
    s.put(3, 10, "HELLO", 0x1E);
    // With eight colours the bright bit of foreground 14 becomes bold, and the remaining 6 is sent
    // as 33.
    EXPECT_STREAM(draw("linux", s), "\x1b[4;11H" + kSgr0Linux + "\x1b[1m\x1b[33m\x1b[44mHELLO");
    // Bright off needs a reset; the colours are then set again.
    s.put(3, 10, "H", 0x17);
    EXPECT_STREAM(draw("linux", s), "\x1b[4;11H" + kSgr0Linux + "\x1b[37m\x1b[44mH");
    Screen x;
    x.put(0, 0, "A", 0x0C); // bright red
    EXPECT_STREAM(draw("xterm", x), "\x1b[1;1H" + kSgr0 + "\x1b[1m\x1b[31m\x1b[40mA");
}

TEST(Renderer, NoColourTerminalUsesBoldAndReverse) {
    Screen s;
    s.put(0, 0, "A", 0x70);
    s.put(0, 1, "B", 0x0F);
    std::string got = draw("vt100", s);
    // No sequence may start like a foreground colour; the attributes must show up as the entry's
    // own reverse and bold strings.
    EXPECT_EQ(got.find("\x1b[3"), std::string::npos) << esc(got);
    EXPECT_NE(got.find(caps("vt100").rev), std::string::npos) << esc(got);
    EXPECT_NE(got.find(caps("vt100").bold), std::string::npos) << esc(got);
}

TEST(Renderer, ShortGapInTheSameColourIsRewrittenNotAddressed) {
    Screen s;
    s.put(5, 0, "A", 0x07);
    s.put(5, 3, "B", 0x07);
    s.put(5, 40, "C", 0x07);
    // From A to B there are two unchanged blanks, cheaper to send again than the six bytes of an
    // address. C lies 36 cells further on and gets its own address.
    EXPECT_STREAM(draw("xterm-256color", s),
                  "\x1b[6;1H" + kSgr0 + "\x1b[37m\x1b[40mA  B\x1b[6;41HC");
}

TEST(Renderer, EmptyCellIsABlankAndBoxCharactersAreUtf8) {
    Screen s;
    // The length is given because the text starts with a zero byte, at which a view made from the
    // bare literal would end.
    s.put(0, 0, std::string_view("\x00\xB3\x10", 3), 0x07);
    EXPECT_STREAM(draw("xterm-256color", s),
                  "\x1b[1;1H" + kSgr0 + "\x1b[37m\x1b[40m \xe2\x94\x82\xe2\x96\xba");
}

TEST(Renderer, CursorPositionVisibilityAndShape) {
    Screen s;
    s.hidden = false;
    s.cur_row = 10, s.cur_col = 5;
    EXPECT_STREAM(draw("xterm-256color", s), "\x1b[11;6H\x1b[?12l\x1b[?25h\x1b[4 q");
    s.cur_col = 6;
    // Only the position differs from the last draw, so visibility and shape are not sent again.
    EXPECT_STREAM(draw("xterm-256color", s), "\x1b[11;7H");
    s.block = true;
    EXPECT_STREAM(draw("xterm-256color", s), "\x1b[2 q");
    // Writing moves the terminal's cursor: it is put back.
    s.put(0, 0, "Z", 0x07);
    EXPECT_STREAM(draw("xterm-256color", s), "\x1b[1;1H" + kSgr0 + "\x1b[37m\x1b[40mZ\x1b[11;7H");
    s.hidden = true;
    EXPECT_STREAM(draw("xterm-256color", s), "\x1b[?25l");
    EXPECT_EQ(draw("xterm-256color", s), "");
}

TEST(Renderer, FullRedrawClearsAndSendsEveryCell) {
    Screen s;
    s.valid = 0;
    s.put(24, 75, "END", 0x4F);
    std::string got = draw("xterm-256color", s);
    // rfind from position 0 finds the text only at the very start, so this is a prefix test.
    ASSERT_EQ(got.rfind(kSgr0 + "\x1b[H\x1b[2J", 0), 0u) << esc(got.substr(0, 40));
    // One address per row after the first, none inside a row.
    for (int r = 2; r <= 25; ++r)
        EXPECT_NE(got.find("\x1b[" + std::to_string(r) + ";1H"), std::string::npos) << r;
    EXPECT_EQ(got.find(";2H"), std::string::npos);
    std::size_t blanks = 0;
    for (char c : got)
        blanks += c == ' ';
    // 25 * 80 = 2000 cells less the three letters of END. The count works only with the cursor
    // hidden, as a cursor shape sequence contains a blank too.
    EXPECT_EQ(blanks, 1997u);
    EXPECT_NE(got.find("\x1b[97m\x1b[41mEND"), std::string::npos);
    EXPECT_TRUE(got.ends_with("\x1b[?25l"));
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(std::memcmp(s.drawn, s.video, sizeof s.video), 0);
}

TEST(Renderer, DrawnStateIsSharedBetweenProcesses) {
    // Two renderers on one drawn record, as a parent and its child on the
    // control page: the second sends only what changed since the first drew.
    Screen s;
    s.put(10, 10, "child window", 0x70);
    std::string child = draw("xterm-256color", s);
    EXPECT_NE(child.find("child window"), std::string::npos);
    s.put(10, 10, "            ", 0x07); // the parent restores the cells
    s.put(0, 0, "P", 0x07);
    std::string parent = draw("xterm-256color", s);
    // Cells go out from top to bottom whatever the order of the put() calls. P and the blanks
    // share attribute 0x07, so the colours are sent once.
    EXPECT_STREAM(parent, "\x1b[1;1H" + kSgr0 + "\x1b[37m\x1b[40mP\x1b[11;11H            ");
}

TEST(Renderer, SmallTerminalGetsAMessageThenAFullRedraw) {
    Screen s;
    StringSink sink;
    Renderer r(caps("xterm-256color"), sink);
    // The arguments are rows, then columns, while the message gives columns first: 20 and 60 read
    // "60 x 20".
    r.draw_too_small(20, 60, s.state());
    EXPECT_NE(sink.data.find("80 x 25"), std::string::npos) << esc(sink.data);
    EXPECT_NE(sink.data.find("60 x 20"), std::string::npos) << esc(sink.data);
    EXPECT_EQ(s.valid, 0);
    EXPECT_TRUE(draw("xterm-256color", s).starts_with(kSgr0 + "\x1b[H\x1b[2J"));
}

TEST(Renderer, TheSmallTerminalMessageNeverBreaksASize) {
    // The pairs cover a terminal short of rows only, of columns only and of both, with widths down
    // to 30 where the text has to be broken.
    for (auto [rows, cols] : {std::pair{24, 80}, {20, 60}, {25, 40}, {12, 30}, {24, 79}}) {
        Screen s;
        StringSink sink;
        Renderer r(caps("xterm-256color"), sink);
        r.draw_too_small(rows, cols, s.state());
        const std::string mine = std::to_string(cols) + " x " + std::to_string(rows);
        EXPECT_NE(sink.data.find("80 x 25"), std::string::npos) << cols << " " << esc(sink.data);
        EXPECT_NE(sink.data.find(mine), std::string::npos) << cols << " " << esc(sink.data);
    }
}

TEST(Renderer, LastCellIsLeftAloneWhereItWouldScroll) {
    Screen s;
    // B falls in the bottom right cell, where a terminal that wraps at once would scroll the whole
    // screen up.
    s.put(24, 78, "AB", 0x07);
    std::string got = draw("ansi", s); // auto margins without the wrap delay
    EXPECT_NE(got.find('A'), std::string::npos);
    EXPECT_EQ(got.find('B'), std::string::npos) << esc(got);
    Screen x;
    x.put(24, 78, "AB", 0x07);
    EXPECT_NE(draw("xterm-256color", x).find('B'), std::string::npos);
}

TEST(Renderer, UnknownTerminalIsRefused) {
    std::string err;
    EXPECT_FALSE(load_caps("no-such-terminal-xyz", 1, err));
    EXPECT_NE(err.find("no-such-terminal-xyz"), std::string::npos);
    // This entry exists, but it is refused all the same.
    EXPECT_FALSE(load_caps("dumb", 1, err)) << "no cursor addressing";
}

} // namespace
