// SC000 (name entry part): SC_ENTERNAME over the field editor, and the name rules
// checked in a fixed order, each shown as its ERFILE message.
#include "picklist/SC000.h"

#include <string>

#include "base/DS000.h"
#include "base/ER000.h"
#include "base/KB001.h"
#include "base/MS001.h"
#include "picklist/ED000.h"
#include "picklist/SC001.h"
#include "picklist/SC005.h"

// Each side is cut only in its own modes, and a mode above 2 gives the text back as it came. The
// result is a view into the caller's characters, so it must not outlive them; SC_TRIM copies it to
// a string before assigning over the same text.
std::string_view SC_TRIMMED(std::string_view text, std::uint8_t mode) {
    if (mode == 0 || mode == 2) {
        const std::size_t first = text.find_first_not_of(' ');
        text = first == std::string_view::npos ? std::string_view{} : text.substr(first);
    }
    if (mode == 1 || mode == 2) {
        const std::size_t last = text.find_last_not_of(' ');
        text = last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
    }
    return text;
}

std::int16_t SC_BRACERULE(std::string_view name) {
    const std::size_t po = name.find('{'), qo = name.find('}');
    if (po == std::string_view::npos && qo == std::string_view::npos) return 0;
    if (po == std::string_view::npos) return 18; // } without a { before it
    if (qo == std::string_view::npos) return 19; // { without a } after it
    if (name.find('{', po + 1) != std::string_view::npos ||
        name.find('}', qo + 1) != std::string_view::npos)
        return 20; // Only one { and one } in a name
    // Positions from 1.
    const std::size_t p = po + 1, q = qo + 1;
    if (p > q) return 21;                                // } comes before {
    if (p == 1) return 22;                               // A name cannot begin with {
    if (q != name.size()) return 23;                     // } must be the last character
    if (q == p + 1) return 25;                           // Nothing between { and }
    if (name[p - 2] != '_') return 82;                   // Put an underscore before {
    if (name[p] == '_' || name[q - 2] == '_') return 86; // No underscore just inside { or }
    return 0;
}

std::int16_t SC_NAMERULE(std::string_view name, std::uint8_t kind) {
    if (name.find("__") != std::string_view::npos) return 7; // Two underscores in a row
    if (!name.empty() && (name.front() == '_' || name.back() == '_'))
        return 9; // A name cannot begin or end with _
    if (!name.empty() && kind != 2 && !KB_LETTERS.contains(static_cast<unsigned char>(name[0])))
        return 56; // A name must begin with a letter
    std::string braces(name);
    for (char& c : braces)
        if (c == ' ') c = '_';
    return SC_BRACERULE(braces);
}

namespace {

// The name on the message line, then the rule's message.
void report(const plat::rtl::PStr<31>& name, std::int16_t rule) {
    plat::rtl::PStr<31> shown = name;
    SC_BLANKSTOUNDERSCORE(shown);
    DS_WRITEAT(23, 0, DS_ATTR[3], shown.view());
    ER_MESSAGE(2, rule);
}

} // namespace

// The caller's name keeps its new underscores even when ok comes back false.
void SC_CHECKBRACES(plat::rtl::PStr<31>& name, bool& ok) {
    SC_BLANKSTOUNDERSCORE(name);
    const std::int16_t rule = SC_BRACERULE(name.view());
    ok = rule == 0;
    if (!ok) report(name, rule);
}

void SC_CHECKNAME(const plat::rtl::PStr<31>& name, std::uint8_t kind, bool& ok) {
    const std::int16_t rule = SC_NAMERULE(name.view(), kind);
    ok = rule == 0;
    if (!ok) report(name, rule);
}

void SC_ENTERNAME(std::uint8_t context, std::uint8_t kind, plat::rtl::PStr<31>& name, bool& ok) {
    ok = false;
    KEYSET chars = KB_ALNUM + KB_NAMEPUNCT;
    if (kind != 0) {
        chars.erase('{');
        chars.erase('}');
    }
    KEYSET exits{KEY_ENTER, KEY_ESC};
    if (context == 1 || context == 3) exits.insert(KEY_END);
    MS_SHOW('F', 120); // labels Help
    std::int16_t position = 0;
    for (;;) {
        SC_PAGEKEYS(0, exits);
        plat::rtl::PStr<80> value(name.view());
        KEYCODE key = 0;
        ED_EDITFIELD(0, 23, 30, value, position, key, chars, exits, DS_ATTR[3]);
        name.assign(value.view());
        if (key == KEY_ENTER) {
            plat::rtl::PStr<31> copy = name;
            SC_BLANKSTOUNDERSCORE(copy);
            if (copy.empty()) return;
            bool valid = false;
            SC_CHECKNAME(copy, kind, valid);
            if (valid) {
                name = copy;
                ok = true;
                return;
            }
        } else if (key == KEY_ESC) {
            return;
        } else if (key == KEY_END) {
            if (name.empty()) return;
            ER_MESSAGE(2, 63); // Clear the name first to leave with End
        } else if (key == KEY_PGUP) {
            SC_PAGELIST(3, 0);
            SC_REDRAW();
        } else if (key == KEY_PGDN) {
            SC_PAGELIST(2, 0);
            SC_REDRAW();
        }
    }
}
