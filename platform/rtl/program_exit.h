// How a program ends: the run-time attaches the DOS machine, runs the program's
// body, and turns every way out (normal end, the run-time error exit, an exit
// code) into the process's exit code after the terminal is back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plat::rtl {

// Exit codes of a program.
constexpr int kExitNormal = 0;
constexpr int kExitError = 1;     // the run-time error exit
constexpr int kExitFailed = 2;    // the program showed a failure (report_failure)
constexpr int kExitExhausted = 3; // headless: the key script ran out

using Hook = void (*)();
// Runs after the machine is attached, before the body (front end, database).
void set_startup_hook(Hook h);
// Runs after the body on every path, before the terminal is restored.
void set_shutdown_hook(Hook h);
// Registered by the terminal layer: gives the terminal back to the shell. Runs
// in the root on every way out, in a child only before an error report.
void set_terminal_restore(Hook h);

// Runs body as the program: returns the exit code. The error exit's report
// goes to standard error after the terminal is restored.
int run(int argc, char** argv, const std::function<void()>& body);

// The run-time error exit: unwinds to run, which reports
//   "? Error: " message "  Error Code" number ", Status " status
// on standard error and ends with kExitError.
[[noreturn]] void error_exit(std::string_view message, int number, int status);
// Ends the program with code, unwinding the same way.
[[noreturn]] void exit_program(int code);

// The program showed message as a failure that kept it from its job (a file
// error, a form file it cannot use) and goes on as its steps say: it ends
// with kExitFailed, and message goes to standard error and, under a parent,
// into the control page's notes that the menu shows, at once (each message once).
void report_failure(std::string_view message);

// A text (lines ended by '\n') to print on standard error once the terminal
// is back at the end of the run, before the program's own report; under a
// parent it is handed on with the report.
void add_closing_note(std::string_view text);

// The error exit's report line (without the line end).
std::string error_report(std::string_view message, int number, int status);
// What the last run printed as its error report; empty after a clean end.
const std::string& last_error_report();

} // namespace plat::rtl
