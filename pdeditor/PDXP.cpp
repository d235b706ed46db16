// PDXP: store, find, delete and walk extension values of the current member of a set.
// Call sites 80 to 87.
#include "pdeditor/PDXP.h"

#include <algorithm>
#include <array>

#include "basex/cox000.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"

namespace {

namespace lay = plat::dbm::layout;
using plat::rtl::PStr;

// Makes the current member of objset the owner of PDEXTENS and looks for key there.
DMLSTATUS find(std::string_view objset, std::string_view key, std::int16_t under,
               std::int16_t bykey) {
    // The set pair is built as "PDEXTENS, " plus objset. This status is not looked at, so callers
    // see only the result of the key search below.
    DBCHECKX(DML_FIRSTUNDERMEMBER("PDEXTENS, " + std::string(objset)), STATUSSET{0, 255}, under);
    PStr<lay::kPdxTypeLen> k(key);
    // Returns 0 with the matching record current, which callers rely on to read, overwrite or
    // delete it; 255 means no match.
    return DBCHECKX(DML_FINDBYSORTKEY("PDEXTENS", k.bytes()), STATUSSET{0, 255}, bykey);
}

} // namespace

void PDXP_STORE(std::string_view objset, std::string_view key, std::string_view value) {
    PStr<lay::kTextLine> v(value);
    if (find(objset, key, 80, 81) == 0) {
        // Overwriting in place and returning here keeps a second record from being created under
        // the same key.
        DBCHECKX(DML_PUTCURRENTITEM("PDXVALUE", v.bytes()), STATUSSET{0}, 82);
        return;
    }
    // Zero-filled first, so bytes outside the two copied fields are stored as zero.
    std::array<std::uint8_t, lay::kPdExtenSize> data{};
    PStr<lay::kPdxTypeLen> k(key);
    std::copy(k.bytes().begin(), k.bytes().end(), data.begin() + lay::kPdxType);
    std::copy(v.bytes().begin(), v.bytes().end(), data.begin() + lay::kPdxValue);
    DBCHECKX(DML_CREATERECORD("PDEXTEN", data), STATUSSET{0}, 83);
}

bool PDXP_FIND(std::string_view objset, std::string_view key, std::string& value) {
    // Cleared before the search so that a miss cannot leave the caller's old text behind.
    value.clear();
    if (find(objset, key, 84, 84) != 0) return false;
    PStr<lay::kTextLine> v;
    DBCHECKX(DML_GETCURRENTITEM("PDXVALUE", v.bytes()), STATUSSET{0}, 85);
    value = v.str();
    return true;
}

void PDXP_DELETE(std::string_view objset, std::string_view key) {
    if (find(objset, key, 86, 86) == 0)
        DBCHECKX(DML_DELETEMEMBER("PDEXTENS"), STATUSSET{0, 255}, 86);
}

bool PDXP_NEXT(std::string_view set) {
    // Status 255 gives true, the opposite sense to PDXP_FIND, so a walk continues while this
    // returns false.
    return DBCHECKX(DML_FINDNEXTMEMBER(set), STATUSSET{0, 255}, 87) != 0;
}
