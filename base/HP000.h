// HP000: context help (F1): the topic table HELP.DM (80-byte records of ten
// topics), the search by the current error and prompt, and paging a topic
// inside the help frame.
#pragma once

#include <cstdint>
#include <vector>

struct HELPTOPIC {
    std::int16_t prompt = 0;
    std::int16_t error = 0; // 0: none
    std::int16_t first = 0; // first page; 0 marks an empty slot
    std::int16_t count = 0; // number of pages
};

// Unit initialisation (runs once): the file variable.
void HP_INIT();
// The F1 dialogue. Without HPFILE.DM or HELP.DM it beeps and returns.
void HP_HELP();

// The topic for the context, from the topics of HELP.DM in file order (ten to a
// record); the general topic (the first) when nothing matches.
HELPTOPIC HP_FINDTOPIC(const std::vector<HELPTOPIC>& topics, std::int16_t prompt,
                       std::int16_t error);
