// IN000: the start-up of a first-generation program: IN_STARTUP, its unit
// initialisation, and the library's whole start-up sequence in two calls.
#pragma once

#include <string>
#include <string_view>

// Unit initialisation of IN000: ER_INIT, MS_INIT, HP_INITPAGES.
void IN_INIT();
// Called once after GL_SYSDIR is set and DML_LOCATE(0) passed CO_CHECKSTATUS({0}):
// Ctrl-Break off, key sets, PARAMS.DAT and video mode, keyboard state, cursor
// hidden, ERFILE.DM, MSFILE.DM, HPFILE.DM, the global options, context reset.
void IN_STARTUP();

// The library's unit initialisations in their order: the error unit (with the
// two help units), the message unit, the dictionary names, IN000, DS999.
// A program calls it first, then initialises its own units.
void IN_UNITS();
// The rest of the start-up: the parameter line (asked for on the console under
// paramname when the command line has none), word 1 into GL_SYSDIR,
// DML_LOCATE(0) checked with {0}, IN_STARTUP. Returns the parameter line.
std::string IN_BEGIN(std::string_view paramname);
