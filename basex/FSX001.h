// FSX001: DOS work on files and directories for the second generation: copy,
// delete, make and remove directories, the existence test and the write test,
// with the "working" message (129) shown while DOS works and cleared (130) after.
#pragma once

#include <cstdint>
#include <string_view>

// The copy's result (0, the DOS code, or FFFFh for a short write). A failed copy
// deletes the target only when it created or emptied it; a copy onto the source
// itself is refused (5) and deletes nothing.
std::uint16_t FSX_COPYFILE(std::string_view source, std::string_view target);
std::uint16_t FSX_DELETE(std::string_view name);
std::uint16_t FSX_MKDIR(std::string_view name);
std::uint16_t FSX_RMDIR(std::string_view name);
// The parse status when not 0; else the free-space query's result for the drive
// when not 0; else 0 when a file matches the name, or the search's DOS code.
std::uint16_t FSX_FILEEXISTS(std::string_view filespec);
// The parse status when not 0; else the drive test's result when not 0; else
// writes the letter "A" into a new temporary file in the filespec's folder,
// reads it back and removes it: 0 when it came back, the run-time's file error
// when creating or reopening failed, 1103 when it did not come back. The named
// file itself is never opened.
std::uint16_t FSX_TESTWRITE(std::string_view filespec);
