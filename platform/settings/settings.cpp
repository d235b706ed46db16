// The table of settings and their readings.
#include "platform/settings/settings.h"

#include <array>
#include <cstdlib>

namespace plat::settings {
namespace {

// Lists the settings in one constant table and turns the environment's text into typed values. The
// readers get the variable's name through setting() and its value through text(), so a name is
// spelled once, here. Nothing is cached: a change of the environment shows at the next call. Bad
// input raises no error; each reader falls back to its default or to no value.
constexpr std::array<Setting, 10> kTable{{
    {Id::Dictionary, "KORVELDIN_DICTIONARY", "the dictionary file", "a path",
     "`$XDG_DATA_HOME/korveldin/dictionary.db`, else `~/.local/share/korveldin/dictionary.db`"},
    {Id::Keys, "KORVELDIN_KEYS", "a key script: the programs run headless, keys come from it",
     "a file (see Key scripts)", "keys from the terminal"},
    {Id::Screen, "KORVELDIN_SCREEN", "folder for screen dumps and `beeps.txt` in headless runs",
     "a folder", "no dumps"},
    {Id::Printer, "KORVELDIN_PRINTER", "the printer sink",
     "`file:PATH` (added to the end of PATH), `lp:` (a new spool file of the run's own) or "
     "`lp:PATH` (PATH, emptied first), handed to `lp` at the end, `fail` (no printer), "
     "`fail-at:N[xK]` (byte N fails K times); "
     "anything else is `fail`",
     "`file:PRN.TXT`"},
    {Id::DateFmt, "KORVELDIN_DATEFMT", "the country's date order",
     "0 (month day year), 1 (day month year), 2 (year month day)", "from the locale"},
    {Id::Today, "KORVELDIN_TODAY", "a fixed date for today", "`YYYY-MM-DD`, 1980 to 2099",
     "the system's date"},
    {Id::KeepWork, "KORVELDIN_KEEPWORK",
     "keep the work files a program would delete (VELSAK's column files, vorel2's LEVELP.DM "
     "and spill files)",
     "anything but empty or `0`", "deleted"},
    {Id::DmlTrace, "KORVELDIN_DMLTRACE", "log every database operation to this file", "a path",
     "no log"},
    {Id::DbSync, "KORVELDIN_DBSYNC", "how the dictionary's changes reach the disk",
     "`FULL`: the changes written together at a wait for a key are on the disk before the "
     "program goes on; anything else is NORMAL (a killed program loses only the action it was "
     "in the middle of, a power loss may lose the last actions written)",
     "NORMAL"},
    {Id::EscDelay, "ESCDELAY",
     "milliseconds within which Esc then a key counts as Alt with that key", "1 to 5000", "50"},
}};

} // namespace

std::span<const Setting> table() {
    return kTable;
}

// The reference points into the static table and stays valid. An id without a row would get the
// first row.
const Setting& setting(Id id) {
    for (const Setting& s : kTable)
        if (s.id == id) return s;
    return kTable[0];
}

std::string text(Id id) {
    const char* v = std::getenv(setting(id).name);
    // Unset and empty become the same here, so the readers test for empty alone.
    return v ? v : "";
}

std::string dictionary_path() {
    if (std::string v = text(Id::Dictionary); !v.empty()) return v;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::string(x) + "/korveldin/dictionary.db";
    const char* home = std::getenv("HOME");
    // Without a HOME the path starts at ".", so it is relative to the current folder.
    return std::string(home && *home ? home : ".") + "/.local/share/korveldin/dictionary.db";
}

bool keep_work() {
    std::string v = text(Id::KeepWork);
    // The text is compared, not its number: "00" and "no" both keep the files.
    return !v.empty() && v != "0";
}

bool sync_full() {
    return text(Id::DbSync) == "FULL";
}

std::optional<std::uint16_t> date_format() {
    std::string v = text(Id::DateFmt);
    // Five digits at most keep n to 99999, so the sum cannot overflow; the check after the loop
    // then refuses 65536 to 99999.
    if (v.empty() || v.size() > 5) return std::nullopt;
    unsigned long n = 0;
    for (char c : v) {
        // Signs and blanks are refused along with letters.
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned long>(c - '0');
    }
    if (n > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

long esc_delay_ms() {
    std::string v = text(Id::EscDelay);
    if (v.empty()) return 50;
    char* end = nullptr;
    long ms = std::strtol(v.c_str(), &end, 10);
    // strtol must have stopped at the end of the text: "4x" stops at the x and gives 50. A number
    // too large for long comes back as the type's limit and fails the range check.
    return end && *end == 0 && ms >= 1 && ms <= 5000 ? ms : 50;
}

} // namespace plat::settings
