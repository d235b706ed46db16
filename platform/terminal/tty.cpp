// The tty owner: termios raw mode, its restore on every exit path, and the
// SIGWINCH self-pipe. The signal handlers only use async-signal-safe calls.
#include "platform/terminal/tty.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace plat::term::tty {
namespace {

// Keeps one process-wide record of the terminal: descriptors, saved settings, leave bytes and
// owner pid. take() fills it, then arms the handlers and switches to raw mode; restore(), the exit
// hook and the fatal signals all end in restore_now(), which acts once per take and only in the
// owner. Window resizes travel separately, from the SIGWINCH handler through a flag and a pipe to
// take_resized().
constexpr int kFatalSignals[] = {SIGTERM, SIGINT,  SIGHUP, SIGQUIT,
                                 SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

int in_fd = -1, out_fd = -1;
pid_t owner = 0;
// Starts at 1, so there is nothing to give back before the first take.
volatile std::sig_atomic_t restored = 1;
struct termios saved {};
// A fixed buffer, so the signal handler needs no allocation; take() cuts longer text to 512 bytes.
char leave_bytes[512];
std::size_t leave_len = 0;

int winch_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;

// Continues after partial writes and EINTR; another error drops the rest.
void write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void restore_now() {
    if (owner == 0 || owner != getpid() || restored) return;
    // Set before the writes, so a signal landing during them does not send the leave bytes again.
    restored = 1;
    int e = errno;
    write_all(out_fd, leave_bytes, leave_len);
    tcsetattr(in_fd, TCSANOW, &saved);
    errno = e;
}

// SA_RESETHAND: the signal is re-raised with its default action, which the
// handler's return then delivers.
void on_fatal(int sig) {
    restore_now();
    raise(sig);
}

// The pipe does not block: when it is full the write fails, but the descriptor is already
// readable.
void on_winch(int) {
    int e = errno;
    resized = 1;
    char c = 'w';
    (void)!::write(winch_pipe[1], &c, 1);
    errno = e;
}

void at_exit() {
    restore_now();
}

void install_fatal_handlers() {
    for (int sig : kFatalSignals) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue; // an ignored signal ends nothing
        struct sigaction sa {};
        sa.sa_handler = on_fatal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        sigaction(sig, &sa, nullptr);
    }
}

} // namespace

bool take(int in, int out, std::string_view enter, std::string_view leave) {
    struct termios t {};
    if (tcgetattr(in, &t) != 0) return false;
    static bool exit_hook = false;
    // Registered once, however often the terminal is taken.
    if (!exit_hook) {
        std::atexit(at_exit);
        exit_hook = true;
    }
    in_fd = in;
    out_fd = out;
    saved = t;
    leave_len = leave.size() < sizeof leave_bytes ? leave.size() : sizeof leave_bytes;
    std::memcpy(leave_bytes, leave.data(), leave_len);
    owner = getpid();
    restored = 0;
    // Installed before the switch to raw mode, so a signal in between already finds the settings
    // to restore.
    install_fatal_handlers();

    // Raw: bytes as typed, no echo, no signals from the keyboard (Ctrl-C is a key).
    t.c_iflag &=
        static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    t.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    // A read waits for at least one byte, with no timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(in, TCSANOW, &t);
    write_all(out, enter.data(), enter.size());
    return true;
}

void restore() {
    restore_now();
}
bool owned() {
    return owner != 0 && owner == getpid() && !restored;
}

std::uint8_t erase_char(int fd) {
    struct termios t {};
    if (tcgetattr(fd, &t) != 0) return 0x7F;
    cc_t e = t.c_cc[VERASE];
    return e == _POSIX_VDISABLE ? 0x7F : static_cast<std::uint8_t>(e);
}

bool window_size(int fd, int& rows, int& cols) {
    struct winsize ws {};
    // A terminal can report 0 by 0 when no size was set; rows and cols then stay untouched.
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    rows = ws.ws_row;
    cols = ws.ws_col;
    return true;
}

int resize_fd() {
    if (winch_pipe[0] >= 0) return winch_pipe[0];
    // Non-blocking also lets the drain loop in take_resized() end once the pipe is empty.
    if (pipe2(winch_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, nullptr);
    return winch_pipe[0];
}

bool take_resized() {
    if (winch_pipe[0] >= 0) {
        char buf[64];
        // Several resizes collapse into one report.
        while (::read(winch_pipe[0], buf, sizeof buf) > 0) {
        }
    }
    bool r = resized != 0;
    resized = 0;
    return r;
}

} // namespace plat::term::tty
