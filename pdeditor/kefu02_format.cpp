// kefu02_format: the syntax of form-definition files and the type checks of the
// values typed into their input fields.
#include "pdeditor/kefu02_format.h"

#include <algorithm>
#include <cstdint>

namespace fdf {

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an optional "-" and digits from s at i into v (kept within 32 bits); no digit
// gives 0.
long read_long(std::string_view s, std::size_t& i) {
    // A lone "-" is consumed and gives 0. A number that is too large ends at 2147483647, or the
    // negative of it, never at a wrapped value.
    bool neg = i < s.size() && s[i] == '-';
    if (neg) ++i;
    long v = 0;
    while (i < s.size() && is_digit(s[i])) {
        // Past this bound further digits no longer count but are still stepped over, so i ends
        // behind the whole number.
        if (v < 100000000000L) v = v * 10 + (s[i] - '0');
        ++i;
    }
    v = std::min(v, 2147483647L);
    return neg ? -v : v;
}

// The delimited item that starts at i of a check text; i moves to its closing
// delimiter. False when i is not before the text's last character.
bool next_item(std::string_view t, std::size_t& i, std::string_view& item) {
    // The closing delimiter of one item opens the next. In "/1/9/" the first call gives "1" and
    // leaves i at 2, the second gives "9" and leaves i at 4, and the third returns false.
    if (t.empty() || i + 1 >= t.size()) return false;
    char delim = t[i];
    std::size_t from = i + 1, end = t.find(delim, from);
    if (end == std::string_view::npos || end == t.size() - 1) {
        // Not closed before the last character: the last character never belongs to it.
        item = t.substr(from, t.size() - 1 - from);
        i = t.size() - 1;
        return true;
    }
    item = t.substr(from, end - from);
    i = end;
    return true;
}

// A text without digits gives 0, so callers that must tell the two apart ask integer_text first.
long integer_value(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return read_long(s, i);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_separator(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_separator(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Looks at the first character alone, in either case. A header line counts as a comment here, so a
// block runs on until an E line or the end of the file.
Line line_kind(std::string_view line) {
    if (line.empty()) return Line::Comment;
    switch (upper(line[0])) {
    case 'D': return Line::Display;
    case 'F': return Line::Text;
    case 'I': return Line::Input;
    case 'E': return Line::End;
    default: return Line::Comment;
    }
}

// The length of 7 is what allows header_matches to read the characters at 4 and 6.
bool is_header(std::string_view line) {
    return line.size() >= 7 && upper(line[0]) == 'R';
}

// "REC 3 E" matches screen 3 and kind "E": the character at 4 is compared with 48 + 3, the code of
// "3", and the one at 6 with the kind, where case matters.
bool header_matches(std::string_view line, std::int16_t screen, char kind) {
    return is_header(line) && static_cast<unsigned char>(line[4]) == ((48 + screen) & 0xFF) &&
           line[6] == kind;
}

// ---- Blocks -------------------------------------------------------------------

bool BlockReader::find(std::int16_t screen, char kind) {
    // Searches on from the present reading position, so the caller decides where the search
    // starts; on success the next line read is the first of the body.
    std::string line;
    open_ = false;
    while (next_(line))
        if (header_matches(line, screen, kind)) return open_ = true;
    return false;
}

bool BlockReader::body(std::string& line) {
    if (!open_) return false;
    // The E line is consumed and closes the block, so later calls return false without reading
    // further.
    if (next_(line) && line_kind(line) != Line::End) return true;
    open_ = false;
    return false;
}

// ---- Scanner ------------------------------------------------------------------

void Scanner::separator() {
    // Skips blanks, at most one comma, and blanks again. An item left out is therefore still
    // noticed: "5,,7" reads as 5, 0 and 7.
    auto blanks = [&] {
        while (at_ < line_.size() && is_separator(line_[at_]))
            ++at_;
    };
    blanks();
    if (at_ < line_.size() && line_[at_] == ',') ++at_;
    blanks();
}

std::int16_t Scanner::integer() {
    separator();
    // Running out of line is only noted; the parsers read on harmlessly and ask short_line once at
    // the end.
    if (at_ >= line_.size()) short_ = true;
    bool neg = at_ < line_.size() && line_[at_] == '-';
    if (neg) ++at_;
    // Unsigned, so large numbers wrap in a defined way: 65535 comes out as -1 and 70000 as 4464.
    std::uint16_t v = 0; // 16-bit arithmetic, as the file's integers are
    while (at_ < line_.size() && is_digit(line_[at_])) {
        v = static_cast<std::uint16_t>(v * 10 + (line_[at_] - '0'));
        ++at_;
    }
    if (neg) v = static_cast<std::uint16_t>(-v);
    return static_cast<std::int16_t>(v);
}

char Scanner::letter() {
    separator();
    if (at_ >= line_.size()) {
        short_ = true;
        return 0;
    }
    return line_[at_++];
}

std::string Scanner::text(std::size_t max, bool up) {
    separator();
    std::string out;
    if (at_ >= line_.size()) {
        short_ = true;
        return out;
    }
    // Whatever character stands here is the delimiter, and the same one closes the text, so a text
    // can hold any character but its own delimiter.
    char delim = line_[at_++];
    // The line's last character is never looked at: an unclosed text ends before it.
    while (at_ + 1 < line_.size() && line_[at_] != delim) {
        // Characters beyond max are dropped but still stepped over, so the next item starts in the
        // right place.
        if (out.size() < max) out.push_back(up ? upper(line_[at_]) : line_[at_]);
        ++at_;
    }
    // Steps over the closing delimiter, or over the last character of an unclosed text, without
    // going past the end of the line.
    at_ = std::min(at_ + 1, line_.size());
    return out;
}

void Scanner::skip_letters() {
    while (at_ < line_.size() &&
           ((line_[at_] >= 'A' && line_[at_] <= 'Z') || (line_[at_] >= 'a' && line_[at_] <= 'z')))
        ++at_;
}

bool Scanner::more() {
    separator();
    return at_ < line_.size();
}

// ---- Lines --------------------------------------------------------------------

bool parse_text(std::string_view line, TextLine& out) {
    Scanner s(line);
    out.row = s.integer();
    out.column = s.integer();
    out.attribute = s.letter();
    // Lets the attribute be written as a word: of "HIGH" the H is used and the rest is skipped.
    s.skip_letters();
    out.text = s.text(255, false);
    return !s.short_line();
}

bool parse_display(std::string_view line, DisplayLine& out) {
    Scanner s(line);
    out.row = s.integer();
    out.column = s.integer();
    out.display = upper(s.letter());
    out.source = upper(s.letter());
    // For source C the path is a sort key of up to 9 characters; for the others it is an ITEM,SET
    // path.
    out.path = s.text(out.source == 'C' ? 9 : 60, true);
    return !s.short_line();
}

bool parse_input(std::string_view line, FORMFIELD& f) {
    Scanner s(line);
    f.row = s.integer();
    f.column = s.integer();
    f.length = s.integer();
    f.type = static_cast<std::uint8_t>(s.integer());
    // The default set for the type; a negative check number below replaces it.
    f.valid = type_chars(f.type);
    f.value.clear();
    f.text.clear();
    f.key.clear();
    if (f.type == type::kDescription) {
        f.mandatory = false;
        f.check = 0;
    } else if (f.type == type::kNameItem) {
        // A name item has no key: its text is the ITEM,SET path through which the value is read
        // and stored, and it is mandatory whatever the line says.
        f.text.assign(s.text(200, true));
        f.mandatory = true;
        f.check = 0;
    } else {
        f.key.assign(s.text(9, true));
        f.mandatory = s.letter() != '0';
        f.check = s.integer();
        // A negative number says that the next text spells out the allowed characters, not the
        // values to check against.
        if (f.check < 0) f.valid = charset(s.text(200, true), f.mandatory);
        if (!s.short_line() && s.more()) {
            f.text.assign(s.text(200, true));
            // With a check text after the character set, the number becomes 1 so that the tests
            // for a value above 0 run. Without one it stays negative, and only the tests for "not
            // 0" apply.
            if (f.check < 0) f.check = 1;
        }
    }
    return !s.short_line();
}

int text_slot(char attribute) {
    return attribute == 'H' ? 5 : attribute == 'K' ? 3 : 10;
}

// ---- Character sets -----------------------------------------------------------

KEYSET type_chars(std::uint8_t t) {
    // The letters in these sets are upper case only. A description gets an empty set, and types
    // without a case of their own accept the printable characters 32 to 126.
    KEYSET s;
    auto add = [&](std::string_view cs) {
        for (char c : cs)
            s.insert(static_cast<unsigned char>(c));
    };
    switch (t) {
    case type::kIdmsName:
    case type::kIdmsName11:
    case type::kNameItem:
        add(" #$-@");
        s += KEYSET::range('0', '9') + KEYSET::range('A', 'Z');
        break;
    case type::kName:
        add(" _");
        s += KEYSET::range('0', '9') + KEYSET::range('A', 'Z');
        break;
    case type::kInteger:
    case type::kInteger9:
        add("-");
        s += KEYSET::range('0', '9');
        break;
    case type::kNumber:
        add("-.");
        s += KEYSET::range('0', '9');
        break;
    case type::kYesNo: add("NY"); break;
    case type::kDescription: break;
    case type::kDate:
        add(" -/");
        s += KEYSET::range('0', '9');
        break;
    default: s = KEYSET::range(32, 126); break;
    }
    return s;
}

// The text is a list of marks: "1" is followed by one character, any other mark by the two ends of
// a range. "1-2AZ" thus gives the hyphen and A to Z. A range cut off at the end adds nothing, and
// an optional field also accepts the blank.
KEYSET charset(std::string_view set_text, bool mandatory) {
    KEYSET s;
    if (!mandatory) s.insert(' ');
    std::size_t i = 0;
    while (i + 1 < set_text.size()) {
        char c = set_text[i++];
        if (c == '1') {
            s.insert(static_cast<unsigned char>(set_text[i++]));
        } else {
            if (i + 1 < set_text.size())
                s += KEYSET::range(static_cast<unsigned char>(set_text[i]),
                                   static_cast<unsigned char>(set_text[i + 1]));
            i += 2;
        }
    }
    return s;
}

// ---- Checks -------------------------------------------------------------------

bool integer_text(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && s[i] == '-') ++i;
    std::size_t digits = i;
    while (i < s.size() && is_digit(s[i]))
        ++i;
    // At least one digit is required, so "", "-" and "- 5" are refused, while " -5 " passes.
    if (i == digits) return false;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i == s.size();
}

// The check text holds pairs of low and high, both inclusive: with "/1/5/10/20/" the value 12
// fails the first pair and passes the second.
bool in_ranges(std::string_view value, std::string_view check) {
    long v = integer_value(value);
    std::size_t i = 0;
    std::string_view item;
    while (next_item(check, i, item)) {
        // Items that are not numbers are skipped one at a time, so words may stand before a pair:
        // "/ALL/1/9/" still yields the range 1 to 9.
        if (!integer_text(item)) continue;
        long low = integer_value(item);
        std::string_view high;
        if (!next_item(check, i, high)) return false;
        if (integer_text(high) && low <= v && v <= integer_value(high)) return true;
    }
    return false;
}

// Compares whole items exactly, case included.
bool in_words(std::string_view value, std::string_view check) {
    std::size_t i = 0;
    std::string_view item;
    while (next_item(check, i, item))
        if (item == value) return true;
    return false;
}

bool date_ok(std::string_view v, std::string_view check) {
    std::size_t i = 0;
    while (i < v.size() && v[i] == ' ')
        ++i;
    // The order is month, day, year. A leading minus is read as a sign, so a negative part fails
    // the range test.
    long month = read_long(v, i);
    if (month < 1 || month > 12) return false;
    if (i >= v.size()) return false;
    // Any character may separate month and day, but the same one must follow the day: "12/31/85"
    // passes and "12/31-85" does not.
    char sep = v[i++];
    long day = read_long(v, i);
    if (day < 1 || day > 31) return false;
    if (i >= v.size() || v[i] != sep) return false;
    ++i;
    if (check.empty()) {
        // Without a check text the year is 1 to 99 or 1980 to 1999, and nothing may follow it.
        long year = read_long(v, i);
        if (i != v.size()) return false;
        return (year >= 1 && year <= 99) || (year >= 1980 && year <= 1999);
    }
    std::string_view part = v.substr(i);
    if (part.size() > 10) return true;
    return integer_text(part) && in_ranges(part, check);
}

bool name_ok(std::string& value, char sep, const KEYSET& valid, const KEYSET& nolead) {
    std::string n(trimmed(value));
    std::replace(n.begin(), n.end(), ' ', sep);
    // Written back before the tests, so the caller sees the tidied name even when it is refused: "
    // CUST NO " becomes "CUST-NO" with a hyphen as separator.
    value = n;
    if (n.empty()) return true;
    for (std::size_t k = 0; k < n.size(); ++k) {
        if (!valid.contains(static_cast<unsigned char>(n[k]))) return false;
        // Two blanks inside a name turn into two separators and are refused here.
        if (k > 0 && n[k] == sep && n[k - 1] == sep) return false;
    }
    bool numeric =
        std::all_of(n.begin(), n.end(), [](char c) { return is_digit(c) || c == '-' || c == '_'; });
    // A name without letters or other signs passes only as a plain number of up to 5 digits:
    // "12345" is accepted, "123456" and "12-34" are not.
    if (numeric) return n.size() <= 5 && n.find(sep) == std::string::npos;
    return !nolead.contains(static_cast<unsigned char>(n.front())) && n.back() != sep;
}

std::int16_t check_field(FORMFIELD& f, const KEYSET& nolead) {
    // An empty value is settled here, so the cases below may rely on a first character being
    // there.
    if (f.value.empty()) return f.mandatory ? code::kMandatory : 0;
    std::string v = f.value.str();
    std::int16_t failed = 0;
    switch (f.type) {
    case type::kIdmsName:
    case type::kIdmsName11:
        if (f.check != 0 && !name_ok(v, '-', f.valid, nolead)) failed = code::kIdmsName;
        break;
    case type::kNameItem:
        if (!name_ok(v, '-', f.valid, nolead)) failed = code::kIdmsName;
        break;
    case type::kName:
        // This type has its own separator and forbids only the underscore in front; the program's
        // set of leading characters is not used.
        if (f.check != 0 && !name_ok(v, '_', f.valid, KEYSET{'_'})) failed = code::kName;
        break;
    case type::kInteger:
    case type::kInteger9:
        // The value must be an integer whatever the check number says; the ranges are consulted
        // only for a number above 0.
        if (!integer_text(v) || (f.check > 0 && !in_ranges(v, f.text.view())))
            failed = code::kValue;
        break;
    case type::kLetter:
        if (f.check > 0 && f.text.view().find(v[0]) == std::string_view::npos)
            failed = code::kValue;
        break;
    case type::kWord:
        if (f.check > 0 && !in_words(v, f.text.view())) failed = code::kValue;
        break;
    case type::kDate:
        if (f.check != 0 && !date_ok(v, f.text.view())) failed = code::kValue;
        break;
    case type::kText:
        if (f.check > 0) v = std::string(trimmed(v));
        break;
    case type::kRangeOrWord:
        // The form of the value picks the test: a number must lie in a range of the text, anything
        // else must be one of its words.
        if (f.check > 0 &&
            !(integer_text(v) ? in_ranges(v, f.text.view()) : in_words(v, f.text.view())))
            failed = code::kValue;
        break;
    default: break;
    }
    // Stored even after a failure, so a rewritten name is what the user goes on editing.
    f.value.assign(v);
    return failed;
}

} // namespace fdf
