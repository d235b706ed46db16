// The headless front end: hands out scripted keys at waits, applies snaps and
// Alt events, logs beeps and writes the exit dump.
#include "platform/bios/headless.h"
#include "platform/bios/bios_internal.h"
#include "platform/cp437/cp437.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"
#include "platform/settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace plat::bios {
namespace {

using machine::EventKind;

std::string dump_dir() {
    // An empty setting turns off both the dumps and the beep log.
    return settings::text(settings::Id::Screen);
}

class Headless final : public Frontend {
  public:
    // Uses up script events until one of them ends this wait. With "<snap fault><Enter>" the first
    // call writes the dump and the second pushes the key.
    void wait() override {
        machine::ControlPage& cp = machine::control();
        top_up();
        if (!kbd_empty()) return;
        while (cp.script_pos < cp.script_len) {
            // The position moves on before the event is handled, so an event that returns is not
            // played twice.
            const machine::ScriptEvent& e = cp.script[cp.script_pos++];
            switch (e.kind) {
            case EventKind::Key: kbd_push(e.ch, e.scan); return;
            // Returning here lets the program see the new shift state before the next event is
            // played.
            case EventKind::AltDown: set_shift_state(shift_state() | kShiftAlt); return;
            case EventKind::AltUp:
                set_shift_state(shift_state() & static_cast<std::uint8_t>(~kShiftAlt));
                return;
            case EventKind::Snap: write_snap(cp.script_text + e.text_off); return;
            case EventKind::Typeahead:
                cp.typeahead = 1;
                top_up();
                // When no key follows directly, the loop goes on to the next event instead of
                // returning with nothing done.
                if (!kbd_empty()) return;
                break;
            case EventKind::Wait: cp.typeahead = 0; break;
            }
        }
        // Script at its end and ring empty: the program would wait for ever, so the run stops with
        // exit code 3.
        cp.exhausted = 1;
        std::fputs("key script exhausted\n", stderr);
        machine::unwind_exit(3);
    }

    void poll() override { top_up(); }

    void beep() override {
        std::string dir = dump_dir();
        if (dir.empty()) return;
        // Appends one line per beep with the number of keys read so far, which places the beep
        // within the script.
        std::ofstream f(dir + "/beeps.txt", std::ios::app);
        f << machine::control().keys_read << '\n';
    }

    void finish() override {
        // A child process that ends must not write the exit dump in place of the root.
        if (!machine::is_root()) return;
        write_snap("exit");
    }

  private:
    // Inside a typeahead run, keys up to the next <wait> are available at once.
    static void top_up() {
        machine::ControlPage& cp = machine::control();
        // A full ring stops the loop before a key is fetched, so none is lost; the rest follow at
        // later polls.
        while (cp.typeahead && cp.script_pos < cp.script_len && !kbd_full()) {
            const machine::ScriptEvent& e = cp.script[cp.script_pos];
            if (e.kind == EventKind::Wait) {
                cp.typeahead = 0;
                ++cp.script_pos;
                break;
            }
            // A snap or Alt event stays in the script for wait() to play. The typeahead flag
            // remains set, so the keys after it still come at once.
            if (e.kind != EventKind::Key) break;
            kbd_push(e.ch, e.scan);
            ++cp.script_pos;
        }
    }
};

} // namespace

Frontend* headless_frontend() {
    static Headless h;
    return &h;
}

std::string screen_dump() {
    return screen_dump(video_page());
}

// A cell is two bytes, character then attribute: row 22, column 0 starts at offset 2 * 22 * 80 =
// 3520.
std::string screen_dump(const std::uint8_t* v) {
    std::string out;
    for (int r = 0; r < 25; ++r) {
        std::string row;
        for (int c = 0; c < 80; ++c)
            row.push_back(static_cast<char>(v[2 * (r * 80 + c)]));
        // The text is converted to UTF-8, so a row may be longer than 80 bytes; attribute rows are
        // always 160 digits.
        out += cp437::display_utf8(row);
        out += '\n';
    }
    out += '\n';
    static const char hex[] = "0123456789ABCDEF";
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            std::uint8_t a = v[2 * (r * 80 + c) + 1];
            out += hex[a >> 4];
            out += hex[a & 15];
        }
        out += '\n';
    }
    return out;
}

void write_snap(std::string_view name) {
    std::string dir = dump_dir();
    if (dir.empty()) return;
    // An existing file is replaced, so a script snap named "exit" would be overwritten when the
    // root process finishes.
    std::ofstream f(dir + "/" + std::string(name) + ".txt", std::ios::binary | std::ios::trunc);
    f << screen_dump();
}

} // namespace plat::bios
