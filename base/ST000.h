// ST000: machine-level helpers shared by both library generations: Ctrl-Break off,
// the key-waiting test, DOS console input without wait and the fatal banner's text.
#pragma once

#include <cstdint>
#include <string_view>

// Points the Ctrl-Break vector (23h) at a routine that only returns; not undone.
void ST_NOBREAK();
// 1 when a key is waiting (BIOS 16h function 1), else 0.
std::int16_t ST_KEYPRESSED();
// DOS 06h with DL = FFh: character in the low byte; high byte 0 when one was read,
// FFh when none was.
std::uint16_t ST_CONSOLEIN();
// The fatal banner on the DOS standard output: 30 empty lines, the banner of the
// generation (id "A00" or "B00") between two rows of 47 asterisks, the codes and the
// description (cut to 80), and the prompt to press Enter, without a line end. First the
// dictionary changes since the last wait for a key are rolled back; a database code
// with a cause of its own (plat::dbm::status_cause) shows that cause as the description.
void ST_FATALBANNER(std::string_view id, int code, int dbcode, std::string_view description);
