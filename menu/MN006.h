// MN006: the task dialogues: the questions each task asks (with their checks), the
// hand-over file it writes, and the program or programs it starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "menu/MN001.h"
#include "menu/MN004.h"
#include "menu/MN005.h"

// The answers given so far in this run of the menu; each question offers its last
// answer again.
struct MNANSWERS {
    std::string diagram, ldsfile;
    std::string printer = "TXT";
    std::string letter;
    std::string kind = "1", form;
};

// What ran last, for the result lines.
struct MNRUN {
    std::string ran; // the program or programs
    MNOUTCOME outcome;
    std::optional<std::string> slot1; // set for programs given the result slots
};

struct MNCONTEXT {
    std::filesystem::path bindir;
    std::string datadir;
    MAILBOX box;
    MNANSWERS answers;
};

// Asks the task's questions, writes its hand-over file and starts its programs.
// Nothing when the user leaves a question with Esc or a file cannot be written.
std::optional<MNRUN> MN_DOTASK(MNTASK task, MNCONTEXT& ctx);
