// korvdata: the source reader. Line by line: section headers, statements, texts in
// double quotes (UTF-8, converted to CP437). The format is described in korvdata.cpp.
#include "tools/korvdata_parse.h"

#include "platform/cp437/cp437.h"
#include "tools/korvdata_layout.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace korvdata {

namespace {

struct Token {
    bool is_string = false;
    std::string text; // a word as written, or a string's CP437 bytes
};

int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Converts the UTF-8 run of a string to CP437, naming the first character that has no byte.
bool convert_run(std::string_view run, std::string& out, std::string& problem) {
    std::size_t i = 0;
    while (i < run.size()) {
        std::size_t want = utf8_length(static_cast<unsigned char>(run[i]));
        std::size_t n = std::min(want, run.size() - i);
        std::string_view ch = run.substr(i, n);
        std::string b;
        if (!plat::cp437::from_utf8(ch, b)) {
            bool valid = n == want && (n > 1 || static_cast<unsigned char>(ch[0]) < 0x80);
            for (std::size_t k = 1; k < n; ++k)
                valid = valid && (static_cast<unsigned char>(ch[k]) & 0xC0) == 0x80;
            problem = valid ? "the character \"" + std::string(ch) + "\" has no CP437 byte"
                            : "malformed UTF-8";
            return false;
        }
        out += b;
        i += n;
    }
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits a line into words and strings; a '#' outside a string starts a comment.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{true, {}};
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
                if (i + 1 >= line.size()) break;
                char e = line[i + 1];
                if (e == '"' || e == '\\') {
                    run.push_back(e);
                    i += 2;
                } else if (e == 'x' && i + 3 < line.size() && hex_digit(line[i + 2]) >= 0 &&
                           hex_digit(line[i + 3]) >= 0) {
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
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' &&
                   line[j] != '"' && line[j] != '#')
                ++j;
            out.push_back({false, std::string(line.substr(i, j - i))});
            i = j;
        }
    }
    return true;
}

std::optional<int> to_int(std::string_view s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

constexpr OpSyntax op_syntax[] = {
    {"clear", 0, "rcRCa"}, {"clearline", 1, "ra"}, {"cleareol", 2, "rca"}, {"cleareop", 3, "rca"},
    {"cls", 4, "a"},       {"beep", 5, ""},        {"show", 6, ""},        {"hide", 7, ""},
    {"goto", 8, "rc"},     {"save", 9, ""},        {"restore", 10, ""},    {"clearmsg", 11, "a"},
    {"answer", 12, "n"},
};

class Parser {
  public:
    Parser(const std::string& file, Source& into, Diagnostics& diag)
        : file_(file), into_(into), diag_(diag) {}

    void line(int number, std::string_view text) {
        at_ = Where{file_, number};
        std::size_t s = text.find_first_not_of(" \t\r");
        if (s == std::string_view::npos) return;
        if (text[s] == '[') {
            header(text.substr(s));
            return;
        }
        std::vector<Token> toks;
        std::string problem;
        if (!tokenize(text, toks, problem)) return fail(problem);
        if (toks.empty()) return;
        if (toks[0].is_string) return fail("a line must begin with a statement word");
        statement(toks);
    }

  private:
    void fail(const std::string& what) { diag_.error(at_, what); }

    void header(std::string_view text) {
        current_ = -1;
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) return fail("a section header must end with ']'");
        std::vector<Token> rest;
        std::string problem;
        if (!tokenize(text.substr(close + 1), rest, problem) || !rest.empty())
            return fail("nothing but a comment may follow a section header");
        std::vector<Token> words;
        tokenize(text.substr(1, close - 1), words, problem);
        auto usage = [&] {
            fail("a section header is [S n], [F n], [P n], [P n alt], [M n] or [PAGE n]");
        };
        if (words.size() < 2 || words.size() > 3) return usage();
        const std::string& kind = words[0].text;
        auto n = to_int(words[1].text);
        if (!n) return usage();
        Script s;
        s.where = at_;
        s.number = *n;
        int limit;
        if (kind == "S" || kind == "F" || kind == "P") {
            s.type = kind[0];
            limit = layout::msfile::script_entries;
        } else if (kind == "M") {
            s.type = 'M';
            limit = layout::msfile::entries;
        } else if (kind == "PAGE") {
            s.type = 'G';
            limit = 32767;
        } else {
            return usage();
        }
        if (words.size() == 3) {
            if (s.type != 'P' || words[2].text != "alt") return usage();
            s.alt = true;
        }
        if (*n < 1 || *n > limit)
            return fail("[" + kind + "] numbers run from 1 to " + std::to_string(limit));
        into_.scripts.push_back(std::move(s));
        current_ = static_cast<int>(into_.scripts.size()) - 1;
    }

    bool numbers(const std::vector<Token>& toks, std::size_t from, std::size_t count,
                 std::vector<int>& out) {
        out.clear();
        for (std::size_t k = from; k < from + count; ++k) {
            auto v = to_int(toks[k].text);
            if (toks[k].is_string || !v) {
                fail("\"" + toks[k].text + "\" is not a number");
                return false;
            }
            out.push_back(*v);
        }
        return true;
    }

    bool shape(const std::vector<Token>& toks, std::size_t nums, bool with_text, const char* form) {
        std::size_t want = 1 + nums + (with_text ? 1 : 0);
        bool ok = toks.size() == want;
        if (ok && with_text) ok = toks.back().is_string;
        if (!ok) fail(std::string("expected: ") + form);
        return ok;
    }

    void statement(const std::vector<Token>& toks) {
        const std::string& word = toks[0].text;
        std::vector<int> v;
        if (word == "error") {
            if (!shape(toks, 1, true, "error NUMBER \"text\"") || !numbers(toks, 1, 1, v)) return;
            current_ = -1;
            into_.errors.push_back({v[0], toks[2].text, at_});
            return;
        }
        if (word == "topic") {
            if (!shape(toks, 4, false, "topic PROMPT ERROR FIRSTPAGE PAGES") ||
                !numbers(toks, 1, 4, v))
                return;
            current_ = -1;
            into_.topics.push_back({v[0], v[1], v[2], v[3], at_});
            return;
        }
        if (current_ < 0) return fail("\"" + word + "\" outside a section ([S n] ...)");
        Statement st;
        st.where = at_;
        if (word == "text") {
            if (!shape(toks, 3, true, "text ROW COLUMN ATTR \"text\"") || !numbers(toks, 1, 3, v))
                return;
            st.kind = Statement::Kind::text;
            st.row = v[0], st.column = v[1], st.attr = v[2];
            st.text = toks[4].text;
        } else if (word == "labels") {
            if (toks.size() != 3 || toks[1].is_string || toks[1].text.size() != 1 ||
                !toks[2].is_string)
                return fail("expected: labels A|N \"label,label,...\"");
            st.kind = Statement::Kind::labels;
            st.selector = static_cast<std::uint8_t>(toks[1].text[0]);
            st.text = toks[2].text;
        } else if (word == "op") {
            if (!shape(toks, 6, false, "op CODE ROW COLUMN ROW2 COLUMN2 WORD10") ||
                !numbers(toks, 1, 6, v))
                return;
            st.op = Operation{v[0], v[1], v[2], v[3], v[4], v[5], true};
        } else if (word == "raw") {
            st.kind = Statement::Kind::raw;
            for (std::size_t k = 1; k < toks.size(); ++k) {
                const std::string& h = toks[k].text;
                if (toks[k].is_string || h.size() != 2 || hex_digit(h[0]) < 0 ||
                    hex_digit(h[1]) < 0)
                    return fail("raw takes bytes as two hex digits each");
                st.raw.push_back(static_cast<std::uint8_t>(hex_digit(h[0]) * 16 + hex_digit(h[1])));
            }
            if (st.raw.empty()) return fail("raw needs at least the kind byte");
        } else if (word == "break") {
            if (toks.size() != 1) return fail("break takes nothing");
            st.kind = Statement::Kind::brk;
        } else {
            const OpSyntax* syn = find_op(word);
            if (!syn) return fail("unknown statement \"" + word + "\"");
            std::string form = word;
            std::string_view f = syn->fields;
            for (char c : f)
                form += c == 'r'   ? " ROW"
                        : c == 'c' ? " COLUMN"
                        : c == 'R' ? " ROW2"
                        : c == 'C' ? " COLUMN2"
                        : c == 'a' ? " ATTR"
                                   : " COUNT";
            if (!shape(toks, f.size(), false, form.c_str()) || !numbers(toks, 1, f.size(), v))
                return;
            st.op.code = syn->code;
            for (std::size_t k = 0; k < f.size(); ++k) {
                switch (f[k]) {
                case 'r': st.op.row = v[k]; break;
                case 'c': st.op.column = v[k]; break;
                case 'R': st.op.row2 = v[k]; break;
                case 'C': st.op.column2 = v[k]; break;
                default: st.op.last = v[k]; break;
                }
            }
        }
        into_.scripts[current_].body.push_back(std::move(st));
    }

    std::string file_;
    Source& into_;
    Diagnostics& diag_;
    Where at_;
    int current_ = -1;
};

} // namespace

const OpSyntax* find_op(int code) {
    for (const auto& s : op_syntax)
        if (s.code == code) return &s;
    return nullptr;
}

const OpSyntax* find_op(std::string_view keyword) {
    for (const auto& s : op_syntax)
        if (keyword == s.keyword) return &s;
    return nullptr;
}

void parse_source(std::string_view text, const std::string& file, Source& into, Diagnostics& diag) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Parser p(file, into, diag);
    int number = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        p.line(++number, line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

std::string quote(std::string_view cp437) {
    std::string out = "\"";
    for (char ch : cp437) {
        auto b = static_cast<std::uint8_t>(ch);
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (b == 0x00 || b == 0xFF) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
        } else {
            plat::cp437::append_utf8(out, plat::cp437::to_unicode(b));
        }
    }
    out.push_back('"');
    return out;
}

} // namespace korvdata
