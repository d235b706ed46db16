// KAR's lists: the members of the request's source set under the owner that
// its keys name, each shown through the columns' path expressions.
#pragma once

#include <string>
#include <vector>

#include "listers/lister.h"

namespace karlist {

// Opens the dictionary read-only with this process's own currency; false when
// it is not there (the list is then empty).
bool open_dictionary();

// The entries: lines laid out from the columns, values from the columns with
// flag 1 (whole items, not cut to the column's width).
std::vector<lister::Entry> entries(const lister::Request& r);

} // namespace karlist
