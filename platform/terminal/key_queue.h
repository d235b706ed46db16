// Typed keys on their way from the tty to the BIOS keyboard ring. The keys the
// ring has no room for and the key decoder's state live in the control page,
// so they outlast the process that read them: across EXEC, in either
// direction, the next process to read the keyboard takes them up in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace plat::term {

class KeyQueue {
  public:
    // erase as for KeyDecoder; esc_delay_ns is how long an Esc waits for the
    // key it may prefix.
    KeyQueue(std::uint8_t erase, std::uint64_t esc_delay_ns);

    // Moves queued keys into the BIOS ring while it has room.
    void to_ring();
    bool empty() const;
    // How many tty bytes may be read now: whatever they decode to fits the
    // queue. 0 while it is (nearly) full; the bytes then wait in the terminal.
    std::size_t readable() const;
    // Bytes read from the tty at time now (CLOCK_MONOTONIC, ns).
    void feed(std::string_view bytes, std::uint64_t now);
    // An unfinished key waits for more bytes until due().
    bool pending() const;
    std::uint64_t due() const;
    // Past due (or forced): the unfinished key is taken as it stands.
    void expire(std::uint64_t now, bool force);

  private:
    void queue_keys();

    std::uint8_t erase_;
    std::uint64_t esc_delay_;
    std::vector<KeyCode> keys_;
};

} // namespace plat::term
