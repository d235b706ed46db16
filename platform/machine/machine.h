// The shared DOS machine: one emulated 1 MiB conventional memory plus a control
// page, mapped from one file by every process of the machine (menu, program,
// pick-list program). Far addresses index the 1 MiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/control_page.h"

namespace plat::machine {

constexpr std::size_t kMemSize = 1u << 20;

struct FarPtr {
    std::uint16_t seg = 0;
    std::uint16_t off = 0;
    bool null = true;

    static FarPtr make(std::uint16_t s, std::uint16_t o) { return FarPtr{s, o, false}; }
    std::uint32_t linear() const { return (static_cast<std::uint32_t>(seg) << 4) + off; }
    friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

// Fixed places in the memory.
constexpr std::uint32_t kBiosData = 0x400;      // BIOS data area, segment 0040h
constexpr std::uint16_t kDbmSegA = 0x0060;      // database manager data segment
constexpr std::uint16_t kDbmSegB = 0x0070;      // database manager code segment
constexpr std::uint16_t kVideoSeg = 0xB800;     // colour text page 0
constexpr std::uint16_t kHeapFirstSeg = 0x1000; // first paragraph handed out
constexpr std::uint16_t kHeapEndSeg = 0xA000;   // one past the last
// The native segment: its offsets name native routines the same way in every process.
constexpr std::uint16_t kNativeSeg = 0xF000;
constexpr std::uint16_t kNativeIret = 0x0000;    // returns at once (Ctrl-Break off)
constexpr std::uint16_t kNativeDbm = 0x0010;     // database manager entry
constexpr std::uint16_t kNativeCritErr = 0x0020; // critical-error handler: fail the call

// Joins the DOS machine named in the environment, or creates one and names it
// there (this process becomes the root). Idempotent.
void attach();
bool attached();
bool is_root();
int machine_fd();
// Drops this process's mapping (used by tests that build several machines).
void detach();

std::uint8_t* linear(std::uint32_t addr);
std::uint8_t* at(FarPtr p);
ControlPage& control();

FarPtr get_vector(std::uint8_t n);
void set_vector(std::uint8_t n, FarPtr p);

// Stack-like allocation: each EXEC level allocates above its parent's blocks.
// Returns a null FarPtr when there is no room.
FarPtr alloc(std::size_t bytes);
void free(FarPtr p);
// True when the whole object [p, p + size) lies inside one allocated block.
bool object_ok(FarPtr p, std::size_t size);

// Around a child program: exec_leave releases what the child allocated and
// restores vectors 22h to 24h as they were at exec_enter.
void exec_enter();
void exec_leave();

// The notes of the control page: add_note appends one line (cut to what fits);
// notes_from returns what was added after offset at and, when drop is set,
// takes it away; notes_length is where the next note goes.
void add_note(std::string_view line);
std::uint32_t notes_length();
std::string notes_from(std::uint32_t at, bool drop);

// The wait rule (see control_page.h): every platform call other than a
// keyboard-status poll or a shift-state read calls note_activity().
void note_activity();
// Called by note_activity: lets the front end draw during long work.
using ActivityHook = void (*)();
void set_activity_hook(ActivityHook h);

// The moments the process hands over: before EXEC starts a child, at every
// keyboard read or status poll (KeyPoll) and at every wait for a key (KeyWait,
// after the poll's KeyPoll), when the program ends normally (End), and when it
// stops through a fatal report or the error exit (Stop: its unfinished work is
// abandoned). Layers that hold work of their own (the dictionary's open changes
// and read snapshot, file buffers) finish it or let go of it in their hook.
enum class Handover { Exec, KeyPoll, KeyWait, End, Stop };
using HandoverHook = void (*)(Handover why);
// Adds h once (adding it again does nothing); hooks run in the order added.
void add_handover_hook(HandoverHook h);
void handover(Handover why);

} // namespace plat::machine
