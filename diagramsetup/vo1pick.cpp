// vo1pick: the two F2 lists of vorel1 in the window 8/24 to 20/56. Each list's
// window is closed (the cells under it put back) before its request is freed.
#include "diagramsetup/vo1pick.h"

#include <cstdint>

#include "basex/DSX000.h"
#include "basex/DSX003.h"
#include "basex/DSX999.h"
#include "basex/GI000.h"
#include "basex/KBX001.h"

namespace {

constexpr KEYCODE kF2 = 180, kF7 = 185;
constexpr std::int16_t kBottom = 20, kLeft = 24, kTop = 8, kRight = 56;
// Dictionary lists are mode 2, file lists mode 1.
constexpr std::uint8_t kDictionaryList = 2, kFileList = 1;
// The schema list shows 31 characters of a name; the pick is the whole name.
constexpr std::int16_t kNameWidth = 31;

KEYSET browsekeys;

std::uint8_t colour(std::int16_t slot) {
    std::uint8_t a = 0;
    DSX_GETCOLOUR(slot, a);
    return a;
}

bool ends_browsing(KEYCODE key) {
    return key == KBX_ENTER || key == KBX_ESC || key == kF7;
}

} // namespace

void VO1_PICKINIT(std::string_view home) {
    browsekeys =
        KEYSET{KBX_ENTER,     KBX_ESC,     kF7,          KBX_HOME,     KBX_UP,      KBX_PGUP,
               KBX_LEFT,      KBX_RIGHT,   KBX_END,      KBX_DOWN,     KBX_PGDN,    KBX_CTRLLEFT,
               KBX_CTRLRIGHT, KBX_CTRLEND, KBX_CTRLPGDN, KBX_CTRLHOME, KBX_CTRLPGUP};
    GI_SETHOME(home, colour(5), colour(10), colour(3));
}

bool VO1_PICKSCHEMA(std::string& name) {
    PICKREQUESTPTR request = GI_NEWREQUEST();
    GI_SETWINDOW(request, kBottom, kLeft, kTop, kRight);
    GI_STARTREQUEST(request, kDictionaryList, "PDSNAMES");
    GI_ADDCOLUMN(request, "PDSCNAME", 1, 1, kNameWidth, 1);
    PICKVALUES values;
    const bool picked = GI_RUN(request, values) == KBX_ENTER;
    if (picked) name = values.value(1);
    GI_CLOSEWINDOW(request);
    GI_DISPOSEREQUEST(request);
    return picked;
}

void VO1_BROWSEJEV() {
    PICKREQUESTPTR request = GI_NEWREQUEST();
    GI_SETWINDOW(request, kBottom, kLeft, kTop, kRight);
    GI_STARTREQUEST(request, kFileList, "JEV");
    std::int16_t row = 0, column = 0;
    DSX_WHERE(row, column);
    DSX_HIDECURSOR();
    // The key that ends browsing is not handed to the list.
    for (KEYCODE key = kF2; !ends_browsing(key); key = KBX_GETKEY(browsekeys))
        GI_RUNWITHKEY(request, key);
    GI_CLOSEWINDOW(request);
    DSX_GOTO(row, column);
    DSX_SHOWCURSOR();
    GI_DISPOSEREQUEST(request);
}
