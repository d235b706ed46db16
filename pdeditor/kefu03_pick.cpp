// kefu03: the pick lists of screen 1 through KAR. One request block lives from the
// first F2 of a run of screen 1 to the engine's closing call; each F2 fills it anew
// with the list of the field and object kind.
#include <string>

#include "basex/DSX999.h"
#include "basex/FMX000.h"
#include "basex/GI000.h"
#include "basex/cox000.h"
#include "pdeditor/kefu.h"
#include "pdeditor/kefu02.h"
#include "pdeditor/kefu03.h"
#include "platform/dbm/dml.h"

namespace {

PICKREQUESTPTR request;

// The element columns: position, level, name. flag_pos / flag_name: which value
// the choice gives.
void element_columns(std::string_view position, std::string_view level, std::string_view name,
                     std::int16_t w4, std::int16_t w5, bool flag_pos, bool flag_name) {
    GI_ADDCOLUMN(request, position, 1, 1, w5, flag_pos ? 1 : 0);
    GI_ADDCOLUMN(request, level, 1, 12, 5, 0);
    GI_ADDCOLUMN(request, name, 1, 21, w4, flag_name ? 1 : 0);
}

// Builds the request of field for kind; false when the field has no list.
bool build(std::int16_t field, std::int16_t listrow, char kind, std::int16_t count) {
    const std::string schema = FORMTABLE[1].value.str();
    const std::string object = count >= 2 ? FORMTABLE[2].value.str() : std::string();
    const bool members = kind == '4' || kind == '6';
    const char action =
        members && count >= 3 && !FORMTABLE[3].value.empty() ? FORMTABLE[3].value[0] : ' ';
    const std::int16_t w = FORMTABLE[field].length;
    const std::int16_t w4 = count >= 4 ? FORMTABLE[4].length : 0;
    const std::int16_t w5 = count >= 5 ? FORMTABLE[5].length : 0;
    switch (field) {
    case 1:
        if (members)
            GI_SETWINDOW(request, 20, 17, listrow, 64);
        else
            GI_SETWINDOW(request, 17, 17, 10, 64);
        GI_STARTREQUEST(request, 3, "PDSNAMES");
        GI_ADDCOLUMN(request, "PDSCNAME", 1, 2, w, 1);
        return true;
    case 2:
        if (kind == '2') {
            GI_SETWINDOW(request, 20, 2, listrow, 77);
            if (schema.empty()) {
                GI_STARTREQUEST(request, 3, "PDANAMES");
            } else {
                GI_STARTREQUEST(request, 3, "PDARES");
                GI_ADDKEY(request, "PDSNAMES", schema, 1);
            }
            GI_ADDCOLUMN(request, "PDFNAME", 1, 2, w, 1);
        } else if (kind == '3' || kind == '4') {
            GI_SETWINDOW(request, 20, 2, listrow, 77);
            GI_STARTREQUEST(request, 3, "PDRECS");
            GI_ADDKEY(request, "PDSNAMES", schema, 1);
            GI_ADDCOLUMN(request, "PDRNAME", 1, 2, w, 1);
        } else if (kind == '5' || kind == '6') {
            GI_SETWINDOW(request, 20, 13, listrow, 68);
            GI_STARTREQUEST(request, 3, "PDSETS");
            GI_ADDKEY(request, "PDSNAMES", schema, 1);
            GI_ADDCOLUMN(request, "PDSNAME", 1, 3, w, 1);
            GI_ADDCOLUMN(request, "{Member", 1, 26, 7, 0);
            GI_ADDCOLUMN(request, ">PDRTO PDRNAME", 1, 36, 16, 0);
            GI_ADDCOLUMN(request, "{Owner ", 2, 26, 7, 0);
            GI_ADDCOLUMN(request, ">PDRFROM PDRNAME", 2, 36, 16, 0);
        } else {
            return false;
        }
        return true;
    case 4:
    case 5:
        GI_SETWINDOW(request, 20, 13, listrow, 66);
        if (kind >= '1' && kind <= '4') {
            GI_STARTREQUEST(request, 3, "PDGROUPS");
            GI_ADDKEY(request, "PDSNAMES", schema, 1);
            GI_ADDKEY(request, "PDRECS", object, 1);
            element_columns("#", "<PDEXTENS *IDGLEVL PDXVALUE", "PDGNAME", w4, w5, true, true);
        } else if (field == 4 && action == 'I') {
            // The elements of the set's member record: KAR lists them from the
            // dictionary's position.
            // With no set chosen yet (22) nothing is positioned.
            if (DBCHECKX(DML_FINDOWNERVIA("PDRTO,PDSETS"), STATUSSET{0, 22, 255}, 2260) == 0)
                DBCHECKX(DML_FIRSTUNDEROWNER("PDGROUPS,PDRTO"), STATUSSET{0, 255}, 2280);
            GI_STARTREQUEST(request, 3, "PDGROUPS");
            GI_ADDKEY(request, "PDSNAMES", schema, 1);
            GI_ADDKEY(request, "PDSETS", object, 1);
            element_columns("#", "<PDEXTENS *IDGLEVL PDXVALUE", "PDGNAME", w4, w5, field == 5,
                            field == 4);
        } else {
            GI_STARTREQUEST(request, 3, "PDSK");
            GI_ADDKEY(request, "PDSNAMES", schema, 1);
            GI_ADDKEY(request, "PDSETS", object, 1);
            element_columns("#", ">PDGK <PDEXTENS *IDGLEVL PDXVALUE", ">PDGK PDGNAME", w4, w5,
                            field == 5, field == 4);
        }
        return true;
    default: return false;
    }
}

} // namespace

void KEFU_PICKLIST(std::int16_t field, std::int16_t& listrow, char& ctx, std::int16_t& screen,
                   std::int16_t& status, KEYCODE& key) {
    if (screen != 1) return;
    if (status == 1) {
        GI_DISPOSEREQUEST(request);
        return;
    }
    const bool first = status == -1;
    if (first) {
        GI_SETHOME(COX_WORDVIEW(KEFU_PARAMS, 1), COLOURTABLE[5], COLOURTABLE[10], COLOURTABLE[3]);
        request = GI_NEWREQUEST();
    }
    // The screen-1 table keeps its count in the engine; the fields in use are 1 to 5.
    const char kind = ctx;
    const std::int16_t count = kind == '1' ? 1 : (kind == '4' || kind == '6') ? 5 : 2;
    KEYCODE k = KBX_ESC;
    if (build(field, listrow, kind, count)) {
        if (first) FMX_CLEARAREA(20, 0, listrow, 79);
        PICKVALUES values;
        k = GI_RUN(request, values);
        if (k == KBX_ENTER) {
            const char action = FORMTABLE[3].value.empty() ? ' ' : FORMTABLE[3].value[0];
            if (field == 4 && kind == '4' && action == 'I') {
                FORMTABLE[4].value.assign(values.value(2));
                k = KBX_ESC;
            } else {
                FORMTABLE[field].value.assign(values.value(1));
            }
        }
        GI_CLOSEWINDOW(request);
    }
    key = k;
    if (first) status = 0;
}
