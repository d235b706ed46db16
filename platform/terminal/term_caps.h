// The terminal's capabilities as the renderer needs them, read once from the
// terminfo entry and expanded to plain byte strings, so drawing makes no
// terminfo calls and two entries can be held at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace plat::term {

constexpr int kRows = 25, kCols = 80;

struct TermCaps {
    std::string name;
    int colors = 0;    // 0 when the entry has no colour
    bool am = false;   // auto margins
    bool xenl = false; // the last column does not wrap at once
    std::string sgr0, bold, blink, rev, civis, cnorm, smcup, rmcup, clear, bel;
    std::array<std::string, 16> setaf, setab; // by ANSI colour; 8-15 only with 16+ colours
    std::array<std::string, 7> cursor_style;  // DECSCUSR-like styles 0..6, empty when none
    std::string cursor_style_reset;
    std::vector<std::string> cup; // kRows * kCols cursor addresses

    const std::string& go(int row, int col) const {
        return cup[static_cast<std::size_t>(row * kCols + col)];
    }
};

// Reads entry NAME (the TERM variable when null). fd is the terminal's output,
// as setupterm wants it. Nothing, with a message in err, when the entry is
// unknown or cannot address the cursor.
std::optional<TermCaps> load_caps(const char* name, int fd, std::string& err);

} // namespace plat::term
