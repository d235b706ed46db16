// The named keys and the US-keyboard scan codes of the printable characters.
#include "platform/bios/keytable.h"

#include <array>

namespace plat::bios {
namespace {

// Character 0 marks a key that has no character, so the scan code alone identifies it. INT 21h
// function 06h tests for this 0 to decide whether to hold back a scan code for the next call.
constexpr KeyCode ext(std::uint8_t s) {
    return KeyCode{0, s};
}

// The size must match the number of entries: a larger one would leave entries with an empty name,
// which <> in a script would then find. The name lt exists because a bare < opens a token. C-Break
// is the word 0000h, so a key word of zero is a real key and must not be taken to mean "no key".
constexpr std::array<NamedKey, 50> kKeys{{
    {"Enter", {13, scan::Enter}},
    {"Esc", {27, scan::Esc}},
    {"Tab", {9, scan::Tab}},
    {"S-Tab", ext(scan::Tab)},
    {"BS", {8, scan::Backspace}},
    {"C-BS", {127, scan::Backspace}},
    {"Space", {32, scan::Space}},
    {"lt", {'<', 0x33}},
    {"Up", ext(scan::Up)},
    {"Down", ext(scan::Down)},
    {"Left", ext(scan::Left)},
    {"Right", ext(scan::Right)},
    {"C-Left", ext(scan::CtrlLeft)},
    {"C-Right", ext(scan::CtrlRight)},
    {"Home", ext(scan::Home)},
    {"End", ext(scan::End)},
    {"PgUp", ext(scan::PgUp)},
    {"PgDn", ext(scan::PgDn)},
    {"C-PgUp", ext(scan::CtrlPgUp)},
    {"C-PgDn", ext(scan::CtrlPgDn)},
    {"C-Home", ext(scan::CtrlHome)},
    {"C-End", ext(scan::CtrlEnd)},
    {"Ins", ext(scan::Ins)},
    {"Del", ext(scan::Del)},
    {"F1", ext(0x3B)},
    {"F2", ext(0x3C)},
    {"F3", ext(0x3D)},
    {"F4", ext(0x3E)},
    {"F5", ext(0x3F)},
    {"F6", ext(0x40)},
    {"F7", ext(0x41)},
    {"F8", ext(0x42)},
    {"F9", ext(0x43)},
    {"F10", ext(0x44)},
    {"Alt-F1", ext(0x68)},
    {"Alt-F2", ext(0x69)},
    {"Alt-F3", ext(0x6A)},
    {"Alt-F4", ext(0x6B)},
    {"Alt-F5", ext(0x6C)},
    {"Alt-F6", ext(0x6D)},
    {"Alt-F7", ext(0x6E)},
    {"Alt-F8", ext(0x6F)},
    {"Alt-F9", ext(0x70)},
    {"Alt-F10", ext(0x71)},
    {"C-Break", {0, 0}},
    {"C-L", {12, 0x26}},
    {"C-F", {6, 0x21}},
    {"C-C", {3, 0x2E}},
    {"C-Up", ext(scan::CtrlUp)},
    {"C-Down", ext(scan::CtrlDown)},
}};

// Scan codes of a US keyboard for 20h..7Eh.
constexpr std::uint8_t kAsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

} // namespace

// The table has static storage, so the span and the names in it stay valid for the whole run.
std::span<const NamedKey> named_keys() {
    return kKeys;
}

// A linear search that compares case exactly: "Enter" is found, "enter" gives nullopt.
std::optional<KeyCode> key_by_name(std::string_view name) {
    for (const NamedKey& k : kKeys)
        if (k.name == name) return k.code;
    return std::nullopt;
}

KeyCode key_for_char(std::uint8_t ch) {
    // The table starts at 20h, hence the subtraction: 'A' (41h) reads entry 21h and 'a' (61h)
    // entry 41h, and both hold 1Eh, the same physical key. The upper bound matters because 7Fh
    // would read past the 95 entries.
    if (ch >= 0x20 && ch <= 0x7E) return KeyCode{ch, kAsciiScan[ch - 0x20]};
    return KeyCode{ch, 0};
}

} // namespace plat::bios
