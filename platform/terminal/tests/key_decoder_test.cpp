// The key decoder as a table: byte sequences of xterm, tmux, rxvt and the Linux
// console against the BIOS (character, scan) pairs of the one key table.
#include "platform/terminal/key_decoder.h"

#include "platform/bios/keytable.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plat::bios::KeyCode;
using plat::term::KeyDecoder;

// Runs a table of byte sequences through the decoder and compares the keys that come out with keys
// spelled as text. Two tests walk the same table: one feeds whole chunks to a single decoder per
// row, the other feeds single bytes and carries the saved state through a fresh decoder each time.
// A new row is therefore checked both ways. Both sides are turned into hex text before they are
// compared, so a failure shows the keys themselves. A separate test follows pending() while a key
// is still incomplete.
constexpr const char* kTimeout = "<timeout>";

// An aggregate filled by position: erase comes last and has a default, so a row names it only when
// the terminal's erase character is not DEL.
struct Case {
    const char* what;
    std::vector<std::string> chunks; // fed one after the other; kTimeout lets the timeout pass
    const char* keys;                // key names, single characters or ch:scan in hex
    // Handed to the decoder's constructor. The rows with 0x08 swap the two roles: ^H then gives BS
    // and DEL gives C-BS.
    std::uint8_t erase = 0x7F;
};

// Writes each key as ch:scan and a blank, so ch 0 with scan 0x2D becomes "0:2d ". The int casts
// matter: a std::uint8_t would be streamed as a character, not as a number.
std::string show(const std::vector<KeyCode>& keys) {
    std::ostringstream s;
    for (const KeyCode& k : keys)
        s << std::hex << int(k.ch) << ':' << int(k.scan) << ' ';
    return s.str();
}

// Splits at white space and tries three readings in order: key name, single character, hex pair. A
// blank can't be a token of its own, which is why the table writes it as Space.
std::vector<KeyCode> expected(const char* text) {
    std::vector<KeyCode> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        if (auto k = plat::bios::key_by_name(tok)) {
            out.push_back(*k);
        } else if (tok.size() == 1) {
            // The comparison covers the scan code as well, so a plain "a" in the table expects the
            // full pair the key table holds for that character.
            out.push_back(plat::bios::key_for_char(static_cast<std::uint8_t>(tok[0])));
        } else {
            // Both halves are hex without a prefix: "1:1e" gives ch 1 and scan 0x1E, which is 30.
            std::size_t colon = tok.find(':');
            // ASSERT_NE would not compile here, since it needs a function returning void; the bad
            // token is only recorded as a failure.
            EXPECT_NE(colon, std::string::npos) << "bad token " << tok;
            out.push_back(
                KeyCode{static_cast<std::uint8_t>(std::stoi(tok.substr(0, colon), nullptr, 16)),
                        static_cast<std::uint8_t>(std::stoi(tok.substr(colon + 1), nullptr, 16))});
        }
    }
    return out;
}

// Built on the first call and shared by both table tests. In these rows the modifier parameter is
// 1 plus a bit: 2 is Shift, 3 Alt, 5 Ctrl and 9 Meta. Some literals are split in two because a hex
// escape takes every hex digit that follows: "\xac" and "a" written as one literal would be read
// as a single, too large escape.
const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        // xterm
        {"xterm F1", {"\x1bOP"}, "F1"},
        {"xterm F5 F6 F10", {"\x1b[15~\x1b[17~\x1b[21~"}, "F5 F6 F10"},
        {"xterm Alt-F5", {"\x1b[15;3~"}, "Alt-F5"},
        {"xterm Alt-F6", {"\x1b[17;3~"}, "Alt-F6"},
        {"xterm Alt-F9 Alt-F10", {"\x1b[20;3~\x1b[21;3~"}, "Alt-F9 Alt-F10"},
        {"xterm Alt-F1", {"\x1b[1;3P"}, "Alt-F1"},
        {"xterm Shift-F1, Ctrl-F1", {"\x1b[1;2P\x1b[1;5P"}, "0:54 0:5e"},
        {"xterm Meta counts as Alt", {"\x1b[15;9~"}, "Alt-F5"},
        {"xterm F11 F12 Alt-F12", {"\x1b[23~\x1b[24~\x1b[24;3~"}, "0:85 0:86 0:8c"},
        {"xterm Shift-Tab", {"\x1b[Z"}, "S-Tab"},
        {"xterm arrows", {"\x1b[A\x1b[B\x1b[D\x1b[C"}, "Up Down Left Right"},
        {"xterm Shift-arrow is the arrow", {"\x1b[1;2A"}, "Up"},
        {"xterm Ctrl-arrows",
         {"\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B"},
         "C-Left C-Right C-Up C-Down"},
        {"xterm Home End", {"\x1b[H\x1b[F"}, "Home End"},
        {"xterm Ctrl-Home Ctrl-End", {"\x1b[1;5H\x1b[1;5F"}, "C-Home C-End"},
        {"xterm Ctrl-PgUp Ctrl-PgDn", {"\x1b[5;5~\x1b[6;5~"}, "C-PgUp C-PgDn"},
        {"xterm PgUp PgDn Ins Del", {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"}, "PgUp PgDn Ins Del"},
        {"xterm Ctrl-Ins Ctrl-Del", {"\x1b[2;5~\x1b[3;5~"}, "0:92 0:93"},
        {"xterm Alt-Up", {"\x1b[1;3A"}, "0:98"},
        {"application mode arrows and Home", {"\x1bOA\x1bOH\x1bOF"}, "Up Home End"},
        {"keypad Enter and digits", {"\x1bOM\x1bOq\x1bOk"}, "Enter 1 +"},
        {"modifyOtherKeys Ctrl-Backspace", {"\x1b[27;5;127~"}, "C-BS"},
        {"CSI u Ctrl-Backspace", {"\x1b[127;5u"}, "C-BS"},
        {"CSI u Shift-Tab, Alt-x, Ctrl-a", {"\x1b[9;2u\x1b[120;3u\x1b[97;5u"}, "S-Tab 0:2d 1:1e"},
        {"CSI u with sub-parameters", {"\x1b[97:65;2u"}, "A"},
        {"Backspace is the erase character DEL", {"\x7f"}, "BS"},
        {"the other of DEL and ^H is Ctrl-Backspace", {"\x08"}, "C-BS"},
        {"erase ^H: ^H is Backspace", {"\x08"}, "BS", 0x08},
        {"erase ^H: DEL is Ctrl-Backspace", {"\x7f"}, "C-BS", 0x08},
        {"Enter, Tab, Ctrl-C, Ctrl-L", {"\r\t\x03\x0c"}, "Enter Tab C-C C-L"},
        {"plain text", {"aZ 9<"}, "a Z Space 9 lt"},
        {"UTF-8 to CP437", {"\xc3\xa9\xe2\x94\x82\xc3\x9c"}, "82:0 b3:0 9a:0"},
        {"a character CP437 lacks is dropped",
         {"\xe2\x82\xac"
          "a"},
         "a"},
        {"a stray UTF-8 byte is dropped",
         {"\x80"
          "a\xc3"
          "b"},
         "a b"},
        // tmux
        {"tmux F1 Home End", {"\x1bOP\x1b[1~\x1b[4~"}, "F1 Home End"},
        {"tmux Alt-F5 as Esc-prefixed F5", {"\x1b\x1b[15~"}, "Alt-F5"},
        {"tmux Alt-F6 Ctrl-Left", {"\x1b[17;3~\x1b[1;5D"}, "Alt-F6 C-Left"},
        {"tmux Alt-letter", {"\x1bx"}, "0:2d"},
        {"tmux Shift-Tab", {"\x1b[Z"}, "S-Tab"},
        // Linux console
        {"linux F1..F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, "F1 F2 F3 F4 F5"},
        {"linux F6 Home End Ins Del",
         {"\x1b[17~\x1b[1~\x1b[4~\x1b[2~\x1b[3~"},
         "F6 Home End Ins Del"},
        {"linux Esc then F5 is Alt-F5", {"\x1b\x1b[[E"}, "Alt-F5"},
        {"linux Shift-Tab", {"\x1b\t"}, "S-Tab"},
        {"linux Shift-F3 Shift-F10", {"\x1b[25~\x1b[34~"}, "0:56 0:5d"},
        // rxvt
        {"rxvt Ctrl-PgUp Ctrl-Home Ctrl-End", {"\x1b[5^\x1b[7^\x1b[8^"}, "C-PgUp C-Home C-End"},
        {"rxvt Ctrl-arrows", {"\x1bOd\x1bOc"}, "C-Left C-Right"},
        {"rxvt Home End", {"\x1b[7~\x1b[8~"}, "Home End"},
        // Esc and the timeout
        {"lone Esc after the timeout", {"\x1b", kTimeout}, "Esc"},
        {"Esc then a letter in time is Alt", {"\x1b", "x"}, "0:2d"},
        {"Esc then a digit in time is Alt", {"\x1b", "1"}, "0:78"},
        {"Esc then F5 in time is Alt-F5", {"\x1b", "\x1b[15~"}, "Alt-F5"},
        {"Esc after the timeout, then F5", {"\x1b", kTimeout, "\x1b[15~"}, "Esc F5"},
        {"two Escs", {"\x1b\x1b", kTimeout}, "Esc Esc"},
        {"three Escs", {"\x1b\x1b\x1b", kTimeout}, "Esc Esc Esc"},
        {"Esc, then an Alt key", {"\x1b\x1bx"}, "Esc 0:2d"},
        {"Esc [ alone is Alt-[", {"\x1b[", kTimeout}, "0:1a"},
        {"Esc then Ctrl-C", {"\x1b\x03"}, "Esc C-C"},
        {"Esc then a UTF-8 character", {"\x1b\xc3\xa9"}, "Esc 82:0"},
        {"a sequence split across reads", {"\x1b[1", ";5", "D"}, "C-Left"},
        // Broken and unknown input
        {"unknown sequence is dropped", {"\x1b[99~a"}, "a"},
        {"sequence broken by a control byte", {"\x1b[1;5\x03"}, "C-C"},
        {"private sequence (a terminal report) ignored", {"\x1b[?1;2cq"}, "q"},
        {"an endless sequence is dropped", {"\x1b[" + std::string(100, '1') + "~b"}, "b"},
        {"an unfinished sequence at the timeout is dropped", {"\x1b[15", kTimeout, "c"}, "c"},
    };
    return c;
}

TEST(KeyDecoder, Table) {
    for (const Case& c : cases()) {
        KeyDecoder d(c.erase);
        std::vector<KeyCode> got;
        for (const std::string& chunk : c.chunks) {
            // The timeout is a direct call, not a wait on a clock, so the rows run at once and
            // don't depend on the machine's speed.
            if (chunk == kTimeout)
                d.timeout(got);
            else
                d.feed(chunk, got);
        }
        // Nothing may be held back at the end of a row. A row that ends in a bare Esc therefore
        // needs kTimeout as its last chunk.
        EXPECT_FALSE(d.pending()) << c.what;
        EXPECT_EQ(show(got), show(expected(c.keys))) << c.what;
    }
}

TEST(KeyDecoder, PendingOnlyWhileAKeyMayGrow) {
    KeyDecoder d;
    std::vector<KeyCode> got;
    // Esc may be a key of its own or the start of a sequence, so the decoder has to wait for more
    // input or the timeout.
    d.feed("\x1b", got);
    EXPECT_TRUE(d.pending());
    d.feed("[1;3", got);
    EXPECT_TRUE(d.pending());
    d.feed("Q", got); // Alt-F2
    EXPECT_FALSE(d.pending());
    // The first two of the three bytes of a box line; only the third completes the character,
    // which is 0xB3 in CP437.
    d.feed("\xe2\x94", got);
    EXPECT_TRUE(d.pending());
    d.feed("\x82", got);
    EXPECT_FALSE(d.pending());
    // got was never cleared, so this also proves that the incomplete steps added no keys of their
    // own.
    EXPECT_EQ(show(got), show(expected("Alt-F2 b3:0")));
}

// Another process goes on from the saved state: handing the state to a fresh
// decoder after every byte decodes the whole table the same.
TEST(KeyDecoder, StateHandedOnAfterEveryByte) {
    for (const Case& c : cases()) {
        // All zeros must load as a decoder with nothing pending, since the first step of each row
        // starts from this array.
        std::array<std::uint8_t, KeyDecoder::kStateSize> state{};
        std::vector<KeyCode> got;
        // One turn of a process: build, load, do one step, save. The erase character goes to the
        // constructor every time, as it is not part of what is handed on.
        auto next = [&](auto step) {
            KeyDecoder d(c.erase);
            d.load(state);
            step(d);
            d.save(state);
        };
        for (const std::string& chunk : c.chunks) {
            if (chunk == kTimeout) {
                next([&](KeyDecoder& d) { d.timeout(got); });
                continue;
            }
            // One decoder per byte: "\x1b[1;5D" passes through six of them, and the key appears
            // only in the last.
            for (char b : chunk)
                next([&](KeyDecoder& d) { d.feed(std::string(1, b), got); });
        }
        // A finished key must leave no trace in the state, also in the rows with erase 0x08.
        EXPECT_EQ(state, (std::array<std::uint8_t, KeyDecoder::kStateSize>{})) << c.what;
        EXPECT_EQ(show(got), show(expected(c.keys))) << c.what;
    }
}

} // namespace
