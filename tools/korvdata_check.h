// korvdata: the uses check. Each program lists the numbers it shows in a uses file beside
// its sources; every one must exist in the compiled data directory.
#pragma once

#include "tools/korvdata_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvdata {

// One listed number: `kind` is error, S, F, P, M, page, topic or file.
struct Use {
    std::string kind;
    int number = 0, second = 0; // topic: prompt, error
    std::string name;           // file
    Where where;
};

// Parses a uses file (format in korvdata.cpp).
void parse_uses(std::string_view text, const std::string& file, std::vector<Use>& out,
                Diagnostics& diag);

// Checks every use against the files of the data directory; counts the uses checked.
bool check_uses(const std::string& data_dir, const std::vector<Use>& uses, Diagnostics& diag,
                int& checked);

} // namespace korvdata
