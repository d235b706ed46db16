// VELSAK: the main flow of the normalisation report: start-up, the selection
// screen (ve000), then one report of every chosen relation, or of every relation
// of the type whose name begins with the list's prefix, through the printer layer.
#include "normreport/VELSAK.h"

#include <array>
#include <string>

#include "base/CO000.h"
#include "base/GL002.h"
#include "base/IN000.h"
#include "base/KB001.h"
#include "base/MS001.h"
#include "normreport/VEG00.h"
#include "normreport/ve000.h"
#include "normreport/ve001.h"
#include "picklist/AC000.h"
#include "picklist/GR000.h"
#include "picklist/LP000.h"

namespace {

const STATUSSET k0{0};
const STATUSSET k0_255{0, 255};

using REF = plat::rtl::PStr<5>;

// What the parameter line asks for.
struct VEREQUEST {
    char type = '\0'; // relation-type letter: first character of word 3
    bool raw = false; // "R": report each relation through its first derived one
    std::int16_t listtype = 5;
};

REF ref_item(std::string_view itemset) {
    std::array<std::uint8_t, 6> area{};
    CO_CHECKSTATUS(DML_GETMEMBERITEM(itemset, area), k0);
    REF r;
    r.load(area);
    return r;
}

void report(const VEREQUEST& q, const REF& key) {
    REF ref = key;
    if (q.raw) VE_DERIVEDREF(key, ref);
    VE_PRINTRELATION(ref);
}

void print_phase(const VEREQUEST& q) {
    LP_SETUP();
    LP_STARTREPORT();
    if (VE_SELECTION.made) {
        for (std::int16_t i = 0; i < SELECTLIST.count[1]; ++i) {
            report(q, SELECTLIST.entries[1][static_cast<std::size_t>(i)]);
            if (LP_CANCELLED()) break;
        }
    } else {
        // The scan goes on from the relation it stands on, found again by its
        // database key: a name may be shared by two relations of the type.
        DMLSTATUS st = CO_CHECKSTATUS(
            AC_SCAN(AC_RELATION, q.type, 0, ACNAME(), VE_SELECTION.start, AC_FIRST), k0_255);
        while (st == 0 && !LP_CANCELLED()) {
            CO_CHECKSTATUS(DML_FINDOWNERVIA("RLNREFS,RLNTYPE"), k0);
            const REF ref = ref_item("RLREF,RLNREFS");
            DBKEY at = 0;
            CO_CHECKSTATUS(DML_GETMEMBERDBKEY("RLNTYPE", at), k0);
            std::int16_t message = 0;
            if (VEG_INCLUDE(q.listtype, ref, message)) report(q, ref);
            CO_CHECKSTATUS(DML_FINDMEMBERBYDBKEY("RLNTYPE", at), k0);
            st = CO_CHECKSTATUS(AC_STEP(AC_RELATION, q.type, 0, VE_SELECTION.start, AC_NEXT),
                                k0_255);
        }
        // The end of the list: an Esc typed while the last relation printed still counts.
        if (st != 0) LP_CANCELLED();
    }
    // The flag as the last poll left it: a second poll at once would read as a wait.
    if (LP_STATE.cancel) {
        MS_SHOW('S', 165); // clears the message line
        MS_SHOW('P', 171); // Printing was stopped with Esc
        KB_GETKEY(KEYSET{KEY_ENTER, KEY_ESC});
        LP_CANCELBANNER();
    } else {
        LP_ENDREPORT();
    }
    LP_SENDEXIT();
}

} // namespace

void VE_DERIVEDREF(const REF& key, REF& ref) {
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("RLNREFS", key.bytes()), k0);
    CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("RLNTO,RLNREFS"), k0);
    ref = ref_item("RLREF,RLNTO");
}

void VELSAK_main() {
    IN_UNITS();
    const std::string line = IN_BEGIN("PROGTAIL");
    CO_GETWORD(line, 2, GL_PRINTERCODE);
    plat::rtl::PStr<10> word3;
    CO_GETWORD(line, 3, word3);
    VEREQUEST q;
    q.type = word3.empty() ? '\0' : word3[0];
    q.raw = q.type == 'R';
    q.listtype = q.raw ? 1 : 5;
    MS_SHOW('S', 172); // KORVELDIN Normalisation report

    KEYCODE last = 0;
    VE_SELECT(AC_RELATION, q.listtype, q.type, last);
    if (last == KEY_ESC) return;
    print_phase(q);
}
