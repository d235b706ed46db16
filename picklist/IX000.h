// IX000: the DOS service routines shared by both library generations (picklist/).
// Each makes one DOS service call, or a short fixed run of them, and returns a
// 16-bit result: 0, the DOS error code, or a step code. None stops the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/pstr.h"

// Free space of a drive ("A".."Z"; blank = the current drive; a lower-case letter
// is an invalid drive): 0 done, 1 invalid drive, 2 critical error. The outputs are
// written only on 0.
std::uint16_t IX_DISKFREE(char drive, std::uint16_t& freeclusters, std::uint16_t& totalclusters,
                          std::uint16_t& bytespercluster);

// Find first (any of the low 12 bits of first set) or find next. On entry name
// is the pattern, on success the found name (upper case; up to 12 characters
// from a wildcard search, the whole name from a pattern without wildcards).
// 0 found; else the DOS code (2 no match, 3 no such path, 18 no more files), and
// name, attribute and size are left as they were. The search area lasts from
// one call to the next.
std::uint16_t IX_FINDFILE(std::string& name, std::uint16_t attributes, std::uint16_t first,
                          std::uint16_t& foundattr, std::uint32_t& size);
// A found name longer than the string's capacity is cut to it.
template <std::size_t N>
std::uint16_t IX_FINDFILE(plat::rtl::PStr<N>& name, std::uint16_t attributes, std::uint16_t first,
                          std::uint16_t& foundattr, std::uint32_t& size) {
    static_assert(N >= 12, "a found name takes up to 12 characters");
    std::string s = name.str();
    std::uint16_t r = IX_FINDFILE(s, attributes, first, foundattr, size);
    if (r == 0) name.assign(s);
    return r;
}

// The current directory of the current drive, without drive and leading "\";
// empty in the root, and empty when the path is longer than 64 characters.
void IX_GETCURDIR(plat::rtl::PStr<64>& dir);
void IX_GETCURDRIVE(char& drive);

// Creates, closes and deletes a probe file in the drive's current directory:
// 0 writable, 1 creating failed, 2 closing failed, 3 deleting failed.
std::uint16_t IX_TESTDRIVE(char drive);

// One character to the printer: 0 printed, 1 printer fault.
std::uint16_t IX_PRINTCHAR(std::uint8_t ch);

std::uint16_t IX_MKDIR(std::string_view name);
std::uint16_t IX_RMDIR(std::string_view name);
std::uint16_t IX_DELETE(std::string_view name);
// Fails with 5 when the new name exists (no file is replaced).
std::uint16_t IX_RENAME(std::string_view oldname, std::string_view newname);
std::uint16_t IX_CHDIR(std::string_view name);

// Copies source to target (replacing it) through the caller's buffer: 0 copied,
// the DOS code of the first call that failed, or 0xFFFF when a write wrote fewer
// bytes than were read. Both files are closed on every path. A target that is
// the source itself is refused with 5, before anything is opened for writing.
// written, when given, tells whether the target was created (or emptied) by
// this copy, so a caller cleaning up after a failure removes only that.
std::uint16_t IX_COPYFILE(std::string_view source, std::string_view target,
                          std::span<std::uint8_t> buffer, bool* written = nullptr);

// The caller's name as a DOS name: at most 80 characters, ending at a NUL.
std::string IX_TOASCIIZ(std::string_view name);
// Around the three protected routines: vector 24h at the failing handler.
void IX_TRAPCRITERR();
void IX_RESTORECRITERR();
