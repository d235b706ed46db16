// Running a program's body to its exit code, and the run-time error exit: exits
// unwind to run as an exception of this file's own type, so destructors run and
// nothing escapes.
#include "platform/rtl/program_exit.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"
#include "platform/rtl/files.h"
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
    std::vector<std::string> closing;  // printed after the terminal is back
    std::vector<std::string> failures; // report_failure, in order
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

// Hands a text of lines ended by '\n' to the parent, a note a line.
void add_note_lines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        machine::add_note(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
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

void add_closing_note(std::string_view text) {
    if (!text.empty()) hooks().closing.emplace_back(text);
}

void report_failure(std::string_view message) {
    std::vector<std::string>& f = hooks().failures;
    if (std::find(f.begin(), f.end(), message) != f.end()) return;
    f.emplace_back(message);
    // The parent's notes take it at once, so it stands before what the program
    // tells after it (a report's totals).
    if (machine::attached() && !machine::is_root()) machine::add_note(message);
}

[[noreturn]] void error_exit(std::string_view message, int number, int status) {
    machine::handover(machine::Handover::Stop);
    throw RtlExit{kExitError, error_report(message, number, status)};
}

[[noreturn]] void exit_program(int code) {
    throw RtlExit{code, {}};
}

int run(int argc, char** argv, const std::function<void()>& body) {
    Hooks& h = hooks();
    h.last_report.clear();
    h.failures.clear();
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
    if (code == kExitNormal && !h.failures.empty()) code = kExitFailed;
    // The way out must not be stopped by a failing hook: each step on its own.
    // The work the layers hold is finished on a normal end (also an exit code or a
    // spent key script) and abandoned after an error report.
    std::string late;
    const machine::Handover end = report.empty() ? machine::Handover::End : machine::Handover::Stop;
    if (int c = guarded([end] { machine::handover(end); }, late); code == kExitNormal && c > 0)
        code = c;
    // Then what the open files still buffer is written, on every way out.
    if (int c = guarded([] { flush_open_files(false); }, late); code == kExitNormal && c > 0)
        code = c;
    if (h.shutdown) {
        int c = guarded(h.shutdown, late);
        if (code == kExitNormal && c > 0) code = c;
    }
    // The root gives the terminal back on every way out. A child never owns it:
    // it only makes room for a report, and otherwise leaves the screen to the
    // parent, which draws just what changed.
    const bool reporting = !report.empty() || !late.empty();
    if (h.terminal_restore && (machine::is_root() || reporting)) guarded(h.terminal_restore, late);
    std::string printer_note;
    guarded([&] { printer_note = dos::printer_finish(); }, late);
    if (report.empty()) report = late;
    std::fflush(stdout);
    for (const std::string& note : h.closing)
        std::fprintf(stderr, "%s", note.c_str());
    std::vector<std::string> closing;
    closing.swap(h.closing);
    if (!report.empty()) {
        std::fprintf(stderr, "%s\n", report.c_str());
        if (code == kExitNormal) code = kExitError;
    }
    for (const std::string& failure : h.failures)
        std::fprintf(stderr, "%s\n", failure.c_str());
    if (!printer_note.empty()) std::fprintf(stderr, "%s\n", printer_note.c_str());
    std::fflush(stderr);
    // Under a parent the terminal is not this program's: the root shows these
    // again once the screen is its own.
    if (machine::attached() && !machine::is_root()) {
        for (const std::string& note : closing)
            guarded([&] { add_note_lines(note); }, late);
        if (!report.empty()) guarded([&] { machine::add_note(report); }, late);
        if (!printer_note.empty()) guarded([&] { machine::add_note(printer_note); }, late);
    }
    h.last_report = report;
    h.failures.clear();
    return code;
}

} // namespace plat::rtl
