// One table of named keys and their BIOS (character, scan code) pairs, shared
// by the key-script parser and the terminal's key decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace plat::bios {

struct KeyCode {
    std::uint8_t ch;
    std::uint8_t scan;
};

struct NamedKey {
    std::string_view name; // as written in a key script, without the brackets
    KeyCode code;
};

// Every named key of the key-script syntax.
std::span<const NamedKey> named_keys();
std::optional<KeyCode> key_by_name(std::string_view name);
// The key for a plain character (its scan code on a US keyboard, 0 when none).
KeyCode key_for_char(std::uint8_t ch);

// Scan codes used by the decoder for keys with modifiers.
namespace scan {
constexpr std::uint8_t F1 = 0x3B;      // F1..F10 = 0x3B..0x44
constexpr std::uint8_t ShiftF1 = 0x54; // Shift-F1..F10 = 0x54..0x5D
constexpr std::uint8_t CtrlF1 = 0x5E;  // Ctrl-F1..F10 = 0x5E..0x67
constexpr std::uint8_t AltF1 = 0x68;   // Alt-F1..F10 = 0x68..0x71
constexpr std::uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                       Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
constexpr std::uint8_t CtrlLeft = 0x73, CtrlRight = 0x74, CtrlEnd = 0x75, CtrlPgDn = 0x76,
                       CtrlHome = 0x77, CtrlPgUp = 0x84, CtrlUp = 0x8D, CtrlDown = 0x91;
constexpr std::uint8_t Tab = 0x0F, Enter = 0x1C, Esc = 0x01, Backspace = 0x0E, Space = 0x39;
// Enhanced-keyboard codes: F11/F12, Ctrl- and Alt- forms of the editing keys.
constexpr std::uint8_t F11 = 0x85, F12 = 0x86, ShiftF11 = 0x87, ShiftF12 = 0x88, CtrlF11 = 0x89,
                       CtrlF12 = 0x8A, AltF11 = 0x8B, AltF12 = 0x8C;
constexpr std::uint8_t CtrlIns = 0x92, CtrlDel = 0x93, CtrlTab = 0x94;
constexpr std::uint8_t AltHome = 0x97, AltUp = 0x98, AltPgUp = 0x99, AltLeft = 0x9B,
                       AltRight = 0x9D, AltEnd = 0x9F, AltDown = 0xA0, AltPgDn = 0xA1,
                       AltIns = 0xA2, AltDel = 0xA3, AltTab = 0xA5;
constexpr std::uint8_t Alt1 = 0x78; // Alt-1..Alt-9, Alt-0 = 0x78..0x81
constexpr std::uint8_t AltMinus = 0x82, AltEquals = 0x83;
} // namespace scan

} // namespace plat::bios
