// korvdata: compiling the model into the binary library files, and the record encoder
// that the decompiler uses to prove a record can be written back from its source form.
#pragma once

#include "tools/korvdata_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvdata {

using Bytes = std::vector<std::uint8_t>;

// The five binary files of the data directory.
struct Files {
    Bytes erfile, msfile, kvfile, helpdm, hpfile;
};

struct CompileOptions {
    // A data directory's complete set: help frame pages 1 to 9 and the general topic
    // (0, 0) must exist, and every topic's prompt and error must be defined.
    bool complete = true;
};

// Compiles the merged sources. False, with every error in diag, when anything is wrong;
// nothing is then to be written.
bool compile(const Source& src, const CompileOptions& options, Files& out, Diagnostics& diag);

// The three files of screen scripts, with their record sizes and limits.
enum class Target { msfile, kvfile, hpfile };

struct TargetInfo {
    const char* name;
    std::size_t record_size;
    int max_ops;
    std::size_t text_capacity;
    bool labels;  // label-bar records (MSFILE.DM only)
    bool answers; // operation 12 by name
};
const TargetInfo& target_info(Target t);

// Encodes a script body into records: consecutive operations share a record until it is
// full or a "break" stands between them; texts, labels and raw records take one record
// each (a long label list is split at commas over several). False on an error.
bool encode_body(const std::vector<Statement>& body, Target t, std::vector<Bytes>& records,
                 Diagnostics& diag);

} // namespace korvdata
