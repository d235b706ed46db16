// The terminal front end end to end on a pty: a small program in a child
// process draws, reads keys through INT 16h and ends; the test types on the
// pty's master side and reads what the program saw and what was drawn.
#include "platform/bios/bios.h"
#include "platform/machine/machine.h"
#include "platform/terminal/terminal.h"

#include "platform/terminal/tests/pty_child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/ioctl.h>

namespace {

namespace bios = plat::bios;
namespace machine = plat::machine;
using ptytest::Pty;

const std::string kEnterAlt = "\x1b[?1049h"; // xterm-256color smcup starts so
const std::string kLeaveAlt = "\x1b[?1049l"; // and rmcup

void write_text(int row, int col, const char* text, std::uint8_t attr) {
    for (; *text; ++text, ++col) {
        bios::Regs r;
        r.ax = 0x0200;
        r.dx = static_cast<std::uint16_t>(row << 8 | col);
        bios::intr(0x10, r);
        r.ax = static_cast<std::uint16_t>(0x0900 | static_cast<std::uint8_t>(*text));
        r.bx = attr;
        r.cx = 1;
        bios::intr(0x10, r);
    }
}

// The program: shows HELLO, reports every key (INT 16h word, then the shift
// byte) on report_fd until "q"; "e" takes the error exit.
void program(int report_fd) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("KORVELDIN_KEYS");
    unsetenv("KORVELDIN_MACHINE");
    unsetenv("ESCDELAY");
    machine::attach();
    write_text(0, 0, "HELLO", 0x1E); // before the front end, so the first draw holds it whole
    plat::term::install();
    bios::start_frontend();
    for (;;) {
        bios::Regs r;
        r.ax = 0x0000;
        bios::intr(0x16, r);
        std::uint8_t rep[3] = {static_cast<std::uint8_t>(r.ax),
                               static_cast<std::uint8_t>(r.ax >> 8), bios::shift_state()};
        (void)!write(report_fd, rep, 3);
        if ((r.ax & 0xFF) == 'q') break;
        if ((r.ax & 0xFF) == 'e') { // the run-time error exit
            plat::term::restore();
            std::fputs("? Error: boom\n", stderr);
            std::exit(1);
        }
    }
    bios::finish_frontend();
    std::exit(0);
}

struct Session {
    Pty pty;
    int report[2] = {-1, -1};
    pid_t pid = -1;
    std::string screen;

    Session() {
        alarm(30); // a hung exchange fails the run instead of blocking it
        EXPECT_EQ(pipe(report), 0);
        int w = report[1];
        pid = ptytest::start(pty, [w] { program(w); });
        close(report[1]);
        EXPECT_TRUE(pty.read_until(screen, "HELLO"));
    }
    ~Session() {
        close(report[0]);
        alarm(0);
    }

    // Types bytes, returns the (word, shift) the program read.
    std::pair<std::uint16_t, std::uint8_t> key(const std::string& bytes) {
        (void)!write(pty.master, bytes.data(), bytes.size());
        std::uint8_t rep[3] = {0, 0, 0};
        std::size_t got = 0;
        while (got < 3) {
            ssize_t n = read(report[0], rep + got, 3 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        EXPECT_EQ(got, 3u) << "no key for " << bytes;
        screen += pty.drain();
        return {static_cast<std::uint16_t>(rep[0] | rep[1] << 8), rep[2]};
    }
};

TEST(TerminalFrontend, KeysReachTheProgramAndTheTerminalIsGivenBack) {
    Session run;
    EXPECT_TRUE(run.screen.starts_with(kEnterAlt));
    EXPECT_NE(run.screen.find("\x1b[93m\x1b[44mHELLO"), std::string::npos);
    struct Expect {
        const char* bytes;
        std::uint16_t word;
    };
    const Expect keys[] = {
        {"\x1bOP", 0x3B00},     // F1
        {"\x1b[15;3~", 0x6C00}, // Alt-F5
        {"\x1b[17;3~", 0x6D00}, // Alt-F6
        {"\x1b[Z", 0x0F00},     // Shift-Tab
        {"\x7f", 0x0E08},       // Backspace (the pty's erase character)
        {"\x08", 0x0E7F},       // Ctrl-Backspace
        {"\x1b[5;5~", 0x8400},  // Ctrl-PgUp
        {"\x1b[1;5H", 0x7700},  // Ctrl-Home
        {"\x1b", 0x011B},       // a lone Esc, after the timeout
        {"\x1bx", 0x2D00},      // Alt-X
        {"\xc3\xa9", 0x0082},   // e acute in CP437
    };
    for (const Expect& k : keys)
        EXPECT_EQ(run.key(k.bytes).first, k.word) << k.bytes;
    auto [ins, shift] = run.key("\x1b[2~");
    EXPECT_EQ(ins, 0x5200);
    EXPECT_TRUE(shift & bios::kShiftInsert) << "Ins toggles the insert state";
    EXPECT_FALSE(run.key("\x1b[2~").second & bios::kShiftInsert);
    run.key("q");
    int status = ptytest::finish(run.pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(run.pty.canonical());
    run.screen += run.pty.drain();
    EXPECT_NE(run.screen.rfind(kLeaveAlt), std::string::npos);
}

// Far more than the BIOS ring and the shared queue hold, typed at once: the
// keys wait in the terminal and come out whole and in order.
TEST(TerminalFrontend, TwoThousandKeysTypedAtOnceArriveInOrder) {
    Session run;
    const std::string letters = "abcdfghijklmnoprstuvwxyz"; // no "e" or "q"
    std::string burst;
    for (int i = 0; i < 2000; ++i)
        burst.push_back(letters[static_cast<std::size_t>(i) % letters.size()]);
    for (std::size_t at = 0; at < burst.size();) {
        ssize_t n = write(run.pty.master, burst.data() + at, burst.size() - at);
        ASSERT_GT(n, 0);
        at += static_cast<std::size_t>(n);
    }
    std::string got;
    std::uint8_t rep[3];
    std::size_t part = 0;
    while (got.size() < burst.size()) {
        ssize_t n = read(run.report[0], rep + part, 3 - part);
        ASSERT_GT(n, 0) << "after " << got.size() << " keys";
        part += static_cast<std::size_t>(n);
        if (part < 3) continue;
        got.push_back(static_cast<char>(rep[0]));
        part = 0;
    }
    EXPECT_EQ(got, burst);
    run.key("q");
    EXPECT_TRUE(WIFEXITED(ptytest::finish(run.pid)));
}

TEST(TerminalFrontend, SigtermWhileWaitingGivesTheTerminalBack) {
    Session run;
    kill(run.pid, SIGTERM);
    int status = ptytest::finish(run.pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(run.pty.canonical());
    EXPECT_NE((run.screen + run.pty.drain()).find(kLeaveAlt), std::string::npos);
}

TEST(TerminalFrontend, ErrorExitReportAppearsAfterTheRestore) {
    Session run;
    run.key("e");
    int status = ptytest::finish(run.pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(run.pty.canonical());
    std::string all = run.screen + run.pty.drain();
    std::size_t leave = all.find(kLeaveAlt), report = all.find("? Error: boom");
    ASSERT_NE(report, std::string::npos);
    EXPECT_LT(leave, report);
    EXPECT_EQ(all.find(kLeaveAlt, leave + 1), std::string::npos) << "given back once";
}

TEST(TerminalFrontend, SmallTerminalShowsAMessageUntilItGrows) {
    Session run;
    struct winsize ws {};
    ws.ws_row = 20;
    ws.ws_col = 60;
    ioctl(run.pty.master, TIOCSWINSZ, &ws);
    std::string seen;
    ASSERT_TRUE(run.pty.read_until(seen, "60 x 20"));
    // A key typed now waits; growing the window redraws the screen in full.
    (void)!write(run.pty.master, "a", 1);
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(run.pty.master, TIOCSWINSZ, &ws);
    seen.clear();
    ASSERT_TRUE(run.pty.read_until(seen, "HELLO"));
    EXPECT_NE(seen.find("\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_EQ(run.key("").first, 'a' | 0x1E00);
    run.key("q");
    EXPECT_TRUE(WIFEXITED(ptytest::finish(run.pid)));
}

} // namespace
