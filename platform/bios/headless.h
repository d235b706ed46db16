// Headless mode: keys from a key script in the control page, screen dumps as
// text and attributes, beeps logged to a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bios/bios.h"

namespace plat::bios {

// Parses the script text into events; false with a message on a bad token.
bool parse_key_script(std::string_view text, std::string& error);
// Reads FILE and parses it into the control page.
bool load_key_script(const char* path, std::string& error);

Frontend* headless_frontend();

// The screen as a dump: 25 lines of 80 characters, a blank line, 25 lines of
// 80 two-digit hexadecimal attributes.
std::string screen_dump();
// The same dump of a video page of 25 x 80 cells (character, attribute), such as
// another process's.
std::string screen_dump(const std::uint8_t* video);
// Writes NAME.txt into the KORVELDIN_SCREEN folder; nothing without it.
void write_snap(std::string_view name);

} // namespace plat::bios
