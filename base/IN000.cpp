// IN000: first-generation start-up. Order matters: the colours and the hot keys
// come first, then the library files, then the options from the dictionary.
#include "base/IN000.h"

#include "base/CO000.h"
#include "base/DS003.h"
#include "base/DS999.h"
#include "base/ER000.h"
#include "base/GL002.h"
#include "base/HP001.h"
#include "base/KB001.h"
#include "base/MDBS.h"
#include "base/MS000.h"
#include "base/ST000.h"
#include "platform/rtl/params.h"

void IN_INIT() {
    ER_INIT();
    MS_INIT();
    HP_INITPAGES();
}

void IN_STARTUP() {
    ST_NOBREAK();
    KB_BUILDSETS();
    DS_LOADPARAMS();
    KB_UPPERON();
    KB_INSERTOFF();
    DS_CURSOR('N');
    ER_OPEN();
    MS_OPEN();
    HP_OPENPAGES();
    GL_INITOPTIONS();
    GL_CURPROMPT = 0;
    GL_CURERROR = 0;
    ED_CLIPBOARD.clear();
}

void IN_UNITS() {
    ER_INIT();
    MS_INIT();
    MDBS_INIT();
    IN_INIT();
    DS999_INIT();
}

std::string IN_BEGIN(std::string_view paramname) {
    const std::string line = plat::rtl::param_line(paramname);
    CO_GETWORD(line, 1, GL_SYSDIR);
    CO_CHECKSTATUS(DML_LOCATE(0), STATUSSET{0});
    IN_STARTUP();
    return line;
}
