// korvdata: reading the text sources of the library files into the model.
#pragma once

#include "tools/korvdata_model.h"

#include <string_view>

namespace korvdata {

// Parses one source file's text (UTF-8) and appends its definitions to `into`. Errors go
// to `diag` with the file name and line; parsing goes on with the next line.
void parse_source(std::string_view text, const std::string& file, Source& into, Diagnostics& diag);

// The named screen operations: keyword, code and fields in order (r row, c column,
// R row 2, C column 2, a attribute, n answer count).
struct OpSyntax {
    const char* keyword;
    int code;
    const char* fields;
};
const OpSyntax* find_op(int code);
const OpSyntax* find_op(std::string_view keyword);

// Quotes a CP437 text as a source string (UTF-8, escapes for '"', '\', 00h and FFh).
std::string quote(std::string_view cp437);

} // namespace korvdata
