// vo1jev: whether the diagram file of an output name (the name + ".JEV") is in
// the current directory, found whatever the case of its name.
#pragma once

#include <string_view>

bool VO1_JEVEXISTS(std::string_view output);
