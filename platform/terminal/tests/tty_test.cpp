// Terminal ownership on a pty: raw mode while owned, the settings given back on
// a normal end, at exit and on the terminating signals (then re-raised), and
// never by a process that does not own the terminal.
#include "platform/terminal/tty.h"

#include "platform/terminal/tests/pty_child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/ioctl.h>

namespace {

namespace tty = plat::term::tty;
using ptytest::Pty;

// The ownership tests fork a child on a fresh pty, let it take the terminal and end in a given
// way; the parent then checks the exit status, the settings and the exact bytes written. A failed
// expectation inside the child would not reach the parent's test result, so the child reports
// trouble through exit codes from 90 up. The last two tests call the tty functions in the test
// process itself.
bool raw_now() {
    struct termios t {};
    tcgetattr(0, &t);
    return !(t.c_lflag & (ICANON | ECHO | ISIG));
}

// Uses _exit, so that no exit hook runs and the code reaches the parent as it is.
void take_or_fail() {
    if (!tty::take(0, 1, "<enter>", "<leave>") || !raw_now()) _exit(90);
}

TEST(Tty, TerminatingSignalRestoresThenEndsTheProcess) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        Pty p;
        pid_t pid = ptytest::start(p, [sig] {
            take_or_fail();
            raise(sig);
            // Reached only if the signal did not end the process; the parent then sees a normal
            // exit and fails.
            _exit(91);
        });
        int status = ptytest::finish(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << sig << " status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        // Read through the parent's own slave descriptor, which stays open after the child has
        // ended.
        EXPECT_TRUE(p.canonical()) << "signal " << sig;
        // An exact match, so a second restore would show up as a second <leave>.
        EXPECT_EQ(p.drain(), "<enter><leave>") << "signal " << sig;
    }
}

TEST(Tty, ExitWithoutRestoreIsCaughtAtExit) {
    Pty p;
    pid_t pid = ptytest::start(p, [] {
        take_or_fail();
        // std::exit runs the exit hooks, which _exit would skip.
        std::exit(4);
    });
    int status = ptytest::finish(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_TRUE(p.canonical());
    EXPECT_EQ(p.drain(), "<enter><leave>");
}

TEST(Tty, RestoreHappensOnceAndOwnershipEndsWithIt) {
    Pty p;
    pid_t pid = ptytest::start(p, [] {
        take_or_fail();
        if (!tty::owned()) _exit(92);
        tty::restore();
        if (tty::owned() || raw_now()) _exit(93);
        // The second restore() and the exit hook after it must both write nothing: three chances,
        // one <leave>.
        tty::restore();
        std::exit(0);
    });
    int status = ptytest::finish(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(p.drain(), "<enter><leave>");
}

TEST(Tty, AProcessThatDoesNotOwnTheTerminalLeavesItAlone) {
    Pty p;
    pid_t pid = ptytest::start(p, [] {
        take_or_fail();
        pid_t child = fork();
        if (child == 0) { // inherits the owner's state, but is not the owner
            if (tty::owned()) _exit(94);
            tty::restore();
            std::exit(0); // the exit hook must not restore either
        }
        int st = 0;
        waitpid(child, &st, 0);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) _exit(95);
        // The child has come and gone, and the terminal must still be raw for its owner.
        if (!raw_now()) _exit(96);
        std::exit(0);
    });
    int status = ptytest::finish(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(p.drain(), "<enter><leave>");
}

TEST(Tty, EraseCharacterAndWindowSize) {
    Pty p;
    struct termios t {};
    tcgetattr(p.slave, &t);
    t.c_cc[VERASE] = 8;
    tcsetattr(p.slave, TCSANOW, &t);
    EXPECT_EQ(tty::erase_char(p.slave), 8);
    t.c_cc[VERASE] = 0x7F;
    tcsetattr(p.slave, TCSANOW, &t);
    EXPECT_EQ(tty::erase_char(p.slave), 0x7F);
    // A descriptor that can't be asked falls back to DEL.
    EXPECT_EQ(tty::erase_char(-1), 0x7F);

    struct winsize ws {};
    ws.ws_row = 30;
    ws.ws_col = 100;
    // Set on the master and read from the slave; 30 and 100 differ, so swapped rows and columns
    // would show.
    ioctl(p.master, TIOCSWINSZ, &ws);
    int rows = 0, cols = 0;
    ASSERT_TRUE(tty::window_size(p.slave, rows, cols));
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(cols, 100);
}

TEST(Tty, ResizeSignalWakesTheDescriptor) {
    int fd = tty::resize_fd();
    ASSERT_GE(fd, 0);
    // Clears an earlier resize, so that what poll reports next comes from the signal raised here.
    tty::take_resized();
    raise(SIGWINCH);
    pollfd pf{fd, POLLIN, 0};
    // No waiting is needed: raise() returns only after the handler has run.
    EXPECT_EQ(poll(&pf, 1, 0), 1);
    EXPECT_TRUE(tty::take_resized());
    EXPECT_FALSE(tty::take_resized());
    EXPECT_EQ(poll(&pf, 1, 0), 0);
}

} // namespace
