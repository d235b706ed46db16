// The BIOS keyboard ring and shift state in the BIOS data area (0040:001A..003D,
// 0040:0017), shared by every process of the machine.
#include "platform/bios/bios.h"
#include "platform/machine/machine.h"

namespace plat::bios {
namespace {

std::uint8_t* bda() {
    return machine::linear(machine::kBiosData);
}
std::uint16_t word(int off) {
    return static_cast<std::uint16_t>(bda()[off] | (bda()[off + 1] << 8));
}
void set_word(int off, std::uint16_t v) {
    bda()[off] = static_cast<std::uint8_t>(v);
    bda()[off + 1] = static_cast<std::uint8_t>(v >> 8);
}
constexpr int kHead = 0x1A, kTail = 0x1C, kRingStart = 0x1E, kRingEnd = 0x3E;

std::uint16_t next(std::uint16_t p) {
    return p + 2 >= kRingEnd ? kRingStart : p + 2;
}

} // namespace

bool kbd_empty() {
    return word(kHead) == word(kTail);
}
bool kbd_full() {
    return next(word(kTail)) == word(kHead);
}

bool kbd_push(std::uint8_t ch, std::uint8_t scan) {
    if (ch == 0 && scan == 0x52) set_shift_state(shift_state() ^ kShiftInsert);
    if (kbd_full()) return false;
    std::uint16_t t = word(kTail);
    bda()[t] = ch;
    bda()[t + 1] = scan;
    set_word(kTail, next(t));
    return true;
}

// Peek and pop for INT 16h; the word is scan * 256 + character.
bool kbd_peek(std::uint16_t& key) {
    if (kbd_empty()) return false;
    std::uint16_t h = word(kHead);
    key = static_cast<std::uint16_t>(bda()[h] | (bda()[h + 1] << 8));
    return true;
}
bool kbd_pop(std::uint16_t& key) {
    if (!kbd_peek(key)) return false;
    set_word(kHead, next(word(kHead)));
    return true;
}

void kbd_clear() {
    set_word(kHead, word(kTail));
}

std::uint8_t shift_state() {
    return bda()[0x17];
}
void set_shift_state(std::uint8_t s) {
    bda()[0x17] = s;
}

} // namespace plat::bios
