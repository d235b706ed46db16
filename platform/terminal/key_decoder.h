// The terminal's key decoder: tty bytes to BIOS (character, scan code) pairs.
// Knows the xterm, tmux, rxvt and Linux console forms; an Esc followed by a key
// inside the short timeout is that key with Alt. No clock inside: the caller
// says when the timeout has run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios/keytable.h"

namespace plat::term {

using bios::KeyCode;

class KeyDecoder {
  public:
    // erase is the terminal's erase character (DEL or ^H): it reads as
    // Backspace, the other of the two as Ctrl-Backspace.
    explicit KeyDecoder(std::uint8_t erase = 0x7F);

    // Decodes bytes; every finished key is appended to out.
    void feed(std::string_view bytes, std::vector<KeyCode>& out);
    // True while the bytes so far may still grow into a longer key.
    bool pending() const { return state_ != State::Ground; }
    // The timeout passed with nothing more: a lone Esc, or what is pending.
    void timeout(std::vector<KeyCode>& out);

    // The state between two feeds as bytes, so that a decoder of another
    // process goes on where this one stopped. All zeros is the ground state.
    static constexpr std::size_t kStateSize = 48;
    void save(std::span<std::uint8_t, kStateSize> out) const;
    void load(std::span<const std::uint8_t, kStateSize> in);

  private:
    enum class State { Ground, Esc, Csi, Ss3, LinuxF, Utf8 };

    void byte(std::uint8_t b, std::vector<KeyCode>& out);
    void ground(std::uint8_t b, std::vector<KeyCode>& out);
    void after_esc(std::uint8_t b, std::vector<KeyCode>& out);
    void sequence(std::uint8_t b, std::vector<KeyCode>& out);
    void finish_csi(char final, std::vector<KeyCode>& out);
    void finish_ss3(char final, std::vector<KeyCode>& out);
    void emit(KeyCode k, std::vector<KeyCode>& out);
    void reset();

    std::uint8_t erase_;
    State state_ = State::Ground;
    bool alt_ = false;     // an Esc came before this key
    bool esc_esc_ = false; // two Escs wait (Esc, then an Alt prefix)
    std::string params_;   // parameter and intermediate bytes of a sequence
    std::uint32_t utf8_ = 0;
    int utf8_left_ = 0;
};

} // namespace plat::term
