// FMX000: field tables, field input, the Y/N questions, messages and help on row 22,
// and the frame's writers. Everything draws in the colours of the frame's cache.
#include "basex/DSX000.h"
#include "basex/DSX004.h"
#include "basex/DSX006.h"
#include "basex/DSX999.h"
#include "basex/EDX000.h"
#include "basex/FMX000.h"
#include "basex/KBX000.h"
#include "basex/KBX001.h"
#include "basex/MSX000.h"

#include <charconv>
#include <string>

namespace {

constexpr std::int16_t kPromptRow = 22;
constexpr std::int16_t kNameWidth = 30;
constexpr std::int16_t kMsgAskName = 20, kMsgBadName = 30, kMsgNotNumber = 31, kMsgOutOfRange = 32,
                       kMsgRequired = 33;

// The two-digit number of entry i (from 1) of a field list; 0 when the list does not
// hold both of its characters.
std::int16_t list_number(std::string_view list, int i) {
    const auto at = static_cast<std::size_t>(3 * i - 3);
    if (at + 2 > list.size()) return 0;
    return static_cast<std::int16_t>((static_cast<unsigned char>(list[at]) - 48) * 10 +
                                     (static_cast<unsigned char>(list[at + 1]) - 48));
}

void flush_keys() {
    std::uint8_t ch = 0, scan = 0;
    while (KBX_KEYWAITING())
        KBX_READKEY(ch, scan);
}

const KEYSET kYesNo{'N', 'Y', 'n', 'y'};
const KEYSET kEnterEsc{KBX_ENTER, KBX_ESC};

// The Y/N answer at (22, column): rounds until "Y" or "N"; Esc gives "N".
bool answer_yes_no(std::int16_t column) {
    flush_keys();
    char answer = ' ';
    do {
        answer = ' ';
        bool empty = false;
        const KEYCODE key = FMX_INPUTCHAR(kPromptRow, column, kEnterEsc, kYesNo, answer, empty);
        if (answer == ' ') DSX_BEEP();
        if (key == KBX_ESC) answer = 'N';
    } while (answer != 'Y' && answer != 'N');
    FMX_CLEARLINE(kPromptRow);
    return answer == 'Y';
}

bool is_name_gap(char c) {
    return c == ' ' || c == '_';
}

// Runs of blanks and underscores inside become one "_"; none at the ends.
std::string rebuild_name(std::string_view t) {
    std::string out;
    bool gap = false;
    for (char c : t) {
        if (is_name_gap(c)) {
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back('_');
        gap = false;
        out.push_back(c);
    }
    return out;
}

bool name_refused(std::string_view t) {
    for (char c : t)
        if (c >= 'A' && c <= 'Z') return false;
    return t.find('_') != std::string_view::npos || t.size() > 5;
}

const KEYSET kNameChars = [] {
    KEYSET s = KEYSET::range('0', '9') + KEYSET::range('A', 'Z') + KEYSET::range('a', 'z');
    s.insert(' ');
    s.insert('_');
    return s;
}();

// The whole text as a real of "." and digits.
bool read_real(std::string_view t, float& v) {
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    return ec == std::errc() && p == t.data() + t.size();
}

} // namespace

// ---- Field tables -----------------------------------------------------------------

void FMX_FIELDTABLE(std::string_view rows, std::string_view columns, std::string_view lengths,
                    std::string_view flags, FIELDTABLE& table, std::int16_t count) {
    const int n = count < 1 ? 1 : (count > FMX_MAXFIELDS ? FMX_MAXFIELDS : count);
    for (int i = 1; i <= n; ++i) {
        FIELDENTRY& e = table[static_cast<std::size_t>(i - 1)];
        e.row = list_number(rows, i);
        e.column = list_number(columns, i);
        e.length = list_number(lengths, i);
        e.required = list_number(flags, i);
    }
}

void FMX_GETFIELD(const FIELDTABLE& table, std::int16_t i, std::int16_t& row, std::int16_t& column,
                  std::int16_t& length, bool& required) {
    const FIELDENTRY e =
        i >= 1 && i <= FMX_MAXFIELDS ? table[static_cast<std::size_t>(i - 1)] : FIELDENTRY{};
    row = e.row;
    column = e.column;
    length = e.length;
    required = e.required > 0;
}

std::int16_t FMX_CHECKREQUIRED(const FIELDTABLE& table, const FIELDFLAGS& filled,
                               std::int16_t count) {
    const int n = count > FMX_MAXFIELDS ? FMX_MAXFIELDS : count;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (table[k].required > 0 && !filled[k]) {
            FMX_ERROR(kMsgRequired);
            return static_cast<std::int16_t>(i);
        }
    }
    return 99;
}

// ---- Field input ------------------------------------------------------------------

KEYCODE FMX_INPUT(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                  KEYSET valid, std::int16_t& position, std::string& text, bool& empty) {
    KEYCODE key = 0;
    EDX_EDITLINE(row, column, width, text, position, key, valid, ends, FMX_COLOURS.input);
    empty = text.empty();
    return key;
}

KEYCODE FMX_INPUTTEXT(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::string& text, bool& empty) {
    return FMX_INPUT(row, column, ends, width, KEYSET::range(32, 126), position, text, empty);
}

KEYCODE FMX_INPUTDIGITS(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                        std::int16_t& position, std::string& text, bool& empty) {
    return FMX_INPUT(row, column, ends, width, KEYSET::range('0', '9'), position, text, empty);
}

KEYCODE FMX_INPUTNAME(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t& position,
                      std::string& text, bool& empty) {
    if (position > static_cast<std::int16_t>(text.size())) position = 0;
    KEYCODE key = 0;
    for (;;) {
        KBX_UPPERON();
        key = FMX_INPUT(row, column, ends, kNameWidth, kNameChars, position, text, empty);
        KBX_UPPEROFF();
        if (key == KBX_ESC) return key;
        text = rebuild_name(text);
        if (key == KBX_UP || !name_refused(text)) break;
        FMX_ERROR(kMsgBadName);
    }
    std::string shown = text;
    if (shown.size() < static_cast<std::size_t>(kNameWidth))
        shown.resize(static_cast<std::size_t>(kNameWidth), ' ');
    DSX_WRITE(row, column, FMX_COLOURS.input, shown.substr(0, kNameWidth));
    empty = text.empty();
    return key;
}

KEYCODE FMX_INPUTREAL(std::int16_t row, std::int16_t column, KEYSET ends, std::int16_t width,
                      std::int16_t& position, std::string& text, float minimum, float maximum,
                      float& value, bool& empty) {
    KEYSET chars = KEYSET::range('0', '9');
    chars.insert('.');
    for (;;) {
        const KEYCODE key = FMX_INPUT(row, column, ends, width, chars, position, text, empty);
        if (key == KBX_ESC || empty) return key;
        float v = 0;
        if (!read_real(text, v)) {
            FMX_ERROR(kMsgNotNumber);
        } else if (v < minimum || v > maximum) {
            FMX_ERROR(kMsgOutOfRange);
        } else {
            value = v;
            return key;
        }
    }
}

KEYCODE FMX_INPUTCHAR(std::int16_t row, std::int16_t column, KEYSET ends, KEYSET valid,
                      char& character, bool& empty) {
    KBX_UPPERON();
    const bool insert = KBX_STATE.insert;
    KBX_SETINSERT(false);
    KEYCODE key = 0;
    do {
        DSX_WRITE(row, column, FMX_COLOURS.input, std::string(1, character));
        DSX_GOTO(row, column);
        key = KBX_GETKEY(valid + ends);
        if (valid.contains(key)) character = static_cast<char>(key);
    } while (!ends.contains(key));
    empty = character == ' ';
    KBX_SETINSERT(insert);
    KBX_UPPEROFF();
    return key;
}

KEYCODE FMX_ASKNAME(std::string& name) {
    FMX_MESSAGE(kMsgAskName);
    name.clear();
    std::int16_t position = 0;
    bool empty = true;
    const KEYCODE key = FMX_INPUTNAME(20, 18, kEnterEsc, position, name, empty);
    FMX_CLEARLINE(20);
    return key;
}

// ---- Questions on row 22 ----------------------------------------------------------

bool FMX_ASKYESNO(std::string_view prompt) {
    FMX_CLEARLINE(kPromptRow);
    DSX_WRITE(kPromptRow, 0, FMX_COLOURS.prompt, prompt);
    return answer_yes_no(static_cast<std::int16_t>(prompt.size() + 1));
}

bool FMX_CONFIRMDELETE(std::string_view name) {
    constexpr std::string_view kAsk = ", are you sure? (Y/N) ";
    const auto l = static_cast<std::int16_t>(name.size());
    FMX_CLEARLINE(kPromptRow);
    DSX_WRITE(kPromptRow, 0, FMX_COLOURS.prompt, "Delete ");
    DSX_WRITE(kPromptRow, 7, FMX_COLOURS.highlight, name);
    DSX_WRITE(kPromptRow, static_cast<std::int16_t>(l + 7), FMX_COLOURS.prompt, kAsk);
    return answer_yes_no(static_cast<std::int16_t>(l + 7 + kAsk.size()));
}

// ---- Messages and help ------------------------------------------------------------

void FMX_MESSAGE(std::int16_t n) {
    MSX_SHOW(n);
}

void FMX_ERROR(std::int16_t n) {
    flush_keys();
    MSX_SHOW(n);
    DSX_BEEP();
    std::uint8_t ch = 0, scan = 0;
    KBX_READKEY(ch, scan);
    FMX_CLEARLINE(kPromptRow);
}

void FMX_TELL(std::string_view text) {
    flush_keys();
    DSX_WRITE(kPromptRow, 0, COLOURTABLE[0], text);
    DSX_BEEP();
    std::uint8_t ch = 0, scan = 0;
    KBX_READKEY(ch, scan);
    FMX_CLEARLINE(kPromptRow);
}

void FMX_HELP(std::int16_t n) {
    DSX_SAVESCREEN();
    MSX_SHOW(static_cast<std::int16_t>(n + 1));
    KBX_GETKEY(KEYSET{KBX_ESC});
    DSX_RESTORESCREEN();
}

// ---- Writers ----------------------------------------------------------------------

void FMX_WRITE(std::int16_t row, std::int16_t column, std::uint8_t attribute,
               std::string_view text) {
    DSX_WRITE(row, column, attribute, text);
}

void FMX_CLEARFIELD(std::int16_t row, std::int16_t column, std::int16_t width) {
    if (width > 0) DSX_WRITE(row, column, FMX_COLOURS.input, std::string(width, ' '));
}

void FMX_ERASEFIELD(std::int16_t row, std::int16_t column, std::int16_t width) {
    if (width > 0) DSX_WRITE(row, column, FMX_COLOURS.normal, std::string(width, ' '));
}

void FMX_CLEARLINE(std::int16_t row) {
    DSX_CLEARLINE(row, FMX_COLOURS.normal);
}

void FMX_CLS() {
    DSX_CLS(FMX_COLOURS.normal);
}

void FMX_CLEARAREA(std::int16_t bottom, std::int16_t left, std::int16_t top, std::int16_t right) {
    DSX_CLEARAREA(top, left, bottom, right, FMX_COLOURS.normal);
}

void FMX_SETUPPERCASE(bool on) {
    if (on)
        KBX_UPPERON();
    else
        KBX_UPPEROFF();
}

void FMX_BEEP() {
    DSX_BEEP();
}
