// The lexer and quoter of the quoted texts, on the CP437 table.
#include "platform/cp437/quoted.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/cp437/cp437.h"

namespace plat::cp437 {

namespace {

// The lead byte alone decides the length. A stray continuation byte or a lead such as F8h counts
// as 1, so convert_run still moves forward and leaves the refusal to from_utf8.
int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Converts the UTF-8 run of a text to CP437, naming the first character that has no byte.
bool convert_run(std::string_view run, std::string& out, std::string& problem) {
    std::size_t i = 0;
    while (i < run.size()) {
        std::size_t want = utf8_length(static_cast<unsigned char>(run[i]));
        std::size_t n = std::min(want, run.size() - i);
        std::string_view ch = run.substr(i, n);
        std::string b;
        if (!from_utf8(ch, b)) {
            // from_utf8 fails alike for both causes, so this only picks the message. E2 82 AC has
            // its full three bytes with two continuation bytes and is named as a character without
            // a CP437 byte; a lone C3h wants 2 bytes, gets 1 and is malformed.
            bool valid = n == want && (n > 1 || static_cast<unsigned char>(ch[0]) < 0x80);
            for (std::size_t k = 1; k < n; ++k)
                valid = valid && (static_cast<unsigned char>(ch[k]) & 0xC0) == 0x80;
            problem = valid ? "the character \"" + std::string(ch) +
                                  "\" has no CP437 byte; texts are in code page 437"
                            : "malformed UTF-8";
            return false;
        }
        out += b;
        i += n;
    }
    return true;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On failure out keeps the tokens finished before the mistake.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& problem) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (is_space(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{true, {}};
            // run gathers UTF-8 not yet converted, while t.text already holds CP437 bytes; the two
            // must not mix.
            std::string run;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (d != '\\') {
                    run.push_back(d);
                    ++i;
                    continue;
                }
                // A backslash at the very end of the line leaves closed false, so it is reported
                // as an unclosed text, not as an unknown escape.
                if (i + 1 >= line.size()) break;
                char e = line[i + 1];
                if (e == '"' || e == '\\') {
                    run.push_back(e);
                    i += 2;
                } else if (e == 'x' && i + 3 < line.size() && hex_digit(line[i + 2]) >= 0 &&
                           hex_digit(line[i + 3]) >= 0) {
                    // The pending run goes first to keep the byte order, and the escaped byte
                    // bypasses the conversion: \xC9 gives 12 * 16 + 9 = 201 as it stands. A UTF-8
                    // character split by an escape is therefore malformed.
                    if (!convert_run(run, t.text, problem)) return false;
                    run.clear();
                    t.text.push_back(
                        static_cast<char>(hex_digit(line[i + 2]) * 16 + hex_digit(line[i + 3])));
                    i += 4;
                } else {
                    problem = "unknown escape in a text (use \\\", \\\\ or \\xNN)";
                    return false;
                }
            }
            if (!closed) {
                problem = "a text is not closed with '\"'";
                return false;
            }
            if (!convert_run(run, t.text, problem)) return false;
            out.push_back(std::move(t));
        } else {
            // The first character is no blank, quote or '#', so j moves at least once and the
            // outer loop ends. A quote also ends a word: ab"cd" gives the word ab and the text cd.
            std::size_t j = i;
            while (j < line.size() && !is_space(line[j]) && line[j] != '"' && line[j] != '#')
                ++j;
            out.push_back({false, std::string(line.substr(i, j - i))});
            i = j;
        }
    }
    return true;
}

std::string quote(std::string_view cp437, Escapes escapes) {
    std::string out = "\"";
    for (char ch : cp437) {
        auto b = static_cast<std::uint8_t>(ch);
        const bool escaped =
            b == 0x00 || b == 0xFF || (escapes == Escapes::Controls && (b < 0x20 || b == 0x7F));
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (escaped) {
            char buf[8];
            // Two digits are written because tokenize takes exactly two; b is unsigned, so FFh
            // prints as FF without sign extension.
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
        } else if (b >= 0x20 && b < 0x7F) {
            out.push_back(ch);
        } else {
            // With Blanks the control bytes come here too, so 0Ah becomes a glyph and the quoted
            // text stays on one line.
            append_utf8(out, to_unicode(b));
        }
    }
    out.push_back('"');
    return out;
}

} // namespace plat::cp437
