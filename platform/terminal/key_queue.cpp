// The shared key queue: a ring of (character, scan code) pairs in the control
// page and the decoder state saved beside it after every feed.
#include "platform/terminal/key_queue.h"

#include "platform/bios/bios.h"
#include "platform/machine/machine.h"

#include <span>

namespace plat::term {
namespace {

static_assert(sizeof(machine::ControlPage::key_decoder) == KeyDecoder::kStateSize);

constexpr std::size_t kCapacity = machine::kKeyQueueKeys;
// The most keys one feed or timeout can give beyond one per byte read: what
// the decoder held back (an Esc, an Alt prefix) comes out with the next byte.
constexpr std::size_t kHeldBack = 4;

machine::ControlPage& cp() {
    return machine::control();
}

std::span<std::uint8_t, KeyDecoder::kStateSize> saved_state() {
    return std::span<std::uint8_t, KeyDecoder::kStateSize>(cp().key_decoder);
}

std::size_t room() {
    return kCapacity - cp().key_queue_len;
}

void push(KeyCode k) {
    machine::ControlPage& c = cp();
    if (c.key_queue_len >= kCapacity) return; // readable() keeps this from happening
    std::size_t at = (c.key_queue_head + c.key_queue_len) % kCapacity;
    c.key_queue[2 * at] = k.ch;
    c.key_queue[2 * at + 1] = k.scan;
    ++c.key_queue_len;
}

KeyDecoder loaded(std::uint8_t erase) {
    KeyDecoder d(erase);
    d.load(saved_state());
    return d;
}

} // namespace

KeyQueue::KeyQueue(std::uint8_t erase, std::uint64_t esc_delay_ns)
    : erase_(erase), esc_delay_(esc_delay_ns) {}

void KeyQueue::to_ring() {
    machine::ControlPage& c = cp();
    while (c.key_queue_len > 0 && !bios::kbd_full()) {
        bios::kbd_push(c.key_queue[2 * c.key_queue_head], c.key_queue[2 * c.key_queue_head + 1]);
        c.key_queue_head = static_cast<std::uint16_t>((c.key_queue_head + 1) % kCapacity);
        --c.key_queue_len;
    }
    if (c.key_queue_len == 0) c.key_queue_head = 0;
}

bool KeyQueue::empty() const {
    return cp().key_queue_len == 0;
}

std::size_t KeyQueue::readable() const {
    return room() > kHeldBack ? room() - kHeldBack : 0;
}

void KeyQueue::feed(std::string_view bytes, std::uint64_t now) {
    KeyDecoder d = loaded(erase_);
    keys_.clear();
    d.feed(bytes, keys_);
    d.save(saved_state());
    cp().key_last_byte_ns = now;
    queue_keys();
}

bool KeyQueue::pending() const {
    return loaded(erase_).pending();
}

std::uint64_t KeyQueue::due() const {
    return cp().key_last_byte_ns + esc_delay_;
}

void KeyQueue::expire(std::uint64_t now, bool force) {
    KeyDecoder d = loaded(erase_);
    if (!d.pending() || room() < kHeldBack) return;
    if (!force && now < due()) return;
    keys_.clear();
    d.timeout(keys_);
    d.save(saved_state());
    queue_keys();
}

void KeyQueue::queue_keys() {
    for (const KeyCode& k : keys_)
        push(k);
    to_ring();
}

} // namespace plat::term
