// The quoted texts: every byte comes back through quote and tokenize in both
// escape styles, and the lexer's refusals name the mistake.
#include "platform/cp437/quoted.h"

#include <gtest/gtest.h>

namespace {

using plat::cp437::Escapes;
using plat::cp437::quote;
using plat::cp437::Token;
using plat::cp437::tokenize;

TEST(Quoted, EveryByteRoundTripsInBothStyles) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (Escapes e : {Escapes::Controls, Escapes::Blanks}) {
        std::vector<Token> toks;
        std::string problem;
        // The word before and the comment after show that the text begins and ends at its own
        // quotes, although it holds '"', '\\' and '#' itself.
        ASSERT_TRUE(tokenize("word " + quote(all, e) + " # note", toks, problem)) << problem;
        // An ASSERT, because the lines below index both tokens.
        ASSERT_EQ(toks.size(), 2u);
        EXPECT_FALSE(toks[0].is_string);
        EXPECT_EQ(toks[0].text, "word");
        EXPECT_TRUE(toks[1].is_string);
        EXPECT_EQ(toks[1].text, all);
    }
}

TEST(Quoted, StylesDifferOnlyInControlBytes) {
    EXPECT_EQ(quote("\x01\x7F\xFF", Escapes::Controls), "\"\\x01\\x7F\\xFF\"");
    EXPECT_EQ(quote("\x01\x7F\xFF", Escapes::Blanks), "\"\u263A\u2302\\xFF\"");
    // The length 5 is needed: the bytes are 00h, a, '"', '\\' and 90h, and without it the string
    // would end at the leading zero.
    EXPECT_EQ(quote(std::string("\0a\"\\\x90", 5), Escapes::Controls), "\"\\x00a\\\"\\\\\u00C9\"");
}

TEST(Quoted, RefusalsNameTheMistake) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // The third text is a well-formed euro sign, the fourth a lead byte cut off by the closing
    // quote; they keep the two conversion messages apart.
    for (const Case& c :
         {Case{"\"open", "not closed"}, Case{"\"a\\q\"", "unknown escape"},
          Case{"\"\xE2\x82\xAC\"", "has no CP437 byte"}, Case{"\"\xC3\"", "malformed UTF-8"}}) {
        std::vector<Token> toks;
        std::string problem;
        EXPECT_FALSE(tokenize(c.line, toks, problem)) << c.line;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

} // namespace
