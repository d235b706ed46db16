// vo1form: vorel1's form: the schema at 3/34 and the output name at 5/34, both
// 8 wide, with their checks and messages, F1 help and the F2 lists.
#pragma once

#include <string>

// Runs the form on the preset schema name; the output name starts empty. True
// when it was accepted (past field 2, or F9), false when left with Esc; schema
// holds what the field held either way.
bool VO1_RUNFORM(std::string& schema, std::string& output);
