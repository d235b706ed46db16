// HP001: the help-page file HPFILE.DM (100-byte records): its page index and
// page scripts, drawn like message scripts. Pages 1 to 9 are the help frame.
#pragma once

#include <cstdint>

// Unit initialisation (runs once): the file variable.
void HP_INITPAGES();
// Opens GL_SYSDIR + "\HPFILE.DM" with the error trap on; the result is not looked at.
void HP_OPENPAGES();
// HPFILE.DM is open (help has pages to show).
bool HP_PAGESOPEN();
// Runs the script records of page n; the cursor is not saved or restored.
void HP_SHOWPAGE(std::int16_t n);
