// brn06: loads screen 1 of brontel.FDF, runs it from field 1 and takes the
// three values when the form is accepted.
#include "schemagen/brn06.h"

#include "basex/FMX000.h"
#include "pdeditor/kefu02.h"
#include "schemagen/brn07.h"
#include "schemagen/brontel.h"

KEYCODE BRN_RUNFORM() {
    BRNPROGRAM& p = BRN_PROGRAM;
    plat::rtl::TextFile form;
    form.assign(p.formpath);
    std::int16_t listrow = 0, count = 0, screen = 1, field = 1;
    char ctx = '1';
    FDF_LOADSCREEN(form, 'E', 1, FMX_COLOURS.input, ' ', listrow, count);
    const KEYCODE key = FDF_RUNSCREEN(BRN_FORMMESSAGE, BRN_FORMPICK, BRN_FORMCHECK, screen, ctx,
                                      form, listrow, field, count);
    p.cancelled = key == KBX_ESC;
    if (!p.cancelled) {
        p.schema = FORMTABLE[1].value.str();
        p.base = FORMTABLE[2].value.str();
        p.structure = FORMTABLE[3].value == "Y";
    }
    form.close();
    return key;
}
