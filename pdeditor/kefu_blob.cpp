// kefu_blob: a BLOB record stands between the set into it (P) and the set out of it
// (Q). Their options are edited on Q (screen 3) and kept on P; $SYSSET carries the
// extension values between the two. Also the deletion of an element or key usage.
#include "pdeditor/kefu_blob.h"

#include <array>

#include "basex/cox000.h"
#include "pdeditor/PDXP.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"

namespace {

namespace lay = plat::dbm::layout;
using plat::rtl::PStr;

// The set options that P and Q share, in the order they are taken.
constexpr std::array<std::string_view, 6> kSetOptions = {"IDSMODE", "IDSTYPE", "IDSBKEYS",
                                                         "IDSDISP", "IDSAREA", "IDSPAGE"};

bool is_blob(std::int16_t site) {
    PStr<lay::kPdrTypeLen> type;
    DBCHECKX(DML_GETCURRENTITEM("PDRTYPE", type.bytes()), STATUSSET{0}, site);
    return type == "BLOB";
}

} // namespace

void KEFU_COPYEXTENSIONS(bool owned) {
    DMLSTATUS st = DBCHECKX(DML_FINDFIRSTMEMBER("$SYSSET"), STATUSSET{0, 255}, 140);
    while (st == 0) {
        PStr<lay::kPdxTypeLen> key;
        PStr<lay::kTextLine> value;
        DBCHECKX(DML_GETMEMBERITEM("PDXTYPE,$SYSSET", key.bytes()), STATUSSET{0}, 160);
        DBCHECKX(DML_GETMEMBERITEM("PDXVALUE,$SYSSET", value.bytes()), STATUSSET{0}, 170);
        PDXP_STORE("PDSETS", key.view(), value.view());
        // A taken-away record would be left in no set once it is out of $SYSSET.
        st = owned ? DBCHECKX(DML_DELETEMEMBER("$SYSSET"), STATUSSET{0, 255}, 181)
                   : DBCHECKX(DML_REMOVEMEMBER("$SYSSET"), STATUSSET{0, 255}, 180);
    }
}

bool KEFU_TAKEEXTENSION(std::string_view key) {
    PStr<lay::kPdxTypeLen> k(key);
    if (DBCHECKX(DML_FINDBYSORTKEY("PDEXTENS", k.bytes()), STATUSSET{0, 255}, 500) != 0)
        return false;
    DBCHECKX(DML_INSERTMEMBER("$SYSSET"), STATUSSET{0}, 520);
    DBCHECKX(DML_REMOVEMEMBER("PDEXTENS"), STATUSSET{0, 255}, 522);
    return true;
}

void KEFU_BLOBSET(bool& blob) {
    blob = false;
    DBKEY p = 0, q = 0;
    DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDSETS"), STATUSSET{0}, 200);
    if (is_blob(220)) {
        // A BLOB record that nothing leads into has no set to share with.
        if (DBCHECKX(DML_FIRSTUNDEROWNER("PDRTO,PDRFROM"), STATUSSET{0, 255}, 240) != 0) return;
        blob = true;
        DBCHECKX(DML_GETMEMBERDBKEY("PDRTO", p), STATUSSET{0}, 260);
        DBCHECKX(DML_GETMEMBERDBKEY("PDSETS", q), STATUSSET{0}, 280);
    } else {
        DBCHECKX(DML_FINDOWNERVIA("PDRTO,PDSETS"), STATUSSET{0}, 300);
        if (!is_blob(320)) return;
        if (DBCHECKX(DML_FIRSTUNDEROWNER("PDRFROM,PDRTO"), STATUSSET{0, 255}, 360) != 0) return;
        blob = true;
        DBCHECKX(DML_GETMEMBERDBKEY("PDSETS", p), STATUSSET{0}, 340);
        DBCHECKX(DML_GETMEMBERDBKEY("PDRFROM", q), STATUSSET{0}, 380);
    }
    DBCHECKX(DML_EMPTYSET("$SYSSET"), STATUSSET{0, 255}, 390);
    DMLSTATUS st = DBCHECKX(DML_FIRSTUNDERDBKEY("PDEXTENS", p), STATUSSET{0, 255}, 400);
    while (st == 0) {
        DBCHECKX(DML_INSERTMEMBER("$SYSSET"), STATUSSET{0}, 420);
        st = DBCHECKX(DML_FINDNEXTMEMBER("PDEXTENS"), STATUSSET{0, 255}, 450);
    }
    DBCHECKX(DML_FIRSTUNDERDBKEY("PDEXTENS", q), STATUSSET{0, 255}, 460);
    DBCHECKX(DML_FINDMEMBERBYDBKEY("PDSETS", q), STATUSSET{0}, 470);
    KEFU_COPYEXTENSIONS();
    // The real owner and member on either side of the BLOB record stay on show.
    DBCHECKX(DML_FINDMEMBERBYDBKEY("PDRFROM", p), STATUSSET{0}, 474);
    DBCHECKX(DML_FINDMEMBERBYDBKEY("PDRTO", q), STATUSSET{0}, 476);
    DBCHECKX(DML_FINDMEMBERBYDBKEY("PDSETS", q), STATUSSET{0}, 480);
}

void KEFU_SHAREBLOBKEYS() {
    DBKEY q = 0;
    DBCHECKX(DML_GETMEMBERDBKEY("PDSETS", q), STATUSSET{0}, 2);
    DBCHECKX(DML_EMPTYSET("$SYSSET"), STATUSSET{0, 255}, 100);
    DBCHECKX(DML_FIRSTUNDERDBKEY("PDEXTENS", q), STATUSSET{0, 255}, 101);
    std::array<bool, kSetOptions.size()> taken{};
    for (std::size_t i = 0; i < kSetOptions.size(); ++i)
        taken[i] = KEFU_TAKEEXTENSION(kSetOptions[i]);
    DBCHECKX(DML_FINDOWNERVIA("PDRFROM,PDSETS"), STATUSSET{0}, 560);
    DBCHECKX(DML_FIRSTUNDEROWNER("PDRTO,PDRFROM"), STATUSSET{0}, 580);
    DBCHECKX(DML_FIRSTUNDERMEMBER("PDEXTENS,PDRTO"), STATUSSET{0, 255}, 590);
    DBCHECKX(DML_FINDOWNERVIA("PDSETS,PDRTO"), STATUSSET{0}, 600);
    KEFU_COPYEXTENSIONS(true);
    // An option cleared on screen 3 is cleared on P too, or the next copy brings it back.
    for (std::size_t i = 0; i < kSetOptions.size(); ++i)
        if (!taken[i]) PDXP_DELETE("PDSETS", kSetOptions[i]);
    DBCHECKX(DML_FINDMEMBERBYDBKEY("PDSETS", q), STATUSSET{0}, 3);
}

void KEFU_DELETEOBJECT(char kind) {
    DMLSTATUS st = DBCHECKX(DML_FINDFIRSTMEMBER("PDEXTENS"), STATUSSET{0, 255}, 800);
    while (st == 0)
        st = DBCHECKX(DML_DELETEMEMBER("PDEXTENS"), STATUSSET{0, 255}, 820);
    st = DBCHECKX(DML_FINDFIRSTMEMBER("DESCRIPS"), STATUSSET{0, 255}, 840);
    while (st == 0)
        st = DBCHECKX(DML_DELETEMEMBER("DESCRIPS"), STATUSSET{0, 255}, 860);
    if (kind == '4')
        DBCHECKX(DML_DELETEMEMBER("PDGROUPS"), STATUSSET{0, 255}, 880);
    else
        DBCHECKX(DML_DELETEMEMBER("PDGK"), STATUSSET{0, 255}, 900);
}
