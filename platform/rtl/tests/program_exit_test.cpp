// The program's exits: exit codes, the error exit's report and its place after
// the terminal restore, hooks on every path, and the parameter line, given or
// typed at the console prompt from a key script.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/dos/tests/temp_dir.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"
#include "platform/rtl/params.h"
#include "platform/rtl/program_exit.h"

namespace {

namespace rtl = plat::rtl;
namespace bios = plat::bios;
namespace machine = plat::machine;
using plat::testing::TempDir;

// What the hooks saw, in order; stderr's size when the terminal came back.
std::vector<std::string> events;
// Set from the file's size in on_restore: 0 means nothing had been written when the terminal came
// back, -1 that no restore has run yet, -2 that fstat failed. SetUp does not reset it, so it holds
// the value of the latest restore.
long stderr_at_restore = -1;
// Opened by Runner::program for the length of one run. It is a global because a Hook is a plain
// function pointer and cannot capture the fixture.
int stderr_file = -1;
bool fail_in_shutdown = false;

void on_startup() {
    events.push_back("startup");
}
void on_shutdown() {
    events.push_back("shutdown");
    // The event is recorded first, so the test can tell that the hook ran even though it leaves
    // through the error exit.
    if (fail_in_shutdown) rtl::error_exit("late", 9, 8);
}
void on_restore() {
    events.push_back("restore");
    struct stat sb {};
    stderr_at_restore = ::fstat(stderr_file, &sb) == 0 ? static_cast<long>(sb.st_size) : -2;
}

// Installs the recording hooks around each test and runs bodies through rtl::run inside the test
// process, so one test can check several runs in a row. The events list is cleared per test, not
// per run.
class Runner : public ::testing::Test {
  protected:
    void SetUp() override {
        events.clear();
        fail_in_shutdown = false;
        rtl::set_startup_hook(on_startup);
        rtl::set_shutdown_hook(on_shutdown);
        rtl::set_terminal_restore(on_restore);
    }
    // The hooks are process-wide; clearing them keeps later tests from calling into this fixture's
    // recorders.
    void TearDown() override {
        rtl::set_startup_hook(nullptr);
        rtl::set_shutdown_hook(nullptr);
        rtl::set_terminal_restore(nullptr);
    }
    // Runs body with standard error sent to a file; returns the exit code.
    int program(const std::function<void()>& body, std::vector<std::string> args = {"prog"}) {
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which is a by-value copy and so stays alive
        // and writable until run returns.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Flushed before the switch so that text already buffered goes to the real standard error
        // and not into err.
        std::fflush(stderr);
        int saved = ::dup(2);
        stderr_file = ::open((tmp.path() + "/stderr").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ::dup2(stderr_file, 2);
        int code = rtl::run(static_cast<int>(args.size()), argv.data(), body);
        // Flushed again while descriptor 2 still points to the file; otherwise a buffered report
        // would miss err.
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        ::close(stderr_file);
        // O_TRUNC empties the file at each call, so err holds the output of the latest run only.
        err = TempDir::read_file(tmp.path() + "/stderr");
        return code;
    }
    TempDir tmp;
    std::string err;
};

TEST_F(Runner, NormalEnd) {
    EXPECT_EQ(program([] { events.push_back("body"); }), rtl::kExitNormal);
    EXPECT_EQ(events, (std::vector<std::string>{"startup", "body", "shutdown", "restore"}));
    EXPECT_EQ(err, "");
    EXPECT_EQ(rtl::last_error_report(), "");
    EXPECT_TRUE(machine::attached());
}

TEST_F(Runner, ErrorExitReportsAfterTheTerminalIsBack) {
    int code = program([] {
        // The message's own two trailing spaces are kept and the report adds two more, hence four
        // before "Error Code" in the expected text.
        rtl::error_exit("KORVELDIN Error  ", 3005, 255);
        events.push_back("after the exit");
    });
    EXPECT_EQ(code, rtl::kExitError);
    EXPECT_EQ(events, (std::vector<std::string>{"startup", "shutdown", "restore"}));
    EXPECT_EQ(stderr_at_restore, 0);
    EXPECT_EQ(err, "? Error: KORVELDIN Error    Error Code3005, Status 255\n");
    EXPECT_EQ(rtl::error_report("KORVELDIN error", 6010, 255),
              "? Error: KORVELDIN error  Error Code6010, Status 255");
}

TEST_F(Runner, OtherWaysOut) {
    EXPECT_EQ(program([] { rtl::exit_program(7); }), 7);
    EXPECT_EQ(err, "");
    EXPECT_EQ(program([] { machine::unwind_exit(rtl::kExitExhausted); }), rtl::kExitExhausted);
    // An exception that is not one of the run-time's own exits is also caught by run and reported
    // with number 0 and status 0.
    EXPECT_EQ(program([] { throw std::runtime_error("boom"); }), rtl::kExitError);
    EXPECT_EQ(err, "? Error: Internal error: boom  Error Code0, Status 0\n");
}

TEST_F(Runner, AShownFailureEndsWithItsCodeAndItsMessage) {
    // The program goes on after the failure; the next run starts without it.
    int code = program([] {
        rtl::report_failure("Error opening text file.");
        events.push_back("after the failure");
    });
    EXPECT_EQ(code, rtl::kExitFailed);
    EXPECT_EQ(events,
              (std::vector<std::string>{"startup", "after the failure", "shutdown", "restore"}));
    EXPECT_EQ(stderr_at_restore, 0);
    EXPECT_EQ(err, "Error opening text file.\n");
    EXPECT_EQ(program([] {}), rtl::kExitNormal);
    EXPECT_EQ(err, "");
    // The error exit's code and report come first.
    EXPECT_EQ(program([] {
                  rtl::report_failure("B 146 Screen details not found in FDF");
                  rtl::error_exit("late", 6000, 255);
              }),
              rtl::kExitError);
    EXPECT_EQ(err,
              "? Error: late  Error Code6000, Status 255\nB 146 Screen details not found in FDF\n");
}

TEST_F(Runner, AFailingHookDoesNotStopTheWayOut) {
    fail_in_shutdown = true;
    // The body ends normally, yet the hook's error exit decides the code, and the restore hook
    // still runs after it.
    EXPECT_EQ(program([] {}), rtl::kExitError);
    EXPECT_EQ(events, (std::vector<std::string>{"startup", "shutdown", "restore"}));
    EXPECT_EQ(err, "? Error: late  Error Code9, Status 8\n");

    // The body's report is the one shown.
    EXPECT_EQ(program([] { rtl::error_exit("first", 1, 2); }), rtl::kExitError);
    EXPECT_EQ(err, "? Error: first  Error Code1, Status 2\n");
}

TEST_F(Runner, CommandLineWords) {
    std::string line;
    std::vector<std::string> words;
    program(
        [&] {
            line = rtl::param_line("PROGTAIL");
            words = rtl::param_words("PROGTAIL");
        },
        {"vorel2", "C:\\DATA", " LP ", "R"});
    // Arguments are joined with one space and keep their own: "C:\DATA", " LP " and "R" give two
    // spaces on either side of LP. The words drop all of these spaces.
    EXPECT_EQ(line, "C:\\DATA  LP  R");
    EXPECT_EQ(words, (std::vector<std::string>{"C:\\DATA", "LP", "R"}));
}

TEST_F(Runner, ALineLongerThanTheRunTimeHoldsEndsThroughTheErrorExit) {
    std::string line;
    EXPECT_EQ(program([&] { line = rtl::param_line("PROGTAIL"); },
                      {"VELSAK", "C:\\DATA", std::string(245, 'P'), "R"}),
              0); // 255 characters in all
    // 7 + 1 + 245 + 1 + 1 characters, the longest line accepted. With 10000 in place of 245 the
    // sum is the 10010 in the report below.
    EXPECT_EQ(line.size(), 255u);
    bool reached = false;
    EXPECT_EQ(program(
                  [&] {
                      rtl::param_line("PROGTAIL");
                      reached = true;
                  },
                  {"VELSAK", "C:\\DATA", std::string(10000, 'P'), "R"}),
              rtl::kExitError);
    EXPECT_FALSE(reached);
    EXPECT_EQ(err, "? Error: Parameter line longer than 255 characters (10010)  Error Code0, "
                   "Status 0\n");
}

// The prompt, typed from a key script through the headless front end.
class Prompt : public Runner {
  protected:
    // The base hooks are installed first and then replaced. The machine is detached because a run
    // leaves it attached, and these runs must start with their own front end and key script.
    void SetUp() override {
        Runner::SetUp();
        machine::detach();
        unsetenv("KORVELDIN_MACHINE");
        rtl::set_startup_hook([] { bios::start_frontend(); });
        rtl::set_shutdown_hook([] { bios::finish_frontend(); });
        rtl::set_terminal_restore(nullptr);
    }
    void TearDown() override {
        unsetenv("KORVELDIN_KEYS");
        machine::detach();
        Runner::TearDown();
    }
    // The default args hold only the program name, so param_line has no parameters to join and
    // prompts instead. The script's variable must be set before program, whose startup hook starts
    // the front end.
    int typed(const std::string& script, std::string& line) {
        TempDir::write_file(tmp.path() + "/keys", script);
        setenv("KORVELDIN_KEYS", (tmp.path() + "/keys").c_str(), 1);
        ::testing::internal::CaptureStdout(); // headless console output is copied there
        int code = program([&] {
            line = rtl::param_line("PROGTAIL");
            row0.clear();
            // Read inside the body, before the shutdown hook finishes the front end. Each cell of
            // the text page takes two bytes, the character first, hence 2 * c.
            for (int c = 0; c < 80; ++c)
                row0.push_back(static_cast<char>(bios::video_page()[2 * c]));
        });
        console = ::testing::internal::GetCapturedStdout();
        return code;
    }
    std::string row0, console;
};

TEST_F(Prompt, AskedUnderTheParameterName) {
    std::string line;
    // "ab" loses its b to <BS>, becomes "ac d", and <Esc> clears it all; only what follows up to
    // <Enter> is returned, with its double space.
    ASSERT_EQ(typed("ab<BS>c d<Esc>C:\\DATA  LP<Enter>", line), 0);
    EXPECT_EQ(line, "C:\\DATA  LP");
    std::string want = "PROGTAIL: C:\\DATA  LP";
    EXPECT_EQ(row0, want + std::string(80 - want.size(), ' '));
    // The console copy keeps the echo in the order typed, so it still begins with the "ab" that
    // the final screen row no longer shows.
    EXPECT_EQ(console.substr(0, 12), "PROGTAIL: ab");
}

TEST_F(Prompt, ExhaustedScriptEndsWithCode3) {
    std::string line = "unset";
    // Without <Enter> the prompt wants another key when the script is used up, and the run unwinds
    // from inside param_line. The assignment never happens, so line keeps "unset".
    EXPECT_EQ(typed("C:\\DATA", line), rtl::kExitExhausted);
    EXPECT_EQ(line, "unset");
    EXPECT_NE(err.find("key script exhausted"), std::string::npos);
}

} // namespace
