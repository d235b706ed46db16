// Code page 437: the PC character set that the programs keep in every file, record and
// screen cell. One table serves the renderer, screen dumps, the data compiler and the
// dictionary text form; conversion happens only at those edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::cp437 {

// The glyph of byte b: 00h is U+0000, 01h-1Fh and 7Fh are the PC's picture glyphs
// (01h smiling face ... 1Fh down triangle, 7Fh house), 80h-FFh the accented letters,
// box-drawing and mathematical characters, FFh the no-break space.
char32_t to_unicode(std::uint8_t b);

// As to_unicode, but 00h (an empty video cell) shows as a blank.
char32_t display(std::uint8_t b);

// The byte for a character, or -1 when code page 437 has none. Besides the table's
// own characters a few look-alikes are taken (Greek beta for sharp s, micro sign ...).
int from_unicode(char32_t c);

// CP437 bytes to UTF-8 (00h as U+0000).
std::string to_utf8(std::string_view cp437_bytes);

// CP437 bytes to UTF-8 for display (00h as a blank).
std::string display_utf8(std::string_view cp437_bytes);

// UTF-8 to CP437 bytes. False on malformed UTF-8 or on a character with no CP437 byte;
// cp437_out then holds the bytes converted before it.
bool from_utf8(std::string_view utf8, std::string& cp437_out);

// Appends the UTF-8 form of one character.
void append_utf8(std::string& out, char32_t c);

} // namespace plat::cp437
