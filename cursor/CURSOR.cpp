// CURSOFF and CURSON: read the cursor shape (video service 10h, function 03h, page
// 0) and set it again (function 01h) with the end line kept and the start line's
// hide bits set or cleared. The shape itself stays in the BIOS.
#include "cursor/CURSOR.h"

namespace {

CURSOR_INTR intr_call = nullptr;

constexpr uint8_t kVideo = 0x10;

// Rewrites the start line of the shape through the given bit operation.
void reshape(uint8_t set_bits, uint8_t keep_mask) {
    if (!intr_call) return;
    CURSOR_REGS r{};
    r.ax = 0x0300; // read position and shape, BH = 0: page 0
    intr_call(kVideo, &r);
    uint8_t start = static_cast<uint8_t>(r.cx >> 8);
    uint8_t end = static_cast<uint8_t>(r.cx);
    start = static_cast<uint8_t>((start & keep_mask) | set_bits);
    CURSOR_REGS s{};
    s.ax = 0x0100; // set shape: CH start line, CL end line
    s.cx = static_cast<uint16_t>(start << 8 | end);
    intr_call(kVideo, &s);
}

} // namespace

extern "C" {

void CURSOR_SETINTR(CURSOR_INTR call) {
    intr_call = call;
}

// Bit 5 of the start line hides the cursor; bit 4 goes with it.
void CURSOFF(void) {
    reshape(0x30, 0xFF);
}

// Clears bits 4 to 7: the start line 0 to 15 comes back.
void CURSON(void) {
    reshape(0x00, 0x0F);
}

} // extern "C"
