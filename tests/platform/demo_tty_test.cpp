// The platform test program on a real terminal (a pty): what reaches the
// terminal when the EXEC child ends and the parent's screen comes back.
#include "platform/terminal/tests/pty_child.h"
#include "tests/driver/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ptytest::Pty;

TEST(DemoTty, ChildThatEndsNormallyLeavesTheScreenToTheParentsDiff) {
    alarm(30); // a hung exchange fails the run instead of blocking it
    Pty pty;
    const std::string exe = (korv::test::bin_dir() / "korvdemo").string();
    pid_t pid = ptytest::start(pty, [&exe] {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        for (const char* v : {"KORVELDIN_KEYS", "KORVELDIN_MACHINE", "KORVELDIN_SCREEN"})
            unsetenv(v);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        execv(argv[0], argv);
        _exit(127);
    });
    std::string out;
    ASSERT_TRUE(pty.read_until(out, "KORVELDIN platform test"));
    (void)!write(pty.master, "\x1bOQ", 3); // F2: the child's window
    ASSERT_TRUE(pty.read_until(out, "Child window: press Enter"));
    const std::size_t child_end = out.size();
    (void)!write(pty.master, "\r", 1);
    ASSERT_TRUE(pty.read_until(out, "Child wrote: hello from the child"));
    const std::string after = out.substr(child_end);
    // No line feed at the bottom (which would scroll the screen) and no clear
    // and full repaint: only the cells that changed are drawn.
    EXPECT_EQ(after.find("\r\n"), std::string::npos);
    EXPECT_EQ(after.find("\x1b[2J"), std::string::npos);
    EXPECT_LT(after.size(), 1500u);
    (void)!write(pty.master, "\x1b", 1); // Esc ends the program
    const int status = ptytest::finish(pid);
    alarm(0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
