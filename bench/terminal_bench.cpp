// Terminal figures: a full-screen draw, the draw after a one-line change (bytes
// sent and time, beside the fewest bytes that change needs), and the whole
// wait-and-draw cycle of a program on a pty.
#include "platform/bios/bios.h"
#include "platform/machine/machine.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace {

using namespace plat::term;

// Counts the bytes without keeping them.
class CountingSink final : public Sink {
  public:
    void write(std::string_view bytes) override { total += bytes.size(); }
    std::size_t total = 0;
};

const TermCaps& caps(const char* name) {
    static TermCaps xterm, linux_console;
    TermCaps& c = std::string(name) == "linux" ? linux_console : xterm;
    if (c.cup.empty()) {
        std::string err;
        c = load_caps(name, 1, err).value();
    }
    return c;
}

// A busy screen: a framed form with coloured fields, as the programs draw.
struct Screen {
    std::uint8_t video[kRows * kCols * 2];
    std::uint8_t drawn[kRows * kCols * 2];
    std::uint8_t valid = 0;
    std::uint16_t cursor = 0xFFFF;
    std::uint8_t shape = 0;

    Screen() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                std::uint8_t ch = static_cast<std::uint8_t>('A' + (r * 7 + c) % 26);
                std::uint8_t attr = 0x1F;
                if (r == 0 || r == kRows - 2) ch = 0xCD;
                if (c == 0 || c == kCols - 1) ch = 0xBA;
                if (r % 3 == 1 && c > 30 && c < 60) attr = 0x70;
                if (r == kRows - 1)
                    attr = 0x30, ch = c % 8 ? ' ' : static_cast<std::uint8_t>('1' + c / 8);
                video[2 * (r * kCols + c)] = ch;
                video[2 * (r * kCols + c) + 1] = attr;
            }
    }
    Frame frame() const { return Frame{video, 21, 10, false, false}; }
    DrawnScreen state() { return DrawnScreen{drawn, &valid, &cursor, &shape}; }
    // Row 22, the message line, gets a new text.
    void change_line(int round) {
        for (int c = 0; c < kCols; ++c) {
            video[2 * (22 * kCols + c)] = static_cast<std::uint8_t>('a' + (c + round) % 26);
            video[2 * (22 * kCols + c) + 1] = 0x4E;
        }
    }
};

void full_draw(benchmark::State& st, const char* term) {
    CountingSink sink;
    Renderer r(caps(term), sink);
    Screen s;
    std::size_t bytes = 0;
    for (auto _ : st) {
        s.valid = 0;
        bytes = r.draw(s.frame(), s.state());
        benchmark::DoNotOptimize(bytes);
    }
    st.counters["bytes"] = static_cast<double>(bytes);
}

void line_change(benchmark::State& st, const char* term) {
    CountingSink sink;
    const TermCaps& c = caps(term);
    Renderer r(c, sink);
    Screen s;
    r.draw(s.frame(), s.state());
    std::size_t bytes = 0;
    int round = 0;
    for (auto _ : st) {
        s.change_line(++round);
        bytes = r.draw(s.frame(), s.state());
        benchmark::DoNotOptimize(bytes);
    }
    // The least any renderer must send: one address, one colour setting
    // (reset, bright as the terminal shows it, foreground, background), the
    // 80 characters, and the cursor put back.
    std::size_t fg = c.colors >= 16 ? 11 : 3; // bright yellow
    std::size_t least = c.go(22, 0).size() + c.sgr0.size() + c.setaf[fg].size() +
                        c.setab[1].size() + 80 + c.go(21, 10).size();
    if (c.colors < 16) least += c.bold.size();
    st.counters["bytes"] = static_cast<double>(bytes);
    st.counters["least_bytes"] = static_cast<double>(least);
}

void unchanged(benchmark::State& st) {
    CountingSink sink;
    Renderer r(caps("xterm-256color"), sink);
    Screen s;
    r.draw(s.frame(), s.state());
    for (auto _ : st)
        benchmark::DoNotOptimize(r.draw(s.frame(), s.state()));
}

// The key side of the cycle: one Alt-F5 decoded.
void decode_key(benchmark::State& st) {
    KeyDecoder d;
    std::vector<KeyCode> out;
    for (auto _ : st) {
        out.clear();
        d.feed("\x1b[15;3~", out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The whole cycle on a pty, as a program meets it: the program (a child
// process on the real front end) rewrites row 22 through 160 BIOS calls and
// waits; the draw reaches the pty; a key typed there ends the wait.
void bios_write_line(int round) {
    namespace bios = plat::bios;
    for (int c = 0; c < kCols; ++c) {
        bios::Regs r;
        r.ax = 0x0200;
        r.dx = static_cast<std::uint16_t>(22 << 8 | c);
        bios::intr(0x10, r);
        r.ax = static_cast<std::uint16_t>(0x0900 | ('0' + round % 10));
        r.bx = 0x4E;
        r.cx = 1;
        bios::intr(0x10, r);
    }
    bios::Regs r;
    r.ax = 0x0200;
    r.dx = 21 << 8 | 10;
    bios::intr(0x10, r);
}

[[noreturn]] void cycle_program() {
    namespace bios = plat::bios;
    setenv("TERM", "xterm-256color", 1);
    unsetenv("KORVELDIN_KEYS");
    unsetenv("KORVELDIN_MACHINE");
    plat::machine::attach();
    bios_write_line(0); // also puts the cursor at (21, 10)
    plat::term::install();
    bios::start_frontend();
    for (int round = 1;; ++round) {
        bios::Regs r;
        r.ax = 0;
        bios::intr(0x16, r); // waits: draws, then blocks
        if ((r.ax & 0xFF) == 'q') break;
        bios_write_line(round);
    }
    bios::finish_frontend();
    std::_Exit(0);
}

void wait_cycle_pty(benchmark::State& st) {
    int master = -1, slave = -1;
    struct winsize ws {};
    ws.ws_row = kRows;
    ws.ws_col = kCols;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
        st.SkipWithError("no pty");
        return;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        login_tty(slave);
        cycle_program();
    }
    close(slave);
    const std::string cursor = "\x1b[22;11H"; // each draw ends by putting the cursor back
    std::string got;
    char buf[8192];
    auto read_draw = [&](const std::string& end) {
        got.clear();
        while (!got.ends_with(end)) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return false;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    };
    read_draw("\x1b[4 q"); // the first, full draw ends with the cursor shape
    std::size_t bytes = 0;
    for (auto _ : st) {
        (void)!write(master, "x", 1);
        if (!read_draw(cursor)) {
            st.SkipWithError("program gone");
            break;
        }
        bytes = got.size();
    }
    (void)!write(master, "q", 1);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    st.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(full_draw, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(full_draw, linux, "linux");
BENCHMARK_CAPTURE(line_change, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(line_change, linux, "linux");
BENCHMARK(unchanged);
BENCHMARK(decode_key);
BENCHMARK(wait_cycle_pty)->UseRealTime();

} // namespace
