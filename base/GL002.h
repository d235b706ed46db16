// GL002: the first generation's global variables (data directory, printer code,
// help context, the six global options) and the two hot-key dialogues that change
// the options: the options panel (Alt-F6) and the prompt-set toggle (Alt-F5).
#pragma once

#include <array>
#include <cstdint>

#include "platform/dbm/dml.h"
#include "platform/rtl/pstr.h"

// The system data directory (word 1 of the parameter line). The 65-character
// limit of DOS paths is lifted here.
extern plat::rtl::PStr<255> GL_SYSDIR;
extern plat::rtl::PStr<8> GL_PRINTERCODE;
// The prompt last shown by MS_SHOW("P"), and the ERFILE message being shown; 0 none.
extern std::int16_t GL_CURPROMPT;
extern std::int16_t GL_CURERROR;
// Options 1 to 6 (index 0 unused). Option 6 on = primary prompts.
extern std::array<bool, 7> GL_OPTIONS;

// The field editor's clipboard (ED000 in picklist/), emptied by the start-up.
extern plat::rtl::PStr<80> ED_CLIPBOARD;

// "DGLOB" as stored: six characters "0"/"1"; the default.
inline constexpr const char* GL_DEFAULTOPTIONS = "000011";

void GL_INITOPTIONS();
void GL_LOADOPTIONS();
void GL_SAVEOPTIONS();
void GL_OPTIONSPANEL();
void GL_TOGGLEPROMPTS();
// Database manager operation 11 with mode word 103 (true) or 3 (false).
DMLSTATUS GL_DBMODE(bool on);
