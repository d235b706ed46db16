// ED000: the field editor. The working copy is the field's cells; every key
// ends with the cursor at the position p (1..width).
#include "picklist/ED000.h"

#include <string>

#include "base/DS000.h"
#include "base/DS003.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "picklist/SC000.h"

// Runs a one-line edit as a key loop. ED_EDITFIELD pads the value with blanks into a Field, then
// passes editing keys to edit and the rest to type until an exit key arrives. These change the
// cells and p, and the loop sets the cursor again after each key. Typed text reaches the caller's
// value only at the end, so Esc can drop it. ED_EDITREF wraps this for right-aligned references.
const KEYSET ED_EDITKEYS{KEY_BACKSPACE, KEY_ENTER,    KEY_CTRLBACKSPACE, KEY_LEFT,
                         KEY_RIGHT,     KEY_INS,      KEY_DEL,           KEY_ALTF9,
                         KEY_ALTF10,    KEY_CTRLLEFT, KEY_CTRLRIGHT};

namespace {

struct Field {
    std::int16_t row, col;
    int width;
    std::uint8_t attr;
    // Each removal adds a blank and each insertion drops one, so the length holds and index p - 1
    // stays in range.
    std::string cells; // width characters
    int p = 1;

    void cursor() const { DS_SETCURSOR(row, static_cast<std::int16_t>(col + p - 1)); }
    void draw() const { DS_WRITEAT(row, col, attr, cells); }
    // Cells from position `from` to the end.
    void draw_from(int from) const {
        DS_WRITEAT(row, static_cast<std::int16_t>(col + from - 1), attr,
                   std::string_view(cells).substr(static_cast<std::size_t>(from - 1)));
    }
    void remove_at(int at) { // 1-based; a blank fills the last cell
        cells.erase(static_cast<std::size_t>(at - 1), 1);
        cells.push_back(' ');
    }

    void type(char c) {
        if (KB_STATE.insert) {
            // Inserting shifts the tail right, so the last cell must be blank to be given up. With
            // width 5, "AB   " and p 2, X gives "AXB  " and p 3.
            if (cells.back() != ' ') {
                ER_MESSAGE(2, 3); // Field is full - delete a character first
                return;
            }
            cells.pop_back();
            if (p == width) {
                cells.push_back(c);
                draw_from(width);
            } else {
                cells.insert(static_cast<std::size_t>(p - 1), 1, c);
                draw_from(p);
                ++p;
            }
        } else {
            cells[static_cast<std::size_t>(p - 1)] = c;
            DS_WRITECHAR(row, static_cast<std::int16_t>(col + p - 1), 0,
                         static_cast<std::uint8_t>(c));
            // On the last cell the cursor stays, so the next character typed overwrites it.
            if (p < width) ++p;
        }
    }

    void edit(KEYCODE key, const KEYSET& characters) {
        switch (key) {
        case KEY_BACKSPACE:
            if (p == 1) {
                DS_BEEP();
                break;
            }
            --p;
            remove_at(p);
            draw();
            break;
        case KEY_DEL:
            remove_at(p);
            draw();
            break;
        case KEY_CTRLBACKSPACE:
            if (p == 1) {
                DS_BEEP();
                break;
            }
            // Deletes everything left of the cursor: "ABCDE" with p 3 becomes "CDE  " with p 1.
            cells.erase(0, static_cast<std::size_t>(p - 1));
            cells.append(static_cast<std::size_t>(p - 1), ' ');
            p = 1;
            draw();
            break;
        case KEY_LEFT:
            if (p == 1)
                DS_BEEP();
            else
                --p;
            break;
        case KEY_RIGHT:
            if (p == width)
                DS_BEEP();
            else
                ++p;
            break;
        case KEY_CTRLLEFT: p = 1; break;
        case KEY_CTRLRIGHT: {
            const std::size_t last = cells.find_last_not_of(' ');
            if (last == std::string::npos) break;
            const int l = static_cast<int>(last) + 1;
            // One past the text, unless the text reaches the last cell: in width 5, "AB" gives 3
            // and "ABCDE" gives 5.
            p = l == width ? l : l + 1;
            break;
        }
        case KEY_ALTF10: {
            std::string clip = cells;
            // Trailing blanks are dropped only from the cursor on; those before it are copied. "AB
            // " with p 4 yields "AB ".
            while (static_cast<int>(clip.size()) >= p && !clip.empty() && clip.back() == ' ')
                clip.pop_back();
            ED_CLIPBOARD.assign(clip);
            break;
        }
        case KEY_ALTF9: {
            // Pasting goes through type, so the insert state and the full-field check apply to
            // each character.
            const std::string clip = ED_CLIPBOARD.str();
            for (char c : clip) {
                if (characters.contains(static_cast<unsigned char>(c)))
                    type(c);
                else
                    DS_BEEP();
            }
            break;
        }
        default: break; // Enter, Ins: nothing
        }
    }
};

} // namespace

void ED_EDITFIELD(std::int16_t column, std::int16_t row, std::int16_t width,
                  plat::rtl::PStr<80>& value, std::int16_t& position, KEYCODE& key,
                  const KEYSET& characters, const KEYSET& exits, std::uint8_t attribute) {
    const int w = width < 1 ? 1 : width > 80 ? 80 : width;
    DS_CURSOR('Y');
    if (static_cast<int>(value.size()) > w) value.resize(static_cast<std::size_t>(w));
    // Field takes row before column, the reverse of this function's parameters; both are int16_t,
    // so a swap would compile.
    Field f{row, column, w, attribute, value.str(), 1};
    f.cells.resize(static_cast<std::size_t>(w), ' ');
    f.draw();
    if (position <= 0) {
        const int n = static_cast<int>(value.size());
        f.p = n == w ? w : n > 0 ? n + 1 : 1;
    } else {
        f.p = position > w ? w : position;
    }
    f.cursor();

    const KEYSET allowed = ED_EDITKEYS + characters + exits;
    key = KB_GETKEY(allowed);
    // Exits are tested first, so a key that is also in ED_EDITKEYS, such as Enter, ends the edit.
    while (!exits.contains(key)) {
        if (key == KEY_ESC)
            ER_MESSAGE(2, 1); // Esc cannot be typed into this field
        else if (ED_EDITKEYS.contains(key))
            f.edit(key, characters);
        else
            f.type(static_cast<char>(key));
        f.cursor();
        key = KB_GETKEY(allowed);
    }

    if (key == KEY_ESC) {
        // Blanking first wipes typed characters that a shorter original value would not cover.
        f.cells.assign(static_cast<std::size_t>(w), ' ');
        f.draw();
        DS_WRITEAT(row, column, attribute, value.view());
    } else {
        value.assign(f.cells);
        SC_TRIM(value, 2);
    }
    // Always at least 1, so a caller reusing the variable resumes here unless it sets 0 again.
    position = static_cast<std::int16_t>(f.p);
    DS_CURSOR('N');
}

void ED_EDITREF(plat::rtl::PStr<5>& reference, std::int16_t& position, KEYCODE& key,
                const KEYSET& exits, std::uint8_t attribute) {
    // Without its padding, "   12" is edited as "12" from the left edge.
    plat::rtl::PStr<80> value(reference.view());
    SC_TRIM(value, 2);
    ED_EDITFIELD(0, 23, 5, value, position, key, KB_DIGITS, exits, attribute);
    SC_TRIM(value, 2);
    // Padding to five makes string order match numeric order: "    9" sorts before "   10".
    if (value.empty())
        reference.clear();
    else if (value.size() >= 5)
        reference.assign(value.view());
    else
        reference.assign(std::string(5 - value.size(), ' ') + value.str());
}
