// The quoted texts of the readable text forms (the dictionary text, the data
// sources): one lexer that splits a line into words and texts in double quotes
// (UTF-8 to CP437, the escapes \" \\ \xNN, '#' comments), and one quoter back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::cp437 {

struct Token {
    bool is_string = false;
    std::string text; // a word as written, or a text's CP437 bytes
};

// Splits line into out (cleared first); false with the problem on a text that is
// not closed, an unknown escape, malformed UTF-8 or a character with no CP437 byte.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& problem);

// The value of a hexadecimal digit, -1 for any other character.
int hex_digit(char c);

// Which bytes quote writes as \xNN besides none of the printable ASCII ones.
enum class Escapes {
    Controls, // 00h-1Fh, 7Fh and FFh; 80h-FEh as their glyphs (the dictionary text)
    Blanks,   // only 00h and FFh, which look blank; every other byte as its glyph
};

// The bytes as a quoted text that tokenize reads back to the same bytes.
std::string quote(std::string_view cp437, Escapes escapes);

} // namespace plat::cp437
