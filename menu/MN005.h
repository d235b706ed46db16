// MN005: starting one program from the bin folder with its parameter line (DOS
// EXEC on the shared machine and terminal) and telling the user how it ended:
// normally, through the run-time error exit, with the key script run out, with
// another exit code, by a signal, or not started at all; and result slot 1.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

struct MNOUTCOME {
    plat::dos::Err err = 0; // EXEC's DOS error; 0 when the program ran
    std::uint16_t code = 0; // the child's return code: low byte the exit code,
                            // high byte 1 when a signal ended it
    std::string notes;      // what it told on its way out ("? Error: ..."), lines
};

enum class MNENDING { NORMAL, ERROREXIT, EXHAUSTED, OTHERCODE, SIGNAL, NOTSTARTED };

MNENDING MN_ENDING(const MNOUTCOME& outcome);
// The exit code, the signal or the DOS error that goes with the ending.
int MN_ENDNUMBER(const MNOUTCOME& outcome);

// Runs bindir/program with tail as its command tail and waits for it. What
// the program told on its way out is kept for the terminal at the menu's end.
MNOUTCOME MN_RUN(const std::filesystem::path& bindir, std::string_view program,
                 std::string_view tail);

// The result lines under the task list (rows 18-21): the first line the
// program told on its way out, what ran, how it ended, and, for a program
// that was given the result slots, slot 1.
// A program tells a line by adding it to the child-report area of the control
// page (plat::machine::add_note) before it ends: the run-time adds its error
// exit's report and printer warnings there, and the schema generator its
// report's counts and where it went ("2 errors, 1 warning, printed to PRN.TXT").
// The menu shows the first of them on row 18 as it is, cut to 76 characters, and
// prints them all on the terminal again when it ends.
void MN_SHOWOUTCOME(std::string_view ran, const MNOUTCOME& outcome,
                    const std::optional<std::string>& slot1);
