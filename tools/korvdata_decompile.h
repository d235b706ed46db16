// korvdata: printing a binary library file back as source, for checking by eye.
// decompile(compile(x)) is the canonical form of x; it compiles to the same bytes.
#pragma once

#include "tools/korvdata_compile.h"

#include <string>

namespace korvdata {

enum class FileKind { erfile, msfile, kvfile, helpdm, hpfile, text };

// The kind of a data-directory file by its name (ERFILE.DM ...); text for any other.
FileKind kind_of(const std::string& file_name);

// The file as source text (UTF-8). Records that no statement describes come out as raw
// bytes; anything a reader would stumble on is named in a comment.
std::string decompile(const Bytes& file, FileKind kind);

} // namespace korvdata
