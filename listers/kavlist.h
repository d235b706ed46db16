// KAV's lists: the files of the current directory with the request's extension.
#pragma once

#include <string>
#include <vector>

#include "listers/lister.h"

namespace kavlist {

// The files of the current directory whose extension is ext, letters matched
// case-insensitively, long names included; upper case as DOS returns them, in
// name order.
std::vector<std::string> files(const std::string& ext);

// One entry per file: the name from the entry's column 2; value 1 the base name
// without the extension.
std::vector<lister::Entry> entries(const lister::Request& r);

} // namespace kavlist
