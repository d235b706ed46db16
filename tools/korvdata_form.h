// korvdata: the check of form-definition files (*.fdf) as they are copied into the data
// directory: what the form engine would read wrongly or refuse, named by file and line.
#pragma once

#include "tools/korvdata_model.h"

#include <string>
#include <vector>

namespace korvdata {

// A form-definition file, by its name's extension.
bool is_form_file(const std::string& name);

// The checks of one form file's lines (CP437, line ends removed). Errors name NAME:LINE.
void check_form(const std::vector<std::string>& lines, const std::string& name, Diagnostics& diag);

} // namespace korvdata
