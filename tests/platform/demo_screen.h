// Small screen and key helpers of the platform test programs, all through XI_INTR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

void set_cursor(int row, int col);
void write_at(int row, int col, std::uint8_t attr, const std::string& text);
void clear(std::uint8_t attr);
void clear_row(int row, std::uint8_t attr);
void frame(int top, int left, int bottom, int right, std::uint8_t attr);
std::vector<std::uint16_t> save_cells(int top, int left, int bottom, int right);
void restore_cells(int top, int left, int bottom, int right,
                   const std::vector<std::uint16_t>& cells);
bool key_waiting();
std::uint8_t read_key(); // waits, as a program's key loop does: polls, then reads
void beep();

} // namespace demo
