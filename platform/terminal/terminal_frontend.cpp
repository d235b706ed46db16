// The real terminal's BIOS front end: draws at waits and, during long work, on
// output every 50 ms; reads the tty into the BIOS keyboard ring through the shared
// key queue; follows resizes. Only the root process owns the tty.
#include "platform/terminal/terminal.h"

#include "platform/bios/bios.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"
#include "platform/settings/settings.h"
#include "platform/terminal/key_queue.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/tty.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace plat::term {
namespace {

constexpr std::uint64_t kDrawIntervalNs = 50'000'000;
constexpr std::uint64_t kMs = 1'000'000;

std::uint64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(ts.tv_nsec);
}

// How long an Esc waits for the key it may prefix: 50 ms, or ESCDELAY (ms) as
// for curses programs, so a slow Esc-then-key can be allowed.
std::uint64_t esc_delay_ns() {
    return static_cast<std::uint64_t>(settings::esc_delay_ms()) * kMs;
}

class TerminalFrontend final : public bios::Frontend {
  public:
    TerminalFrontend(TermCaps caps, int in, int out)
        : caps_(std::move(caps)), sink_(out), renderer_(caps_, sink_),
          keys_(tty::erase_char(in), esc_delay_ns()), in_(in), out_(out) {
        tty::resize_fd();
    }

    const TermCaps& caps() const { return caps_; }

    // Draw, then block until a key is in the ring.
    void wait() override {
        for (;;) {
            keys_.to_ring();
            draw();
            if (!bios::kbd_empty()) break;
            pollfd fds[2] = {{tty::resize_fd(), POLLIN, 0}, {in_, POLLIN, 0}};
            // While the message for a small terminal is up, keys stay unread.
            nfds_t n = small_shown_ ? 1 : 2;
            int timeout = -1;
            if (keys_.pending()) {
                std::uint64_t due = keys_.due(), now = now_ns();
                timeout = due > now ? static_cast<int>((due - now + kMs - 1) / kMs) : 0;
            }
            int r = ::poll(fds, n, timeout);
            if (r < 0) {
                if (errno == EINTR) continue;
                hangup();
            }
            if (r == 0) keys_.expire(now_ns(), true);
            if (n == 2 && fds[1].revents) read_keys();
            if (!bios::kbd_empty()) break;
        }
        // The screen is as drawn when the key comes: the 50 ms count starts
        // here, so a quick answer to the key is drawn whole at the next wait.
        machine::control().last_draw_ns = now_ns();
    }

    // Keyboard polls and reads: take what was typed, without waiting.
    void poll() override {
        keys_.to_ring();
        if (!small_shown_ && keys_.empty() && !bios::kbd_full()) {
            pollfd p{in_, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) read_keys();
        }
        keys_.expire(now_ns(), false);
        draw_if_due();
    }

    void output() override { draw_if_due(); }
    void beep() override { renderer_.beep(); }
    void finish() override { tty::restore(); }

    // A child about to print an error report: below the screen, and the next
    // draw (the parent's) repaints everything.
    void child_restore() {
        std::string s = caps_.sgr0 + caps_.go(kRows - 1, 0) + caps_.cnorm + "\r\n";
        sink_.write(s);
        machine::control().drawn_valid = 0;
    }

  private:
    void draw_if_due() {
        if (now_ns() - machine::control().last_draw_ns >= kDrawIntervalNs) draw();
    }

    void draw() {
        machine::ControlPage& cp = machine::control();
        check_size();
        DrawnScreen d{cp.drawn, &cp.drawn_valid, &cp.drawn_cursor, &cp.drawn_shape};
        if (rows_ < kRows || cols_ < kCols) {
            if (!small_shown_) renderer_.draw_too_small(rows_, cols_, d);
            small_shown_ = true;
        } else {
            small_shown_ = false;
            renderer_.draw(frame(), d);
        }
        cp.last_draw_ns = now_ns();
    }

    // The window size on the first draw and after every SIGWINCH; a new size
    // is drawn in full.
    void check_size() {
        bool resized = tty::take_resized();
        if (size_known_ && !resized) return;
        int r = kRows, c = kCols;
        if (!tty::window_size(out_, r, c)) r = kRows, c = kCols;
        if (resized) {
            machine::control().drawn_valid = 0;
            small_shown_ = false;
        }
        rows_ = r;
        cols_ = c;
        size_known_ = true;
    }

    static Frame frame() {
        Frame f{};
        f.cells = bios::video_page();
        bios::cursor_pos(f.cursor_row, f.cursor_col);
        f.cursor_hidden = bios::cursor_hidden();
        // Cursor shape in the BIOS data area: end line at 60h, start line at 61h.
        const std::uint8_t* bda = machine::linear(machine::kBiosData);
        int start = bda[0x61] & 0x1F, end = bda[0x60] & 0x1F;
        f.block_cursor = end - start >= 2;
        return f;
    }

    // The ring holds 15 keys; the rest wait in the shared queue, and what the
    // queue cannot take stays unread in the terminal.
    void read_keys() {
        char buf[256];
        std::size_t want = std::min(sizeof buf, keys_.readable());
        if (want == 0) return;
        ssize_t n = ::read(in_, buf, want);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) hangup();
        keys_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now_ns());
    }

    [[noreturn]] void hangup() {
        tty::restore();
        std::fputs("? Error: the terminal was closed\n", stderr);
        machine::unwind_exit(1);
    }

    TermCaps caps_;
    FdSink sink_;
    Renderer renderer_;
    KeyQueue keys_;
    int in_, out_;
    int rows_ = kRows, cols_ = kCols;
    bool size_known_ = false;
    bool small_shown_ = false;
};

std::unique_ptr<TerminalFrontend> active;

// What the owner writes when it gives the terminal back.
std::string leave_sequence(const TermCaps& c) {
    std::string s = c.sgr0 + c.cursor_style_reset + c.cnorm;
    s += c.rmcup.empty() ? c.clear : c.rmcup;
    return s;
}

bios::Frontend* make_frontend() {
    if (!isatty(0) || !isatty(1)) return nullptr;
    std::string err;
    std::optional<TermCaps> caps = load_caps(nullptr, 1, err);
    if (!caps) {
        std::fprintf(stderr, "? Error: %s\n", err.c_str());
        return nullptr;
    }
    active = std::make_unique<TerminalFrontend>(std::move(*caps), 0, 1);
    if (machine::is_root()) {
        const TermCaps& c = active->caps();
        tty::take(0, 1, c.smcup, leave_sequence(c));
        machine::control().term_owner_pid = static_cast<std::int32_t>(getpid());
        machine::control().drawn_valid = 0;
    }
    return active.get();
}

} // namespace

void install() {
    bios::set_terminal_factory(&make_frontend);
}

void restore() {
    if (tty::owned()) {
        tty::restore();
        return;
    }
    if (active && machine::attached() && !machine::is_root()) active->child_restore();
}

} // namespace plat::term
