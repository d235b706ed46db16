// The key-script parser: plain characters type themselves, <Name> is a named
// key or an event, a line starting with # is a comment, line ends are ignored.
#include "platform/bios/headless.h"
#include "platform/bios/keytable.h"
#include "platform/cp437/cp437.h"
#include "platform/machine/machine.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace plat::bios {
namespace {

using machine::EventKind;
using machine::ScriptEvent;

// Writes the parsed script into the control page, where the events and the text of snap names have
// separate fixed-size stores. The error member is a reference to the caller's string, so a message
// set here or in token() reaches the caller of parse_key_script without being passed back.
struct Builder {
    machine::ControlPage& cp;
    std::uint32_t text_used = 0;
    std::string& error;

    // Both limits are tested before anything is written, so a refused event leaves the script and
    // the text store as they were.
    bool add(EventKind k, std::uint8_t ch = 0, std::uint8_t sc = 0, std::string_view text = {}) {
        if (cp.script_len >= static_cast<std::uint32_t>(machine::kMaxScriptEvents)) {
            error = "too many keys";
            return false;
        }
        ScriptEvent e{k, ch, sc, 0, 0};
        if (!text.empty()) {
            // The + 1 counts the terminating zero: a 4-character name needs 5 free bytes.
            if (text_used + text.size() + 1 >
                static_cast<std::uint32_t>(machine::kScriptTextSize)) {
                error = "too many snap names";
                return false;
            }
            // Events without text keep offset 0, which is also the offset of the first snap name,
            // so only the event kind tells whether the offset means anything.
            e.text_off = text_used;
            std::memcpy(cp.script_text + text_used, text.data(), text.size());
            cp.script_text[text_used + text.size()] = 0;
            text_used += static_cast<std::uint32_t>(text.size() + 1);
        }
        cp.script[cp.script_len++] = e;
        return true;
    }
};

bool valid_snap_name(std::string_view n) {
    if (n.empty() || n.size() > 64) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    // Single dots pass, as in a.b, but two in a row are refused even though the loop accepts each
    // of them.
    return n.find("..") == std::string_view::npos;
}

// Turns the text between the brackets into one event. The match is exact and case-sensitive, and
// event names are tried before the key table.
bool token(Builder& b, std::string_view t) {
    if (t == "Alt-down") return b.add(EventKind::AltDown);
    if (t == "Alt-up") return b.add(EventKind::AltUp);
    if (t == "typeahead") return b.add(EventKind::Typeahead);
    if (t == "wait") return b.add(EventKind::Wait);
    if (t.starts_with("snap ")) {
        // The prefix "snap " is 5 characters long. <snap > therefore gives an empty name, which is
        // refused, while <snap> without the space falls through to the unknown-key error.
        std::string_view name = t.substr(5);
        if (!valid_snap_name(name)) {
            b.error = "bad snap name <" + std::string(t) + ">";
            return false;
        }
        return b.add(EventKind::Snap, 0, 0, name);
    }
    if (auto k = key_by_name(t)) return b.add(EventKind::Key, k->ch, k->scan);
    b.error = "unknown key <" + std::string(t) + ">";
    return false;
}

} // namespace

bool parse_key_script(std::string_view text, std::string& error) {
    machine::ControlPage& cp = machine::control();
    // Length and read position go back to 0 together, so a new script replaces the old one and is
    // read from its start. If parsing fails later, the events added up to that point stay in the
    // page.
    cp.script_len = cp.script_pos = 0;
    cp.exhausted = cp.typeahead = 0;
    Builder b{cp, 0, error};
    std::istringstream in{std::string(text)};
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        // Needed for files with CR LF line ends: from_utf8 has no byte for U+000D and would refuse
        // the whole line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        std::string bytes;
        if (!cp437::from_utf8(line, bytes)) {
            error = "line " + std::to_string(lineno) + ": a character with no CP437 code";
            return false;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The line is already in CP437, one byte per character, so this test cannot hit the
            // middle of a longer sequence.
            if (bytes[i] == '<') {
                std::size_t close = bytes.find('>', i + 1);
                if (close == std::string::npos) {
                    error =
                        "line " + std::to_string(lineno) + ": '<' without '>' (type it as <lt>)";
                    return false;
                }
                if (!token(b, std::string_view(bytes).substr(i + 1, close - i - 1))) {
                    // error and b.error are the same string, so this puts the line number in front
                    // of the message token() has just set.
                    error = "line " + std::to_string(lineno) + ": " + error;
                    return false;
                }
                i = close;
                continue;
            }
            KeyCode k = key_for_char(static_cast<std::uint8_t>(bytes[i]));
            if (!b.add(EventKind::Key, k.ch, k.scan)) return false;
        }
    }
    return true;
}

// An empty file is a valid script with no events. The message leaves out the path.
bool load_key_script(const char* path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return parse_key_script(ss.str(), error);
}

} // namespace plat::bios
