// The program parameter line of the run-time: the command line's words, or,
// when there are none, a line asked for on the DOS console under the
// parameter's name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::rtl {

// The command line the runner was given (run calls it; tests may too).
void set_command_line(int argc, char** argv);
void set_command_line(const std::vector<std::string>& args); // args[0] is the program

// The words after the program name joined by one blank each. When that is
// empty, the first call shows name + ": " on the DOS console and reads a line
// from the keyboard (INT 16h, echoed; Backspace erases, Esc starts again, Enter
// ends; up to 255 characters). The line is kept for later calls. A given line
// longer than 255 characters ends the program through the error exit.
const std::string& param_line(std::string_view name);
// param_line split on blanks.
std::vector<std::string> param_words(std::string_view name);

} // namespace plat::rtl
