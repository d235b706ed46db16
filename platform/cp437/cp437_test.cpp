// Tests of the CP437 table and its UTF-8 conversions (platform/cp437).
#include "platform/cp437/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace cp = plat::cp437;

// Pins the CP437 byte-to-glyph table and the conversions built on it, in both directions. The
// first test sweeps all 256 byte values through the single-character and the string functions; the
// rest fix chosen glyphs, the blank shown for NUL, look-alike characters and the input that must
// be refused. The tests share no state and can run in any order.
TEST(Cp437, EveryByteRoundTripsAndGlyphsAreDistinct) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        char32_t u = cp::to_unicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " shares its glyph";
        EXPECT_EQ(cp::from_unicode(u), b) << "byte " << b;
    }
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string back;
    ASSERT_TRUE(cp::from_utf8(cp::to_utf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    } cases[] = {
        {0x00, 0x0000},
        {0x01, 0x263A},
        {0x07, 0x2022},
        {0x10, 0x25BA},
        {0x11, 0x25C4},
        {0x1F, 0x25BC},
        {0x20, U' '},
        {0x41, U'A'},
        {0x7E, U'~'},
        {0x7F, 0x2302},
        {0x80, 0x00C7},
        {0x9E, 0x20A7},
        {0xE1, 0x00DF},
        {0xE6, 0x00B5},
        {0xFE, 0x25A0},
        {0xFF, 0x00A0},
        // box drawing
        {0xB3, 0x2502},
        {0xBA, 0x2551},
        {0xBB, 0x2557},
        {0xBC, 0x255D},
        {0xC4, 0x2500},
        {0xC8, 0x255A},
        {0xC9, 0x2554},
        {0xCD, 0x2550},
        {0xD9, 0x2518},
        {0xDA, 0x250C},
        {0xC5, 0x253C},
        {0xCE, 0x256C},
        {0xDB, 0x2588},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp::to_unicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, DisplayShowsNulAsBlank) {
    EXPECT_EQ(cp::display(0x00), U' ');
    EXPECT_EQ(cp::display(0x11), 0x25C4);
    // The explicit length 3 is needed: built from the literal alone, the string would end at the
    // NUL. Only the display form turns that NUL into a space; to_utf8 keeps it.
    EXPECT_EQ(cp::display_utf8(std::string("A\0B", 3)), "A B");
    EXPECT_EQ(cp::to_utf8(std::string("A\0B", 3)), std::string("A\0B", 3));
}

TEST(Cp437, BoxAndEnterSignToUtf8) {
    EXPECT_EQ(cp::to_utf8("\xC9\xCD\xBB"), "╔═╗");
    EXPECT_EQ(cp::to_utf8("\xC8\xCD\xBC"), "╚═╝");
    EXPECT_EQ(cp::to_utf8("\x11\xD9 to continue"), "◄┘ to continue");
    std::string out;
    ASSERT_TRUE(cp::from_utf8("║ Ärger über 5°C ±1 ║", out));
    // The literal is cut after each hex escape that a hex digit follows, since an escape takes as
    // many digits as it can: "\x81ber" would read 81be as one value.
    EXPECT_EQ(out, "\xBA \x8Erger \x81"
                   "ber 5\xF8"
                   "C \xF1"
                   "1 \xBA");
}

TEST(Cp437, LookAlikesMapToTheirGlyph) {
    // Several characters may share one byte, but the way back gives just one: 0xE1 reads as
    // U+00DF, never as beta.
    EXPECT_EQ(cp::from_unicode(0x03B2), 0xE1); // beta
    EXPECT_EQ(cp::from_unicode(0x03BC), 0xE6); // mu
    EXPECT_EQ(cp::from_unicode(0x2126), 0xEA); // ohm
}

TEST(Cp437, RefusesWhatHasNoByte) {
    std::string out;
    EXPECT_FALSE(cp::from_utf8("price 5€", out)); // euro sign: not in CP437
    // A refusal keeps what was converted before the bad character, here the seven characters ahead
    // of the euro sign.
    EXPECT_EQ(out, "price 5");
    EXPECT_FALSE(cp::from_utf8("\t", out)); // control characters are glyph bytes, not controls
    EXPECT_FALSE(cp::from_utf8("😀", out));
    EXPECT_EQ(cp::from_unicode(0x20AC), -1);
    EXPECT_EQ(cp::from_unicode(0x0A), -1);
}

TEST(Cp437, RefusesMalformedUtf8) {
    std::string out;
    const char* bad[] = {
        "\x80",             // stray continuation
        "\xC3",             // cut short
        "\xE2\x95",         // cut short
        "\xC0\xA0",         // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xFF",
    };
    for (const char* s : bad)
        EXPECT_FALSE(cp::from_utf8(s, out)) << s;
}
