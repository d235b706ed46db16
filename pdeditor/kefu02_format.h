// kefu02_format: form-definition files line by line: the field scanner, the header,
// F, D and I lines, the valid characters of the field types and the checks of a typed
// value. No platform calls: the form engine and the data compiler's form check share it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "base/BYTESET.h"
#include "platform/rtl/pstr.h"

using KEYSET = BYTESET;

// One input field of the loaded screen.
struct FORMFIELD {
    std::int16_t row = 0, column = 0;
    std::int16_t length = 0; // widened on loading to a longer stored value
    std::uint8_t type = 0;
    bool mandatory = false;
    std::int16_t check = 0;
    KEYSET valid;              // characters the line editor accepts
    plat::rtl::PStr<200> text; // check text, or the ITEM,SET path of a type-99 field
    plat::rtl::PStr<9> key;    // system default or extension key
    plat::rtl::PStr<65> value; // the field's current value
};

namespace fdf {

inline constexpr int kMaxFields = 30;     // entries of FORMTABLE
inline constexpr int kValueCapacity = 65; // characters of a field's value
inline constexpr int kDescBottom = 20;    // bottom row of a description window
inline constexpr int kDescWidth = 65;     // its columns, left to left + 64

// Field types with a meaning of their own; any other number is free text.
namespace type {
inline constexpr std::uint8_t kIdmsName = 0, kName = 1, kInteger = 2, kNumber = 3, kYesNo = 4,
                              kLetter = 5, kWord = 6, kDescription = 7, kDate = 8, kInteger9 = 9,
                              kText = 10, kIdmsName11 = 11, kRangeOrWord = 26, kNameItem = 99;
}

// Error codes of the type checks.
namespace code {
inline constexpr std::int16_t kName = 30, kMandatory = 33, kNameInUse = 36, kNumber = 70,
                              kValue = 341, kIdmsName = 393;
}

// The kind of a body line, by its first character.
enum class Line { Display, Text, Input, End, Comment };
Line line_kind(std::string_view line);

// "R" or "r" at position 1, a line long enough to hold position 7 (a shorter one is a
// comment).
bool is_header(std::string_view line);
// The header of screen (1-9) and kind ("E" or "H"): screen character at 5, kind at 7.
bool header_matches(std::string_view line, std::int16_t screen, char kind);

// Walks a file's lines (next gives one, false at the end of the file): find() passes
// lines up to the first header of the screen and kind; body() then gives the block's
// lines up to, not including, its end line.
class BlockReader {
  public:
    using NextLine = std::function<bool(std::string&)>;
    explicit BlockReader(NextLine next) : next_(std::move(next)) {}
    bool find(std::int16_t screen, char kind);
    bool body(std::string& line);

  private:
    NextLine next_;
    bool open_ = false;
};

// Reads the fields of a D, F or I line from position 4 on. Every read skips a
// separator first; short() tells that a field was wanted past the end of the line.
class Scanner {
  public:
    explicit Scanner(std::string_view line) : line_(line), at_(3) {}
    std::int16_t integer();
    char letter();
    // A delimited text, at most max characters kept; upper-cased when asked.
    std::string text(std::size_t max, bool upper);
    // Passes the letters A-Z, a-z that follow (the rest of an attribute word).
    void skip_letters();
    // Anything but separators left on the line.
    bool more();
    bool short_line() const { return short_; }
    // 1-based position of the next character.
    std::size_t position() const { return at_ + 1; }

  private:
    void separator();
    std::string_view line_;
    std::size_t at_;
    bool short_ = false;
};

// F line: row, column, attribute word, text.
struct TextLine {
    std::int16_t row = 0, column = 0;
    char attribute = 0;
    std::string text;
};
// D line: row, column, display type, source, path (ITEM,SET) or key for source C.
struct DisplayLine {
    std::int16_t row = 0, column = 0;
    char display = 0, source = 0;
    std::string path;
};

// Each returns false for a line that ends before its fields (treated as a comment).
bool parse_text(std::string_view line, TextLine& out);
bool parse_display(std::string_view line, DisplayLine& out);
// An I line into f with an empty value: placement, type and valid characters, then
// by type the path (99), nothing (7), or key, mandatory letter, check number,
// character-set text and check text.
bool parse_input(std::string_view line, FORMFIELD& f);

// Colour slot of an F line's attribute letter: "H" 5, "K" 3, any other 10.
int text_slot(char attribute);
// Colour slot of D values and type-99 values in insert mode.
inline constexpr int kValueSlot = 5;

// The valid characters of a field type.
KEYSET type_chars(std::uint8_t type);
// A character-set text: "1c" adds c, "xlh" adds lo..hi. Starts from the
// blank alone for an optional field, from nothing for a mandatory one.
KEYSET charset(std::string_view set_text, bool mandatory);

// Optional blanks, an optional "-", digits, optional blanks.
bool integer_text(std::string_view s);
// The value lies in one of the ranges of a check text such as /3/8180/.
bool in_ranges(std::string_view value, std::string_view check);
// The value equals one of the words of a check text such as /CHAIN/INDEX/.
bool in_words(std::string_view value, std::string_view check);
// Month, separator, day, separator, year; the year within the check text's ranges, or
// 1-99 or 1980-1999 without one.
bool date_ok(std::string_view value, std::string_view check);
// Trims, turns blanks into sep, and tests the name; the rewritten name stays in value.
bool name_ok(std::string& value, char sep, const KEYSET& valid, const KEYSET& nolead);

// The field's own check: 33 for an empty mandatory value, then the type check of a
// non-empty value (may rewrite it); 0 when it passes. A type-99 field gets the name
// rule only: the change check needs the dictionary.
std::int16_t check_field(FORMFIELD& f, const KEYSET& nolead);

// Blanks, TABs, CRs and LFs.
bool is_separator(char c);

} // namespace fdf
