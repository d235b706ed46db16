// The DOS services that need buffers or the carry flag, as typed calls on native
// buffers: country information, date and time, files, find first/next, disks,
// directories, EXEC and the printer. Each call returns the DOS error code (0 = done).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::dos {

using Err = std::uint16_t;

// DOS error codes.
constexpr Err kOk = 0;
constexpr Err kInvalidFunction = 1;
constexpr Err kFileNotFound = 2;
constexpr Err kPathNotFound = 3;
constexpr Err kTooManyFiles = 4;
constexpr Err kAccessDenied = 5;
constexpr Err kInvalidHandle = 6;
constexpr Err kNoMemory = 8;
constexpr Err kBadEnvironment = 10;
constexpr Err kBadFormat = 11;
constexpr Err kInvalidDrive = 15;
constexpr Err kCurrentDirectory = 16;
constexpr Err kNotSameDevice = 17;
constexpr Err kNoMoreFiles = 18;
// Critical errors (19 + the critical-error code).
constexpr Err kWriteProtect = 19;
constexpr Err kNotReady = 21;
constexpr Err kSeekError = 25;
constexpr Err kWriteFault = 29;
constexpr Err kReadFault = 30;
constexpr Err kGeneralFailure = 31;
constexpr Err kFileExists = 80;

// File attributes.
constexpr std::uint16_t kAttrReadOnly = 0x01;
constexpr std::uint16_t kAttrHidden = 0x02;
constexpr std::uint16_t kAttrSystem = 0x04;
constexpr std::uint16_t kAttrVolume = 0x08;
constexpr std::uint16_t kAttrDirectory = 0x10;
constexpr std::uint16_t kAttrArchive = 0x20;

// ---- Path mapping ----------------------------------------------------------
// A DOS name maps to a Linux path: "\" and "/" separate components, the one
// drive C: is the Linux root ("C:\X" and "\X" are "/X"; "C:X" and "X" are
// relative to the current directory). Any other drive letter is a drive that
// is not there: file and directory calls on it fail with kPathNotFound, the
// drive calls (free space, current directory) with kInvalidDrive.
// "." and ".." are taken lexically. Each component is looked up exactly first,
// then case-insensitively (ASCII letters); a new last component keeps the
// name as given.
enum class Resolve : std::uint8_t {
    Existing, // the whole path must exist: kPathNotFound for a missing
              // directory, kFileNotFound for a missing last component
    New,      // the directories must exist; the last component may be new
};
Err map_path(std::string_view dos_name, Resolve mode, std::string& linux_path,
             bool* exists = nullptr);

// ---- Country information (38h), date (2Ah) and time (2Ch) -------------------
struct CountryInfo {
    // 0 month/day/year, 1 day/month/year, 2 year/month/day. From
    // KORVELDIN_DATEFMT (any decimal 0..65535), else from the locale's date order.
    std::uint16_t date_format = 0;
};
CountryInfo country_info();

struct Date {
    std::uint16_t year = 1980;
    std::uint8_t month = 1, day = 1;
    std::uint8_t weekday = 2; // 0 = Sunday
};
// Today: KORVELDIN_TODAY=YYYY-MM-DD when it names a valid date of DOS's range
// (1980 to 2099), else the clock.
Date today();

struct Time {
    std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};
Time now();

// ---- Files (3Ch, 3Dh, 3Eh, 3Fh, 40h, 41h, 42h, 43h, 56h) ---------------------
// Handles are this process's own; every file is close-on-exec.
enum class Access : std::uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class Whence : std::uint8_t { Start = 0, Current = 1, End = 2 };

Err open(std::string_view name, Access access, std::uint16_t& handle);
// Creates the file or empties an existing one; opened for reading and writing.
// kAttrReadOnly in attributes makes the new file read-only.
Err create(std::string_view name, std::uint16_t attributes, std::uint16_t& handle);
Err close(std::uint16_t handle);
// Reads up to buf.size() bytes; count 0 at the end of the file.
Err read(std::uint16_t handle, std::span<std::uint8_t> buf, std::size_t& count);
// A full disk is not an error: count comes back smaller than buf.size().
Err write(std::uint16_t handle, std::span<const std::uint8_t> buf, std::size_t& count);
// The write of zero bytes: cuts the file at the current position.
Err truncate(std::uint16_t handle);
Err seek(std::uint16_t handle, std::int32_t offset, Whence whence, std::uint32_t& position);
Err remove(std::string_view name);
Err rename(std::string_view from, std::string_view to);
// Not a DOS call: moves from over to in one step (an existing to is replaced
// atomically), for rewriting a file without a moment in which it is missing.
Err replace(std::string_view from, std::string_view to);
Err get_attributes(std::string_view name, std::uint16_t& attributes);
Err set_attributes(std::string_view name, std::uint16_t attributes);

// ---- Find first / next (4Eh, 4Fh) ------------------------------------------
// The search area: the found entry, and what find_next needs to go on.
// Wildcards match as DOS does (name and extension fields, "*" fills its field
// with "?"), letters case-insensitively; names are returned upper-case. A
// wildcard search skips names that are not ASCII 8.3; a pattern without
// wildcards finds the one file it names, whatever its length. Directories are
// found only with kAttrDirectory in the search attributes; "." and ".." are
// never returned.
struct FindEntry {
    std::string name; // upper-case; up to 12 characters unless named exactly
    std::uint8_t attributes = 0;
    std::uint16_t time = 0, date = 0; // DOS packed form, local time
    std::uint32_t size = 0;
};
struct FindData {
    FindEntry found;
    std::vector<FindEntry> matches; // every match of the search, in name order
    std::size_t next = 0;           // the next one find_next returns
};
// kPathNotFound when the directory is missing, kFileNotFound when nothing matches.
Err find_first(std::string_view pattern, std::uint16_t attributes, FindData& search);
// kNoMoreFiles at the end; the found entry is then left as it was.
Err find_next(FindData& search);

// ---- Disks and directories (19h, 36h, 39h, 3Ah, 3Bh, 47h) -----------------
// Drive numbers: 0 the current drive, 1 = A, 2 = B, 3 = C.
std::uint8_t current_drive(); // 19h: 2 (C)

struct DiskFree {
    std::uint16_t sectors_per_cluster = 0;
    std::uint16_t available_clusters = 0;
    std::uint16_t bytes_per_sector = 0;
    std::uint16_t total_clusters = 0;
};
// 36h for the filesystem of the current directory: 32 KiB clusters, counts
// kept to 16 bits as a DOS disk has them. kInvalidDrive for a drive but C.
Err disk_free(std::uint8_t drive, DiskFree& out);

// The drive test: creates, closes and deletes a probe file in the drive's
// current directory. Returns 0 writable, 1 creating the probe failed, 2
// closing it failed, 3 deleting it failed. The probe is always a new file
// ("@.TMP", or "@n.TMP" when that exists), so no file of the user is touched.
// A blank or NUL letter means the current drive.
std::uint16_t drive_test(char letter);

Err make_dir(std::string_view name);
Err remove_dir(std::string_view name);
Err change_dir(std::string_view name);
// 47h: the current directory of the drive without drive and leading "\",
// e.g. "HOME\USER"; empty in the root. Fails with kPathNotFound (out left
// empty) when the path is longer than 64 characters.
Err current_dir(std::uint8_t drive, std::string& out);

// ---- Critical errors ------------------------------------------------------
// A critical error (write-protected medium, device not ready, read or write
// fault, printer fault) never prompts: the failing call returns its error.
// Between crit_install and crit_restore (the handler of the DOS service
// routines: vector 24h points at the native critical-error routine), such an
// error is also noted, and crit_noted tells whether one happened.
void crit_install();
void crit_restore();
bool crit_noted();

// ---- EXEC (4B00h) and the child's return code (4Dh) ------------------------
// Starts the executable program names ("HOME\KAR.EXE": the file KAR.EXE or KAR
// in that folder, found case-insensitively) with the tail's bytes as its one
// argument (up to a NUL), on the same DOS machine and terminal, and waits for
// it. env_block, when given, is the child's DOS environment (strings each
// ended by NUL, the block by one more NUL); otherwise the child gets a copy of
// this process's DOS environment. Vectors 22h-24h are saved and restored and
// what the child allocated is released. When the child leaves the key script
// exhausted, the run ends at once with exit code 3.
Err exec(std::string_view program, std::span<const std::uint8_t> tail,
         std::optional<std::span<const std::uint8_t>> env_block = std::nullopt);
// Low byte: the exit code; high byte: 0 normal end, 1 ended by a signal (low
// byte then the signal number).
std::uint16_t child_return_code();
// What the last child, and the programs it started, told the user on their
// way out (error reports, printer warnings), one line each; the root takes
// these notes off the shared machine, so each run's are its own.
std::string child_notes();
// This process's DOS environment, as its parent passed it.
std::vector<std::string> dos_environment();

// ---- Printer (05h) --------------------------------------------------------
// One character to the sink named by KORVELDIN_PRINTER:
//   file:PATH     appended to PATH (default PRN.TXT in the current directory),
//                 one write per byte; unset or empty is file:PRN.TXT
//   lp:[PATH]     spooled to a file of the run's own (a new LP-XXXXXX.TXT in
//                 the current directory, or PATH, emptied at the first byte)
//                 and handed to the lp command when the program ends
//   fail          every byte faults (no printer)
//   fail-at:N[xK] byte N of the run (from 1) faults K times (default 1), then
//                 succeeds; every other byte is written as file:PRN.TXT
// Any other value is treated as fail. A fault is a critical error.
Err print_char(std::uint8_t ch);
// Where the printer's output goes, as the user is told: the file of file: and
// fail-at: as the setting names it ("PRN.TXT" by default), "lp" for lp:, and
// "" for fail (no printer).
std::string printer_destination();
// At the end of the program: closes the sink, hands an lp spool to lp.
// Returns what the user must be told (lp failed: the file that kept the
// output), or nothing.
std::string printer_finish();

} // namespace plat::dos
