// qantor: the LDS diagram synchroniser's main module: the task that ENTPIC.DM
// names (diagram and LDS file) and the program's main flow.
#pragma once

#include "platform/rtl/pstr.h"

struct QaTask {
    plat::rtl::PStr<31> diagram; // LDNAME of the LDSDIAGS record
    plat::rtl::PStr<31> ldsfile; // the LDS file, relative to the current directory
};

extern QaTask QA_TASK;

// The whole run: start-up, task file, configuration, read, merge, place, write.
void qantor_main();
