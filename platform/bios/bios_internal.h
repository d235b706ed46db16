// Pieces shared by the BIOS services inside platform/bios.
#pragma once

#include <cstdint>

#include "platform/bios/bios.h"

namespace plat::bios {

bool kbd_peek(std::uint16_t& key);
bool kbd_pop(std::uint16_t& key);

void int10(Regs& r);
void int16(Regs& r);
void int21(Regs& r);

// Teletype output of one character (INT 10h function 0Eh).
void teletype(std::uint8_t ch);

// The wait rule: a keyboard-status poll that finds the ring empty. Returns
// after the front end had its chance to fill the ring.
void empty_poll();
// A key taken from the ring by a program.
void key_taken();
// Blocks until the ring holds a key (blocking reads).
void wait_for_key();

} // namespace plat::bios
