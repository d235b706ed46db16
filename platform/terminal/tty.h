// Ownership of the tty: raw mode set once by the owner and given back on every
// way out (restore(), atexit, the terminating signals, which are re-raised after
// the restore), the erase character, the window size and SIGWINCH.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat::term::tty {

// Saves the terminal's settings on in_fd, switches it to raw mode and writes
// enter to out_fd; leave is written back at the restore. This process becomes
// the owner. False when in_fd is not a terminal.
bool take(int in_fd, int out_fd, std::string_view enter, std::string_view leave);
// Gives the terminal back: leave bytes, then the saved settings. Only the
// owning process does anything, and only once.
void restore();
bool owned();

// The terminal's erase character (what its Backspace key sends), DEL when unset.
std::uint8_t erase_char(int fd);
bool window_size(int fd, int& rows, int& cols);

// A descriptor that becomes readable when the window was resized (SIGWINCH
// handler installed on first use), and the flag it stands for, cleared here.
int resize_fd();
bool take_resized();

} // namespace plat::term::tty
