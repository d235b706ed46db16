// ST000: machine-level helpers shared by both library generations: Ctrl-Break off,
// the key-waiting test and DOS console input without wait.
#pragma once

#include <cstdint>

// Points the Ctrl-Break vector (23h) at a routine that only returns; not undone.
void ST_NOBREAK();
// 1 when a key is waiting (BIOS 16h function 1), else 0.
std::int16_t ST_KEYPRESSED();
// DOS 06h with DL = FFh: character in the low byte; high byte 0 when one was read,
// FFh when none was.
std::uint16_t ST_CONSOLEIN();
