// brn06: the generator's input form (screen 1 of brontel.FDF) run through the
// form engine with brn07's callbacks.
#pragma once

#include "basex/KBX001.h"

// Loads and runs the form; unless it ended with Esc, the schema name, the base
// name and the structure flag go into BRN_PROGRAM. Returns the ending key.
KEYCODE BRN_RUNFORM();
