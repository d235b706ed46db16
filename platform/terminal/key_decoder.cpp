// The key decoder: a small state machine over the tty's bytes. Modifiers come
// from the xterm parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8), from rxvt's
// final characters, or from an Esc before the key.
#include "platform/terminal/key_decoder.h"

#include "platform/cp437/cp437.h"

#include <algorithm>
#include <array>

namespace plat::term {
namespace {

namespace scan = bios::scan;

// Turns terminal input bytes into PC key codes, a character and a scan code, and appends them to
// the caller's vector. feed() passes each byte to the handler for the current state; sequence()
// gathers parameters until a final byte, then finish_csi() or finish_ss3() picks the key. An Esc
// may be a key or the start of a sequence, so it is held until another byte or a call of timeout()
// settles it. State lasts between calls, so input may be split anywhere, and save() and load() can
// carry a half-read sequence over.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;
// sequence() stores one byte more than this; that extra byte marks the string as too long.
constexpr std::size_t kMaxParams = 32;

// Character 0 marks a key known by its scan code alone.
constexpr KeyCode ext(std::uint8_t s) {
    return KeyCode{0, s};
}
constexpr KeyCode kEsc{27, scan::Esc};
constexpr KeyCode kNone{0, 0}; // no key

bool none(KeyCode k) {
    return k.ch == 0 && k.scan == 0;
}

enum Nav { Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del };
struct NavScans {
    std::uint8_t plain, ctrl, alt;
};
// Rows stand in the order of Nav, which nav() uses as the index.
constexpr std::array<NavScans, 10> kNav{{
    {scan::Home, scan::CtrlHome, scan::AltHome},
    {scan::Up, scan::CtrlUp, scan::AltUp},
    {scan::PgUp, scan::CtrlPgUp, scan::AltPgUp},
    {scan::Left, scan::CtrlLeft, scan::AltLeft},
    {scan::Right, scan::CtrlRight, scan::AltRight},
    {scan::End, scan::CtrlEnd, scan::AltEnd},
    {scan::Down, scan::CtrlDown, scan::AltDown},
    {scan::PgDn, scan::CtrlPgDn, scan::AltPgDn},
    {scan::Ins, scan::CtrlIns, scan::AltIns},
    {scan::Del, scan::CtrlDel, scan::AltDel},
}};

// Shift on the editing keys gives the plain code, as on the PC.
KeyCode nav(Nav n, int mods) {
    // Alt wins when Ctrl is held as well.
    const NavScans& s = kNav[n];
    return ext(mods & kAlt ? s.alt : mods & kCtrl ? s.ctrl : s.plain);
}

// F1..F12 with the strongest modifier: Alt, then Ctrl, then Shift.
KeyCode fkey(int n, int mods) {
    if (n < 1 || n > 12) return kNone;
    bool alt = mods & kAlt, ctrl = mods & kCtrl, shift = mods & kShift;
    // F11 and F12 have their own bases, as their codes do not follow those of F10. F5 is the F1
    // base plus 4, F12 the F11 base plus 1.
    std::uint8_t base = n > 10 ? (alt     ? scan::AltF11
                                  : ctrl  ? scan::CtrlF11
                                  : shift ? scan::ShiftF11
                                          : scan::F11)
                               : (alt     ? scan::AltF1
                                  : ctrl  ? scan::CtrlF1
                                  : shift ? scan::ShiftF1
                                          : scan::F1);
    return ext(static_cast<std::uint8_t>(base + (n > 10 ? n - 11 : n - 1)));
}

KeyCode tab(int mods) {
    if (mods & kAlt) return ext(scan::AltTab);
    if (mods & kCtrl) return ext(scan::CtrlTab);
    if (mods & kShift) return ext(scan::Tab);
    return KeyCode{9, scan::Tab};
}

std::uint8_t letter_scan(std::uint8_t c) {
    // Setting bit 0x20 makes the letter lower case, so 'A' and 'a' find the same key.
    return bios::key_for_char(static_cast<std::uint8_t>(c | 0x20)).scan;
}

// Alt with a character key: character 0 and the key's scan code.
KeyCode alt_char(std::uint8_t c) {
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return ext(letter_scan(c));
    // The digit codes run 1 to 9 and then 0: '3' is Alt1 + 2, and '0' comes last at Alt1 + 9.
    if (c >= '1' && c <= '9') return ext(static_cast<std::uint8_t>(scan::Alt1 + c - '1'));
    if (c == '0') return ext(static_cast<std::uint8_t>(scan::Alt1 + 9));
    if (c == '-') return ext(scan::AltMinus);
    if (c == '=') return ext(scan::AltEquals);
    KeyCode k = bios::key_for_char(c);
    // Space keeps its character under Alt, and so does a character without a scan code, which
    // would otherwise turn into no key.
    if (c == ' ' || k.scan == 0) return k;
    return ext(k.scan);
}

// The Backspace key: erase is what the terminal sends for it.
KeyCode backspace(int mods) {
    if (mods & kAlt) return ext(scan::Backspace);
    if (mods & kCtrl) return KeyCode{127, scan::Backspace};
    return KeyCode{8, scan::Backspace};
}

// A character from its Unicode value, for the key-code forms (CSI u and
// CSI 27;m;c~) and for UTF-8 input.
KeyCode char_key(std::uint32_t code, int mods) {
    switch (code) {
    case 8:
    case 127: return backspace(mods);
    case 9: return tab(mods);
    case 13:
        if (mods & kAlt) return ext(scan::Enter);
        return KeyCode{static_cast<std::uint8_t>(mods & kCtrl ? 10 : 13), scan::Enter};
    case 27: return mods & kAlt ? ext(scan::Esc) : kEsc;
    default: break;
    }
    if (code >= 0x20 && code <= 0x7E) {
        auto c = static_cast<std::uint8_t>(code);
        bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        // The code forms may name the unshifted letter and give Shift apart: 97 with Shift becomes
        // 65.
        if ((mods & kShift) && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 32);
        if (mods & kAlt) return alt_char(c);
        // Alt was handled above, so Ctrl with Alt counts as Alt. The low five bits give the
        // control character: 'c', 0x63, becomes 3.
        if ((mods & kCtrl) && letter)
            return KeyCode{static_cast<std::uint8_t>(c & 0x1F), letter_scan(c)};
        // The same key code as a zero byte gives in ground().
        if ((mods & kCtrl) && (c == ' ' || c == '@' || c == '2')) return ext(0x03);
        return bios::key_for_char(c);
    }
    // Control codes not handled above get -1 and so give no key.
    int b = code >= 0x80 ? cp437::from_unicode(static_cast<char32_t>(code)) : -1;
    if (b < 0) return kNone;
    if (b < 0x80) return bios::key_for_char(static_cast<std::uint8_t>(b));
    // Characters above 0x7F carry no scan code, and the modifiers are dropped for them.
    return KeyCode{static_cast<std::uint8_t>(b), 0};
}

// The fields of a parameter string "1;5" or "97:65;2"; sub-fields after ':'
// are dropped. False when the string holds anything else.
bool parse_params(const std::string& s, std::vector<int>& out) {
    // Starts with one field of 0, so p[0] exists even for an empty string. "1;5" gives 1 and 5,
    // "97:65;2" gives 97 and 2.
    out.assign(1, 0);
    bool sub = false;
    for (char c : s) {
        if (c == ';') {
            out.push_back(0);
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9') {
            // Digits are ignored once the field has reached 100000, so it stays below 1000000 and
            // cannot overflow.
            if (!sub && out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

int mods_of(int m) {
    if (m <= 1) return 0;
    // 5 leaves 4, which is Ctrl; 3 leaves 2, Alt; 9 leaves 8, Meta, which counts as Alt. A missing
    // parameter arrives as 0 and means no modifier.
    int bits = m - 1;
    return (bits & 1 ? kShift : 0) | (bits & (2 | 8) ? kAlt : 0) | (bits & 4 ? kCtrl : 0);
}

// CSI n ~ (and rxvt's ^ $ @): the editing keys and the function keys.
KeyCode tilde_key(int n, int mods) {
    switch (n) {
    case 1:
    case 7: return nav(Home, mods);
    case 2: return nav(Ins, mods);
    case 3: return nav(Del, mods);
    case 4:
    case 8: return nav(End, mods);
    case 5: return nav(PgUp, mods);
    case 6: return nav(PgDn, mods);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return fkey(n - 10, mods);
    case 17:
    case 18:
    case 19:
    case 20:
    // The numbers skip 16, so F6 to F10 are n - 11 where F1 to F5 were n - 10.
    case 21: return fkey(n - 11, mods);
    case 23: return fkey(11, mods);
    case 24: return fkey(12, mods);
    // Linux console and rxvt: Shift-F3 .. Shift-F10.
    case 25:
    case 26: return fkey(n - 22, mods | kShift);
    case 28:
    case 29: return fkey(n - 23, mods | kShift);
    case 31:
    case 32:
    case 33:
    case 34: return fkey(n - 24, mods | kShift);
    default: return kNone;
    }
}

KeyCode letter_nav(char final, int mods) {
    switch (final) {
    case 'A': return nav(Up, mods);
    case 'B': return nav(Down, mods);
    case 'C': return nav(Right, mods);
    case 'D': return nav(Left, mods);
    case 'H': return nav(Home, mods);
    case 'F': return nav(End, mods);
    case 'P':
    case 'Q':
    case 'R':
    // 'P' to 'S' are F1 to F4: 'R' gives 3.
    case 'S': return fkey(final - 'P' + 1, mods);
    default: return kNone;
    }
}

} // namespace

// Any value but 8 counts as 0x7F. The byte that is not erase_ is read as Ctrl-Backspace.
KeyDecoder::KeyDecoder(std::uint8_t erase) : erase_(erase == 8 ? 8 : 0x7F) {}

void KeyDecoder::reset() {
    state_ = State::Ground;
    alt_ = false;
    params_.clear();
    utf8_left_ = 0;
}

void KeyDecoder::emit(KeyCode k, std::vector<KeyCode>& out) {
    // Unknown keys end here, so the decoding functions may return kNone freely.
    if (!none(k)) out.push_back(k);
}

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyCode>& out) {
    for (char c : bytes)
        byte(static_cast<std::uint8_t>(c), out);
}

void KeyDecoder::byte(std::uint8_t b, std::vector<KeyCode>& out) {
    switch (state_) {
    case State::Ground: ground(b, out); break;
    case State::Esc: after_esc(b, out); break;
    case State::Csi:
    case State::Ss3:
    case State::LinuxF: sequence(b, out); break;
    case State::Utf8:
        // Continuation bytes have 10 as their top bits.
        if ((b & 0xC0) != 0x80) { // broken character: drop it, read b afresh
            reset();
            ground(b, out);
            break;
        }
        // Each byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29, which is 0xE9.
        utf8_ = utf8_ << 6 | (b & 0x3F);
        if (--utf8_left_ == 0) {
            emit(char_key(utf8_, 0), out);
            reset();
        }
        break;
    }
}

void KeyDecoder::ground(std::uint8_t b, std::vector<KeyCode>& out) {
    if (b == 0x1B) {
        state_ = State::Esc;
        alt_ = false;
        return;
    }
    if (b >= 0x80) {
        // C0 and C1 could only begin overlong forms, so two-byte characters start at C2.
        if (b >= 0xC2 && b <= 0xDF)
            utf8_ = b & 0x1F, utf8_left_ = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            utf8_ = b & 0x0F, utf8_left_ = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            utf8_ = b & 0x07, utf8_left_ = 3;
        else
            return; // not a UTF-8 lead byte
        state_ = State::Utf8;
        return;
    }
    KeyCode k;
    // Backspace, Tab and Enter lie within 1 to 26, so they must be tested before the Ctrl-letter
    // range. Byte 3 gives 'c' there; byte 10 stays Ctrl-J.
    if (b == erase_)
        k = backspace(0);
    else if (b == 8 || b == 0x7F)
        k = backspace(kCtrl);
    else if (b == 9)
        k = tab(0);
    else if (b == 13)
        k = KeyCode{13, scan::Enter};
    else if (b == 0)
        k = ext(0x03);
    else if (b <= 26)
        k = KeyCode{b, letter_scan(static_cast<std::uint8_t>('a' + b - 1))};
    else if (b == 0x1C)
        k = KeyCode{b, 0x2B};
    else if (b == 0x1D)
        k = KeyCode{b, 0x1B};
    else if (b == 0x1E)
        k = KeyCode{b, 0x07};
    else if (b == 0x1F)
        k = KeyCode{b, 0x0C};
    else
        k = bios::key_for_char(b);
    emit(k, out);
}

void KeyDecoder::after_esc(std::uint8_t b, std::vector<KeyCode>& out) {
    if (b == 0x1B) {
        // Esc Esc: the second may start an Alt-prefixed sequence; a third
        // shows the first was a plain Esc.
        if (alt_) emit(kEsc, out);
        // From here alt_ means that two Escs are held. After a third, one has been emitted and two
        // are held still.
        alt_ = true;
        return;
    }
    if (b == '[' || b == 'O') {
        // alt_ is kept, so Esc Esc [ A becomes Alt-Up.
        state_ = b == '[' ? State::Csi : State::Ss3;
        params_.clear();
        return;
    }
    if (alt_) { // Esc, then an Alt-prefixed character
        emit(kEsc, out);
        alt_ = false;
    }
    // Must come before ground() below, which may begin a UTF-8 character; a later reset would lose
    // it.
    reset();
    if (b >= 0x20 && b <= 0x7E)
        emit(alt_char(b), out);
    else if (b == 9)
        emit(ext(scan::Tab), out); // Shift-Tab on the Linux console
    else if (b == 8 || b == 0x7F)
        emit(backspace(kAlt), out);
    else if (b == 13)
        emit(ext(scan::Enter), out);
    else {
        // Other bytes do not combine with Alt: the Esc is a key of its own and the byte is read
        // afresh.
        emit(kEsc, out);
        ground(b, out);
    }
}

void KeyDecoder::sequence(std::uint8_t b, std::vector<KeyCode>& out) {
    if (state_ == State::LinuxF) { // Esc [ [ A .. E: F1 .. F5
        int mods = alt_ ? kAlt : 0;
        if (b >= 'A' && b <= 'E') emit(fkey(b - 'A' + 1, mods), out);
        reset();
        // An unknown printable byte is swallowed with the sequence, while a control byte or a
        // UTF-8 lead may begin the next key.
        if (b < 0x20 || b > 0x7E) ground(b, out);
        return;
    }
    // A second '[' has this meaning directly after the first one alone.
    if (state_ == State::Csi && b == '[' && params_.empty()) {
        state_ = State::LinuxF;
        return;
    }
    // '$' lies below the usual final bytes, but rxvt ends its shifted keys with it.
    bool final = (b >= 0x40 && b <= 0x7E) || (state_ == State::Csi && b == '$');
    if (final) {
        if (state_ == State::Csi)
            finish_csi(static_cast<char>(b), out);
        else
            finish_ss3(static_cast<char>(b), out);
        // The finishing functions read params_ and alt_, so the reset comes after them.
        reset();
        return;
    }
    if (b >= 0x20 && b <= 0x3F) {
        // Bytes past the limit are still consumed up to the final byte, so the tail of a long
        // sequence does not show up as typed characters.
        if (params_.size() <= kMaxParams) params_.push_back(static_cast<char>(b));
        return;
    }
    // Anything else breaks the sequence: drop it and read the byte afresh.
    reset();
    // The state is Ground by now, so this call does not come back here.
    byte(b, out);
}

void KeyDecoder::finish_csi(char final, std::vector<KeyCode>& out) {
    std::vector<int> p;
    // A string that is too long or unreadable gives no key.
    if (params_.size() > kMaxParams || !parse_params(params_, p)) return;
    int alt = alt_ ? kAlt : 0;
    // The modifier is the second field, joined with an Esc held before the sequence: 1;5C is
    // Ctrl-Right.
    int mods = (p.size() >= 2 ? mods_of(p[1]) : 0) | alt;
    KeyCode k = kNone;
    switch (final) {
    case 'Z': k = tab(kShift | mods); break;
    case 'a': k = nav(Up, mods); break; // rxvt Shift-arrows
    case 'b': k = nav(Down, mods); break;
    case 'c': k = nav(Right, mods); break;
    case 'd': k = nav(Left, mods); break;
    case 'u': k = char_key(static_cast<std::uint32_t>(p[0]), mods); break;
    case '~':
        // Here the character is the third field: 27;5;9~ is code 9 with Ctrl, so Ctrl-Tab.
        if (p[0] == 27 && p.size() >= 3)
            k = char_key(static_cast<std::uint32_t>(p[2]), mods);
        else
            k = tilde_key(p[0], mods);
        break;
    case '^': k = tilde_key(p[0], mods | kCtrl); break; // rxvt
    case '$': k = tilde_key(p[0], mods | kShift); break;
    case '@': k = tilde_key(p[0], mods | kCtrl | kShift); break;
    default: k = letter_nav(final, mods); break;
    }
    emit(k, out);
}

void KeyDecoder::finish_ss3(char final, std::vector<KeyCode>& out) {
    std::vector<int> p;
    if (params_.size() > kMaxParams || !parse_params(params_, p)) return;
    // Esc O 5 P (one number) or Esc O 1;5 P.
    int mods = (p.size() >= 2 ? mods_of(p[1]) : mods_of(p[0])) | (alt_ ? kAlt : 0);
    KeyCode k = kNone;
    if (final >= 'a' && final <= 'd') { // rxvt Ctrl-arrows
        static constexpr Nav kCtrlArrow[] = {Up, Down, Right, Left};
        k = nav(kCtrlArrow[final - 'a'], mods | kCtrl);
    } else if (final == 'M') {
        k = char_key(13, mods);
    } else if (final >= 'j' && final <= 'y') { // the keypad in application mode
        static constexpr char kPad[] = "*+,-./0123456789";
        // kPad holds one character for each final byte from 'j' to 'y': 'm' is index 3, '-', and
        // 'p' is index 6, '0'. Modifiers are not used for these keys.
        k = bios::key_for_char(static_cast<std::uint8_t>(kPad[final - 'j']));
    } else if (final == 'X') {
        k = bios::key_for_char('=');
    } else {
        k = letter_nav(final, mods);
    }
    emit(k, out);
}

// Settles what is held when no further byte is to be waited for. An unfinished UTF-8 character or
// Linux function key is dropped by the reset.
void KeyDecoder::timeout(std::vector<KeyCode>& out) {
    switch (state_) {
    case State::Esc:
        emit(kEsc, out);
        // alt_ stands for a second held Esc, so both come out as keys.
        if (alt_) emit(kEsc, out);
        break;
    case State::Csi:
    case State::Ss3:
        // Esc [ or Esc O alone: Alt with that character. Longer: a broken sequence.
        if (params_.empty()) {
            if (alt_) emit(kEsc, out);
            emit(alt_char(state_ == State::Csi ? '[' : 'O'), out);
        }
        break;
    default: break;
    }
    reset();
}

// Layout: 0 state, 1 Alt prefix, 2 UTF-8 bytes still to come, 3..6 the UTF-8
// value so far (little-endian), 7 parameter length, 8.. the parameter bytes.
namespace {
constexpr std::size_t kParamsAt = 8;
// The parameters may be one longer than kMaxParams, the mark of a string that is too long, so 33
// bytes must fit from offset 8.
static_assert(kParamsAt + kMaxParams + 1 <= KeyDecoder::kStateSize);
} // namespace

void KeyDecoder::save(std::span<std::uint8_t, kStateSize> out) const {
    // Unused bytes become zero, so equal states give equal blocks.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    out[0] = static_cast<std::uint8_t>(state_);
    out[1] = alt_ ? 1 : 0;
    out[7] = static_cast<std::uint8_t>(params_.size());
    std::copy(params_.begin(), params_.end(), out.begin() + kParamsAt);
    // In other states utf8_ may hold a value left from an earlier character, so it is not saved.
    if (state_ != State::Utf8) return;
    out[2] = static_cast<std::uint8_t>(utf8_left_);
    for (int i = 0; i < 4; ++i)
        out[3 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(utf8_ >> (8 * i));
}

void KeyDecoder::load(std::span<const std::uint8_t, kStateSize> in) {
    reset();
    // The length limit keeps the copy below within the block; the reset above means a refused
    // block leaves the decoder in its ground state.
    if (in[0] > static_cast<std::uint8_t>(State::Utf8) || in[2] > 3 || in[7] > kMaxParams + 1)
        return; // not a state a decoder saved: start from the ground state
    state_ = static_cast<State>(in[0]);
    alt_ = in[1] != 0;
    utf8_left_ = in[2];
    utf8_ = 0;
    for (int i = 0; i < 4; ++i)
        utf8_ |= static_cast<std::uint32_t>(in[3 + static_cast<std::size_t>(i)]) << (8 * i);
    params_.assign(in.begin() + kParamsAt, in.begin() + kParamsAt + in[7]);
}

} // namespace plat::term
