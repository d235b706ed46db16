// VEV00: go-to-name: SC_ENTERNAME on the message line, then SC_FILLLIST (or, in
// relationship mode, SC_LISTRELSHIPS) from the name.
#include "normreport/VEV00.h"

#include "base/ER000.h"
#include "base/KB001.h"
#include "base/MS001.h"
#include "picklist/SC000.h"
#include "picklist/SC001.h"
#include "picklist/SC005.h"

std::uint8_t VEV_GOTONAME() {
    MS_SHOW('F', 117); // labels Help
    MS_SHOW('P', 134); // Type the start of the names to list
    plat::rtl::PStr<31> name;
    bool ok = false;
    SC_ENTERNAME(0, 1, name, ok);
    if (KB_STATE.lastkey == KEY_ESC) return 0;
    if (!ok) name.clear();
    if (LISTPANEL.header().mode == SC_RELATIONSHIPS)
        SC_LISTRELSHIPS(0, name);
    else
        SC_FILLLIST(name);
    std::uint8_t result = 0;
    if (LISTPANEL.filled == 0) {
        ER_MESSAGE(2, 27); // No name in the list begins so
        LISTPANEL.entry = 0;
        result = 255;
    }
    SC_REDRAW();
    return result;
}
