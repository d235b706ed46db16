// The interrupt dispatcher, the wait rule and the choice of front end.
#include "platform/bios/bios_internal.h"
#include "platform/bios/headless.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"
#include "platform/settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace plat::bios {
namespace {

// Null before start_frontend and after finish_frontend, so users of it test it first.
Frontend* current = nullptr;
TerminalFactory terminal_factory = nullptr;

// intr does not count these calls as activity. A program that loops on them is idle, and the wait
// rule must be able to see that.
bool is_poll(std::uint8_t n, const Regs& r) {
    if (n == 0x16) return r.ah() == 0x01 || r.ah() == 0x11 || r.ah() == 0x02 || r.ah() == 0x12;
    return n == 0x21 && r.ah() == 0x06 && r.dl() == 0xFF;
}

// A keyboard read or status poll (not a shift-state read).
bool is_key_call(std::uint8_t n, const Regs& r) {
    // The test <= 0x01 takes in the blocking read 00h as well as the poll 01h; is_poll leaves
    // blocking reads out.
    if (n == 0x16) return r.ah() <= 0x01 || r.ah() == 0x10 || r.ah() == 0x11;
    return n == 0x21 && r.ah() == 0x06 && r.dl() == 0xFF;
}

} // namespace

void intr(std::uint8_t n, Regs& r) {
    machine::attach();
    if (!is_poll(n, r)) machine::note_activity();
    if (is_key_call(n, r)) machine::handover(machine::Handover::KeyPoll);
    switch (n) {
    case 0x10: int10(r); break;
    case 0x16: int16(r); break;
    case 0x21: int21(r); break;
    // Carry is set but not cleared here or in int16, so a caller that tests it must pass flags in
    // with the bit off.
    default: r.flags |= kCarry; break;
    }
}

// A single look at the keyboard during work, such as a cancel poll, must not use up a scripted
// key, so only a repeated empty poll counts as waiting.
void empty_poll() {
    machine::ControlPage& cp = machine::control();
    if (current) current->poll();
    if (!kbd_empty()) return;
    // The first empty poll makes the count 1 and returns; the second makes it 2, resets it and
    // waits. wait() may still leave the ring empty, so int16 peeks again afterwards.
    if (++cp.poll_run >= 2) {
        cp.poll_run = 0;
        machine::handover(machine::Handover::KeyWait);
        if (current) current->wait();
    }
}

void key_taken() {
    machine::ControlPage& cp = machine::control();
    cp.poll_run = 0;
    ++cp.keys_read;
    // The key just taken freed a place in the ring, which a typeahead run can fill at once.
    if (current) current->poll();
}

void wait_for_key() {
    if (current) current->poll();
    // A loop, because the headless wait() also returns after a snap or an Alt event without having
    // pushed a key.
    while (kbd_empty()) {
        machine::handover(machine::Handover::KeyWait);
        if (!current) {
            std::fputs("? Error: no keyboard\n", stderr);
            machine::unwind_exit(1);
        }
        current->wait();
    }
}

void console_out(std::uint8_t ch) {
    machine::note_activity();
    teletype(ch);
    if (current) current->output();
    // Headless output is copied to stdout as the raw byte, without the bell (7). A failed write is
    // ignored.
    if (machine::control().headless && ch != 7) {
        char c = static_cast<char>(ch);
        (void)!write(1, &c, 1);
    }
}

void console_write(const char* text) {
    for (; *text; ++text)
        console_out(static_cast<std::uint8_t>(*text));
}

Frontend* frontend() {
    return current;
}
void set_terminal_factory(TerminalFactory f) {
    terminal_factory = f;
}

namespace {
// During long work without screen output (database, files, printer) the
// terminal still gets its chance to show what the screen holds.
void on_activity() {
    if (current) current->output();
}
} // namespace

void start_frontend() {
    if (current) return;
    machine::attach();
    machine::ControlPage& cp = machine::control();
    const std::string script = settings::text(settings::Id::Keys);
    const char* keys = script.c_str();
    // Only the root process loads the script. The headless flag sits in the control page, where
    // the test below finds it even if this process loaded nothing.
    if (machine::is_root() && !script.empty()) {
        std::string err;
        if (!load_key_script(keys, err)) {
            std::fprintf(stderr, "? Error: key script %s: %s\n", keys, err.c_str());
            machine::unwind_exit(1);
        }
        cp.headless = 1;
    }
    if (cp.headless) {
        current = headless_frontend();
        return;
    }
    if (terminal_factory) current = terminal_factory();
    // Reached only with a real terminal, since the headless branch has already returned.
    if (current) machine::set_activity_hook(on_activity);
    if (!current) {
        std::fputs("? Error: no terminal is available here; set KORVELDIN_KEYS to a key script to "
                   "run without one\n",
                   stderr);
        machine::unwind_exit(1);
    }
}

void finish_frontend() {
    // finish() runs while current is still set; after that a new start_frontend would choose
    // again.
    if (current) current->finish();
    current = nullptr;
    machine::set_activity_hook(nullptr);
}

} // namespace plat::bios
