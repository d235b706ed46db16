// EDX000: the one-line field editor and the two numeric editors on it. The field is
// edited as a buffer of width cells; the text is taken from it when the field is left.
#include "basex/EDX000.h"

#include "basex/DSX000.h"
#include "basex/KBX001.h"
#include "basex/STX000.h"

#include <charconv>
#include <string_view>

const KEYSET EDX_EDITKEYS{KBX_BACKSPACE, KBX_ENTER, KBX_CTRLBACKSPACE, KBX_LEFT,     KBX_RIGHT,
                          KBX_INS,       KBX_DEL,   KBX_CTRLLEFT,      KBX_CTRLRIGHT};

namespace {

constexpr int kMaxWidth = 80;

class Field {
  public:
    Field(std::int16_t row, std::int16_t column, int width, std::uint8_t attribute)
        : row_(row), column_(column), width_(width), attribute_(attribute) {}

    std::string cells;

    // Cells from position p (from 1) to the end, in the field's attribute.
    void draw_from(int p) const {
        DSX_WRITE(row_, static_cast<std::int16_t>(column_ + p - 1), attribute_,
                  std::string_view(cells).substr(static_cast<std::size_t>(p - 1)));
    }
    // One cell keeping the colour it has on the screen.
    void put(int p) const {
        DSX_PUTCHAR(row_, static_cast<std::int16_t>(column_ + p - 1), 0,
                    static_cast<std::uint8_t>(cells[static_cast<std::size_t>(p - 1)]));
    }
    void cursor(int p) const { DSX_GOTO(row_, static_cast<std::int16_t>(column_ + p - 1)); }
    void show(std::string_view text) {
        cells.assign(text.substr(0, static_cast<std::size_t>(width_)));
        cells.resize(static_cast<std::size_t>(width_), ' ');
        draw_from(1);
    }
    // Removes the cell at p; the rest moves one left and a blank fills the end.
    void remove(int p) {
        cells.erase(static_cast<std::size_t>(p - 1), 1);
        cells.push_back(' ');
    }

  private:
    std::int16_t row_, column_;
    int width_;
    std::uint8_t attribute_;
};

// Signed or unsigned whole number, the whole text: optional "-", then digits.
bool read_number(std::string_view t, long& v) {
    if (t.empty()) return false;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    auto [p, ec] = std::from_chars(first, last, v);
    return ec == std::errc() && p == last;
}

const KEYSET kNumberChars = [] {
    KEYSET s = KEYSET::range('0', '9');
    s.insert(' ');
    s.insert('-');
    return s;
}();

// The loop shared by the numeric editors: empty gives empty_value, the result must lie in
// lo..hi and, with Enter and a range given, in minimum..maximum.
template <typename T>
void edit_number(std::int16_t row, std::int16_t column, std::int16_t width, long minimum,
                 long maximum, T& value, KEYCODE& key, KEYSET ends, std::uint8_t attribute, long lo,
                 long hi, long empty_value) {
    std::string text =
        static_cast<long>(value) == empty_value ? std::string() : std::to_string(value);
    std::int16_t position = 0;
    for (;;) {
        EDX_EDITLINE(row, column, width, text, position, key, kNumberChars, ends, attribute);
        if (key == KBX_ESC) return;
        long v = empty_value;
        if (!text.empty() && (!read_number(text, v) || v < lo || v > hi)) {
            DSX_BEEP();
            continue;
        }
        if (key == KBX_ENTER && (minimum != 0 || maximum != 0) && (v < minimum || v > maximum)) {
            DSX_BEEP();
            continue;
        }
        value = static_cast<T>(v);
        return;
    }
}

} // namespace

void EDX_EDITLINE(std::int16_t row, std::int16_t column, std::int16_t width, std::string& text,
                  std::int16_t& position, KEYCODE& key, KEYSET valid, KEYSET ends,
                  std::uint8_t attribute) {
    const int w = width < 1 ? 1 : (width > kMaxWidth ? kMaxWidth : width);
    Field f(row, column, w, attribute);
    f.show(text);
    int p = position;
    if (p <= 0 || text.empty()) p = static_cast<int>(text.size()) + 1;
    if (p > w) p = w;
    bool changed = false;

    const KEYSET allowed = EDX_EDITKEYS + valid + ends;
    for (;;) {
        f.cursor(p);
        key = KBX_GETKEY(allowed);
        if (ends.contains(key)) break;
        std::string& c = f.cells;
        const auto at = static_cast<std::size_t>(p - 1);
        if (key == KBX_ESC) {
            DSX_BEEP();
        } else if (EDX_EDITKEYS.contains(key)) {
            switch (key) {
            case KBX_BACKSPACE:
            case KBX_DEL:
                if (key == KBX_BACKSPACE) {
                    if (p == 1) {
                        DSX_BEEP();
                        break;
                    }
                    --p;
                }
                f.remove(p);
                f.draw_from(p);
                changed = true;
                break;
            case KBX_CTRLBACKSPACE:
                if (p == 1) {
                    DSX_BEEP();
                    break;
                }
                c.erase(0, at);
                c.resize(static_cast<std::size_t>(w), ' ');
                p = 1;
                f.draw_from(1);
                changed = true;
                break;
            case KBX_LEFT:
                if (p == 1)
                    DSX_BEEP();
                else
                    --p;
                break;
            case KBX_RIGHT:
                if (p == w)
                    DSX_BEEP();
                else
                    ++p;
                break;
            case KBX_CTRLLEFT: p = 1; break;
            case KBX_CTRLRIGHT: {
                const std::size_t last = c.find_last_not_of(' ');
                if (last == std::string::npos) break;
                p = static_cast<int>(last) + 2;
                if (p > w) p = w;
                break;
            }
            default: break; // Enter (not an end key) and Ins do nothing here
            }
        } else if (KBX_STATE.insert) {
            if (c.back() != ' ') {
                DSX_BEEP();
                continue;
            }
            changed = true;
            if (p == w) {
                c[at] = static_cast<char>(key);
                f.put(p);
                continue;
            }
            c.pop_back();
            c.insert(at, 1, static_cast<char>(key));
            f.draw_from(p);
            ++p;
        } else {
            changed = true;
            c[at] = static_cast<char>(key);
            f.put(p);
            if (p < w) ++p;
        }
    }
    position = static_cast<std::int16_t>(p);
    if (key == KBX_ESC) {
        f.show(std::string());
        f.show(text);
        f.cursor(p);
        return;
    }
    // A text longer than the field keeps its hidden part when nothing was changed.
    if (!changed && text.size() > static_cast<std::size_t>(w)) return;
    text.assign(STX_TRIMMED(f.cells, 2));
}

void EDX_EDITINTEGER(std::int16_t row, std::int16_t column, std::int16_t width,
                     std::int16_t minimum, std::int16_t maximum, std::int16_t& value, KEYCODE& key,
                     KEYSET ends, std::uint8_t attribute) {
    edit_number(row, column, width, minimum, maximum, value, key, ends, attribute, -32767, 32767,
                -32767);
}

void EDX_EDITWORD(std::int16_t row, std::int16_t column, std::int16_t width, std::uint16_t minimum,
                  std::uint16_t maximum, std::uint16_t& value, KEYCODE& key, KEYSET ends,
                  std::uint8_t attribute) {
    edit_number(row, column, width, minimum, maximum, value, key, ends, attribute, 0, 65535, 0);
}
