// The settings: every environment variable that the programs read, in one
// table of name, meaning, values and default (the README's settings table
// follows it), with the one reading of each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace plat::settings {

enum class Id {
    Dictionary,
    Keys,
    Screen,
    Printer,
    DateFmt,
    Today,
    KeepWork,
    DmlTrace,
    DbSync,
    EscDelay,
};

struct Setting {
    Id id;
    const char* name;
    const char* meaning;
    const char* values;   // how the value is read
    const char* fallback; // what holds when it is unset or empty
};

std::span<const Setting> table();
const Setting& setting(Id id);

// The value as the environment holds it; empty when unset.
std::string text(Id id);

// KORVELDIN_DICTIONARY, else $XDG_DATA_HOME/korveldin/dictionary.db, else
// $HOME/.local/share/korveldin/dictionary.db.
std::string dictionary_path();
// KORVELDIN_KEEPWORK: set to anything but "" or "0".
bool keep_work();
// KORVELDIN_DBSYNC: exactly "FULL".
bool sync_full();
// KORVELDIN_DATEFMT: a number 0 to 65535; none when unset or not a number.
std::optional<std::uint16_t> date_format();
// ESCDELAY: milliseconds 1 to 5000, else 50.
long esc_delay_ms();

} // namespace plat::settings
