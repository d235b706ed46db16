// korvdata: the source reader. Line by line: section headers, statements, texts in
// double quotes (UTF-8, converted to CP437). The format is described in korvdata.cpp.
#include "tools/korvdata_parse.h"

#include "platform/cp437/quoted.h"
#include "platform/files/korvdata_layout.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace korvdata {

namespace {

using plat::cp437::hex_digit;
using plat::cp437::Token;
using plat::cp437::tokenize;

// The whole of s must be a decimal number that fits an int. "12x", "+5", an empty string and an
// overflowing value all give nullopt; "-3" is accepted, so callers that need a range check it
// themselves.
std::optional<int> to_int(std::string_view s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// The fields string gives both how many numbers a statement takes and where each goes, so a new
// operation needs only a row here unless it brings a new field letter. Both find_op functions hand
// out pointers into this table, which stay valid for the whole run.
constexpr OpSyntax op_syntax[] = {
    {"clear", 0, "rcRCa"}, {"clearline", 1, "ra"}, {"cleareol", 2, "rca"}, {"cleareop", 3, "rca"},
    {"cls", 4, "a"},       {"beep", 5, ""},        {"show", 6, ""},        {"hide", 7, ""},
    {"goto", 8, "rc"},     {"save", 9, ""},        {"restore", 10, ""},    {"clearmsg", 11, "a"},
    {"answer", 12, "n"},
};

// Reads one file, one line at a time. Between lines it keeps only the open section, current_; at_
// is set anew for each line. Results go straight into the caller's Source, which has to outlive
// the parser.
class Parser {
  public:
    Parser(const std::string& file, Source& into, Diagnostics& diag)
        : file_(file), into_(into), diag_(diag) {}

    void line(int number, std::string_view text) {
        // Set before anything can fail, since fail() takes the place of an error from here.
        at_ = Where{file_, number};
        std::size_t s = text.find_first_not_of(" \t\r");
        if (s == std::string_view::npos) return;
        // Headers are told apart by their first character before the line is split into tokens,
        // because header() needs the raw text to find the ']'.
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

    // Opens a new script in into_ and makes it the current one. Every failure returns before the
    // push, so a refused header adds no script.
    void header(std::string_view text) {
        // Closes the previous section first. After a bad header the statements below it are then
        // reported as outside a section and do not end up in the script before it.
        current_ = -1;
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) return fail("a section header must end with ']'");
        std::vector<Token> rest;
        std::string problem;
        if (!tokenize(text.substr(close + 1), rest, problem) || !rest.empty())
            return fail("nothing but a comment may follow a section header");
        std::vector<Token> words;
        // From "[P 12 alt]" this takes "P 12 alt", which gives the words P, 12 and alt.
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
        // A third word is allowed only as "alt" on a P section; [S 3 alt] gets the usage message.
        if (words.size() == 3) {
            if (s.type != 'P' || words[2].text != "alt") return usage();
            s.alt = true;
        }
        if (*n < 1 || *n > limit)
            return fail("[" + kind + "] numbers run from 1 to " + std::to_string(limit));
        into_.scripts.push_back(std::move(s));
        // An index, not a pointer, because a later push_back may move the scripts. The Source may
        // already hold scripts from other files: if there were three, the new one is number 3
        // counted from 0.
        current_ = static_cast<int>(into_.scripts.size()) - 1;
    }

    // Reads count number tokens starting at from. The caller must have made sure that they exist,
    // which is why shape() stands before it in each condition. A quoted "12" is refused although
    // its text is a number. It stops at the first bad token, so a line gets one error.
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

    // Counts the statement word, the numbers and, if asked for, a closing string: text takes 1 + 3
    // + 1 = 5 tokens. It looks only at the count and at whether the last token is a string;
    // numbers() judges the rest.
    bool shape(const std::vector<Token>& toks, std::size_t nums, bool with_text, const char* form) {
        std::size_t want = 1 + nums + (with_text ? 1 : 0);
        bool ok = toks.size() == want;
        if (ok && with_text) ok = toks.back().is_string;
        if (!ok) fail(std::string("expected: ") + form);
        return ok;
    }

    // Builds the statement in a local and appends it in the last line, so every early return
    // leaves the script as it was. Parsing then goes on with the next line and the same section
    // open.
    void statement(const std::vector<Token>& toks) {
        const std::string& word = toks[0].text;
        std::vector<int> v;
        if (word == "error") {
            if (!shape(toks, 1, true, "error NUMBER \"text\"") || !numbers(toks, 1, 1, v)) return;
            // An error or topic line belongs to no script and ends the open section; a statement
            // after it needs a new header. A malformed one returns earlier and leaves the section
            // open.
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
        // From here on every statement belongs to a script, and the append at the end indexes
        // scripts with current_, so it must not be -1.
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
            // The kind stays op, its default. The true marks the operation as generic, which keeps
            // it apart from a named one with the same code.
            st.op = Operation{v[0], v[1], v[2], v[3], v[4], v[5], true};
        } else if (word == "raw") {
            st.kind = Statement::Kind::raw;
            for (std::size_t k = 1; k < toks.size(); ++k) {
                const std::string& h = toks[k].text;
                if (toks[k].is_string || h.size() != 2 || hex_digit(h[0]) < 0 ||
                    hex_digit(h[1]) < 0)
                    return fail("raw takes bytes as two hex digits each");
                // High digit first: "1F" gives 1 * 16 + 15 = 31.
                st.raw.push_back(static_cast<std::uint8_t>(hex_digit(h[0]) * 16 + hex_digit(h[1])));
            }
            if (st.raw.empty()) return fail("raw needs at least the kind byte");
        } else if (word == "break") {
            if (toks.size() != 1) return fail("break takes nothing");
            st.kind = Statement::Kind::brk;
        } else {
            // Any other word must be a named operation. The usage text is built from its field
            // letters, so it cannot differ from the table: clearline with "ra" gives "clearline
            // ROW ATTR".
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
            // v[k] belongs to field letter f[k]; shape() and numbers() have made both the same
            // length. "clearline 5 3" sets row to 5 and last to 3. The letters a and n share last,
            // and fields without a letter stay 0.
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
    // Index of the open script in into_.scripts, or -1 when no section is open.
    int current_ = -1;
};

} // namespace

const OpSyntax* find_op(int code) {
    for (const auto& s : op_syntax)
        if (s.code == code) return &s;
    return nullptr;
}

// Matches the keyword exactly, including case; nullptr for an unknown word, which statement()
// reports.
const OpSyntax* find_op(std::string_view keyword) {
    for (const auto& s : op_syntax)
        if (keyword == s.keyword) return &s;
    return nullptr;
}

void parse_source(std::string_view text, const std::string& file, Source& into, Diagnostics& diag) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A new parser for each file, so a section left open at the end of one file does not take in
    // the first statements of the next.
    Parser p(file, into, diag);
    int number = 0;
    // Lines count from 1, blank ones included, to match what an editor shows. A last line without
    // a newline is still parsed, and a final newline adds no extra line.
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        p.line(++number, line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

std::string quote(std::string_view cp437) {
    return plat::cp437::quote(cp437, plat::cp437::Escapes::Blanks);
}

} // namespace korvdata
