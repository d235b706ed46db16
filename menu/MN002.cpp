// MN002: prompt and answer field on row 22, with KB_GETKEY so that help (F1), the
// hot keys and the refusal beep work as everywhere else in the first generation.
#include "menu/MN002.h"

#include <algorithm>

#include "base/DS000.h"
#include "base/DS003.h"
#include "base/MS001.h"

namespace {

constexpr KEYCODE kBackspace = 8;

void draw(std::int16_t row, std::int16_t col, std::int16_t width, const std::string& text) {
    std::string cells = text;
    cells.resize(static_cast<std::size_t>(width), ' ');
    DS_WRITEAT(row, col, DS_ATTR[3], cells);
    const auto at = static_cast<std::int16_t>(
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(width - 1)));
    DS_SETCURSOR(row, static_cast<std::int16_t>(col + at));
}

} // namespace

KEYCODE MN_EDIT(std::int16_t row, std::int16_t col, std::int16_t width, const KEYSET& chars,
                std::string& text) {
    if (width < 1) width = 1;
    if (text.size() > static_cast<std::size_t>(width)) text.resize(static_cast<std::size_t>(width));
    KEYSET allowed = chars;
    allowed.insert(kBackspace);
    allowed.insert(KEY_ENTER);
    allowed.insert(KEY_ESC);
    draw(row, col, width, text);
    DS_CURSOR('Y');
    KEYCODE key;
    for (;;) {
        key = KB_GETKEY(allowed);
        if (key == KEY_ENTER || key == KEY_ESC) break;
        if (key == kBackspace) {
            if (!text.empty()) text.pop_back();
        } else if (text.size() < static_cast<std::size_t>(width)) {
            text.push_back(static_cast<char>(key));
        } else if (width == 1) {
            text.assign(1, static_cast<char>(key)); // a one-letter answer is typed over
        } else {
            DS_BEEP();
        }
        draw(row, col, width, text);
    }
    DS_CURSOR('N');
    return key;
}

KEYCODE MN_ASK(std::int16_t prompt, std::int16_t width, const KEYSET& chars, std::string& text) {
    MS_SHOW('P', prompt);
    return MN_EDIT(MN_FIELDROW, MN_FIELDCOL, width, chars, text);
}
