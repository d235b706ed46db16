// mnu000: the result slots through the token's far address. The layout and the
// slot writes are the menu's own (menu/MN004); this module only checks the
// address, so a bad token writes nothing and says nothing (a child's standard
// error would land on the parent's screen).
#include "schemagen/mnu000.h"

#include "menu/MN004.h"

namespace {

MAILBOX box; // null until a valid token

bool hex4(std::string_view s, std::size_t at, std::uint16_t& v) {
    unsigned n = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
        if (d < 0) return false;
        n = n * 16 + static_cast<unsigned>(d);
    }
    v = static_cast<std::uint16_t>(n);
    return true;
}

} // namespace

void MNU_SETMAILBOX(std::string_view token) {
    box.at = {};
    std::uint16_t seg = 0, off = 0;
    if (token.size() < 10 || !hex4(token, 1, seg) || !hex4(token, 6, off)) return;
    const plat::machine::FarPtr p = plat::machine::FarPtr::make(seg, off);
    if (plat::machine::attached() && plat::machine::object_ok(p, MN_MAILBOXSIZE)) box.at = p;
}

void MNU_PUTSLOT(char slot, std::string_view text) {
    MN_PUTSLOT(box, slot - '0', text);
}

void MNU_GETSLOT(char slot, std::string& text) {
    text = MN_GETSLOT(box, slot - '0');
}
