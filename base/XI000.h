// XI000: the generic software-interrupt call of the first-generation library.
// REGBLOCK holds AX, BX, CX, DX; XI_INTR passes those four only.
#pragma once

#include <cstdint>

struct REGBLOCK {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;

    std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
    std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
    std::uint8_t bl() const { return static_cast<std::uint8_t>(bx); }
    std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
    std::uint8_t cl() const { return static_cast<std::uint8_t>(cx); }
    std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
    std::uint8_t dl() const { return static_cast<std::uint8_t>(dx); }
    std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
    static std::uint16_t word(std::uint8_t hi, std::uint8_t lo) {
        return static_cast<std::uint16_t>(hi << 8 | lo);
    }
};

// Issues interrupt intno with AX..DX from the block and stores them back.
void XI_INTR(std::uint8_t intno, REGBLOCK& regs);
