// Running a program's body to its exit code, and the run-time error exit: exits
// unwind to run as an exception of this file's own type, so destructors run and
// nothing escapes.
#include "platform/rtl/program_exit.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"
#include "platform/rtl/params.h"

namespace plat::rtl {
namespace {

struct RtlExit {
    int code;
    std::string report; // empty: nothing to print
};

struct Hooks {
    Hook startup = nullptr;
    Hook shutdown = nullptr;
    Hook terminal_restore = nullptr;
    std::string last_report;
};
Hooks& hooks() {
    static Hooks h;
    return h;
}

// Runs one step of the program; returns the exit code it asked for, or -1.
int guarded(const std::function<void()>& step, std::string& report) {
    try {
        step();
        return -1;
    } catch (const RtlExit& e) {
        if (!e.report.empty()) report = e.report;
        return e.code;
    } catch (const machine::ProgramExit& e) {
        return e.code;
    } catch (const std::exception& e) {
        report = error_report(std::string("Internal error: ") + e.what(), 0, 0);
        return kExitError;
    } catch (...) {
        report = error_report("Internal error", 0, 0);
        return kExitError;
    }
}

} // namespace

void set_startup_hook(Hook h) {
    hooks().startup = h;
}
void set_shutdown_hook(Hook h) {
    hooks().shutdown = h;
}
void set_terminal_restore(Hook h) {
    hooks().terminal_restore = h;
}

std::string error_report(std::string_view message, int number, int status) {
    std::string s = "? Error: ";
    s += message;
    s += "  Error Code";
    s += std::to_string(number);
    s += ", Status ";
    s += std::to_string(status);
    return s;
}

const std::string& last_error_report() {
    return hooks().last_report;
}

[[noreturn]] void error_exit(std::string_view message, int number, int status) {
    throw RtlExit{kExitError, error_report(message, number, status)};
}

[[noreturn]] void exit_program(int code) {
    throw RtlExit{code, {}};
}

int run(int argc, char** argv, const std::function<void()>& body) {
    Hooks& h = hooks();
    h.last_report.clear();
    set_command_line(argc, argv);
    std::string report;
    int code = guarded(
        [&] {
            machine::attach();
            if (h.startup) h.startup();
            body();
        },
        report);
    if (code < 0) code = kExitNormal;
    // The way out must not be stopped by a failing hook: each step on its own.
    std::string late;
    if (h.shutdown) {
        int c = guarded(h.shutdown, late);
        if (code == kExitNormal && c > 0) code = c;
    }
    // The root gives the terminal back on every way out. A child never owns it:
    // it only makes room for a report, and otherwise leaves the screen to the
    // parent, which draws just what changed.
    const bool reporting = !report.empty() || !late.empty();
    if (h.terminal_restore && (machine::is_root() || reporting)) guarded(h.terminal_restore, late);
    guarded(dos::printer_finish, late);
    if (report.empty()) report = late;
    std::fflush(stdout);
    if (!report.empty()) {
        std::fprintf(stderr, "%s\n", report.c_str());
        std::fflush(stderr);
        if (code == kExitNormal) code = kExitError;
    }
    h.last_report = report;
    return code;
}

} // namespace plat::rtl
