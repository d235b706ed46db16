// The control page beside the 1 MiB: machine state that the DOS programs cannot
// address. Shared by the processes of one machine, so plain fixed-size data only.
#pragma once

#include <cstdint>

namespace plat::machine {

constexpr std::uint32_t kControlMagic = 0x4B4F5256; // "KORV"
constexpr std::uint32_t kControlVersion = 3;
constexpr int kMaxBlocks = 256;
constexpr int kMaxScriptEvents = 32768;
constexpr int kScriptTextSize = 65536;
constexpr int kScreenCells = 2000;
constexpr int kNotesSize = 4096;
constexpr int kKeyQueueKeys = 512;
constexpr int kKeyDecoderStateSize = 48;

struct MemBlock {
    std::uint16_t seg;   // first paragraph of the block
    std::uint16_t paras; // size in paragraphs
    std::uint8_t level;  // EXEC depth of the allocating process
    std::uint8_t used;   // 0: free slot
};

enum class EventKind : std::uint8_t {
    Key,       // ch, scan
    AltDown,   // shift bit 08h on
    AltUp,     // shift bit 08h off
    Snap,      // text at text_off
    Typeahead, // following keys available at once
    Wait,      // ends a typeahead run
};

struct ScriptEvent {
    EventKind kind;
    std::uint8_t ch;
    std::uint8_t scan;
    std::uint8_t pad;
    std::uint32_t text_off; // into ControlPage::script_text, NUL-terminated
};

struct ControlPage {
    std::uint32_t magic;
    std::uint32_t version;
    std::int32_t root_pid;
    std::uint8_t exec_level; // EXEC depth of the running process

    // Allocation table of the 1 MiB heap.
    MemBlock blocks[kMaxBlocks];
    // Vectors 22h-24h saved per EXEC level (4 bytes each).
    std::uint8_t saved_vectors[16][12];

    // Wait rule: consecutive keyboard polls with nothing else between them.
    std::uint32_t poll_run;

    // Headless key script.
    std::uint8_t headless;
    std::uint8_t exhausted;
    std::uint8_t typeahead; // inside a <typeahead> run
    std::uint32_t script_len;
    std::uint32_t script_pos;
    std::uint32_t keys_read;
    ScriptEvent script[kMaxScriptEvents];
    char script_text[kScriptTextSize];

    // Terminal: who owns it and the screen as last drawn.
    std::int32_t term_owner_pid;
    std::uint8_t drawn_valid;
    std::uint8_t drawn[kScreenCells * 2];
    std::uint16_t drawn_cursor; // row * 80 + column, 0xFFFF hidden
    std::uint64_t last_draw_ns;
    std::uint8_t drawn_shape; // cursor style last sent: 0 none yet, 1 block, 2 line

    // Keys read from the tty on their way to the BIOS ring, so that what one
    // process read reaches whichever process reads next: the keys the ring had
    // no room for (character, scan code pairs, oldest first), the key decoder's
    // state between reads and when its last byte came.
    std::uint16_t key_queue_head;
    std::uint16_t key_queue_len;
    std::uint8_t key_queue[kKeyQueueKeys * 2];
    std::uint8_t key_decoder[kKeyDecoderStateSize];
    std::uint64_t key_last_byte_ns;

    // What the programs below the root told the user on their way out (the
    // error exit's report, a printer warning): lines ended by '\n', kept for
    // the root, which owns the screen and the terminal after them.
    std::uint32_t notes_len;
    char notes[kNotesSize];
};

} // namespace plat::machine
