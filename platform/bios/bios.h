// The emulated PC BIOS and the register-only DOS functions: a full-register
// software-interrupt call over the shared DOS machine's memory.
#pragma once

#include <cstdint>

namespace plat::bios {

struct Regs {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
    std::uint16_t flags = 0;

    std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
    std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
    std::uint8_t bl() const { return static_cast<std::uint8_t>(bx); }
    std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
    std::uint8_t cl() const { return static_cast<std::uint8_t>(cx); }
    std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
    std::uint8_t dl() const { return static_cast<std::uint8_t>(dx); }
    std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
};

constexpr std::uint16_t kCarry = 0x0001;
constexpr std::uint16_t kZero = 0x0040;

// INT 10h (video), 16h (keyboard) and 21h (console I/O, date, vectors).
// An unknown function leaves the registers as they were and sets the carry flag.
void intr(std::uint8_t n, Regs& r);

// DOS console output: teletype into the video memory; headless, also to stdout.
void console_out(std::uint8_t ch);
void console_write(const char* text);

// Shift-state bits of the BIOS data area.
constexpr std::uint8_t kShiftInsert = 0x80;
constexpr std::uint8_t kShiftCaps = 0x40;
constexpr std::uint8_t kShiftNum = 0x20;
constexpr std::uint8_t kShiftAlt = 0x08;
constexpr std::uint8_t kShiftCtrl = 0x04;

// The keyboard ring of the BIOS data area, filled by the front ends.
bool kbd_push(std::uint8_t ch, std::uint8_t scan); // false when full; Ins toggles insert
bool kbd_empty();
bool kbd_full();
void kbd_clear();
std::uint8_t shift_state();
void set_shift_state(std::uint8_t s);

// The video text page, 80 x 25 cells of (character, attribute).
std::uint8_t* video_page();
void cursor_pos(int& row, int& col);
bool cursor_hidden();

// What the BIOS hands to the front end (the key script or the real terminal).
class Frontend {
  public:
    virtual ~Frontend() = default;
    // The program waits for a key: two keyboard polls with nothing between
    // them, or a blocking read with the ring empty. Fills the ring or ends the run.
    virtual void wait() = 0;
    // Any keyboard poll or read (a typeahead run tops up the ring here).
    virtual void poll() {}
    // The video memory changed.
    virtual void output() {}
    virtual void beep() = 0;
    // The process ends (normally or not), before the terminal is given back.
    virtual void finish() {}
};

// Chooses the front end for this process: the key script when KORVELDIN_KEYS is
// set (or the machine is already headless), else the registered terminal, else
// a clear message and the error exit.
void start_frontend();
void finish_frontend();
Frontend* frontend();
using TerminalFactory = Frontend* (*)();
void set_terminal_factory(TerminalFactory f);

} // namespace plat::bios
