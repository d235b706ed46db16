// pdxp_probe: PDXP's four operations on the schema ORDERS, for the tests. Parameter
// line: the home directory. Writes what it found to PDXP.LOG in the current folder.
#include <string>

#include "basex/FMX000.h"
#include "basex/cox000.h"
#include "pdeditor/PDXP.h"
#include "platform/dbm/dml.h"
#include "platform/rtl/files.h"
#include "platform/rtl/params.h"
#include "platform/rtl/pstr.h"
#include "platform/runtime/startup.h"

namespace {

void body() {
    FMX_INIT();
    FMX_STARTUP(COX_WORDVIEW(plat::rtl::param_line("PROBE"), 1));
    DBCHECKX(DML_LOCATE(0), STATUSSET{0}, 1);
    plat::rtl::TextFile log;
    log.assign("PDXP.LOG");
    log.rewrite();
    plat::rtl::PStr<33> schema("ORDERS");
    DBCHECKX(DML_FINDBYSORTKEY("PDSNAMES", schema.bytes()), STATUSSET{0}, 2);
    std::string v;
    for (const char* key : {"IDSUSER", "NOSUCH"}) {
        const bool found = PDXP_FIND("PDSNAMES", key, v);
        log.write_line(std::string("find ") + key + " " + (found ? "yes" : "no") + " [" + v + "]");
    }
    PDXP_STORE("PDSNAMES", "IDSUSER", "Z. ZED");
    PDXP_STORE("PDSNAMES", "IDSNEW", "NEW");
    PDXP_DELETE("PDSNAMES", "IDSPASW");
    PDXP_DELETE("PDSNAMES", "NOSUCH");
    // The walk from the first value: every value once, then the end.
    DBCHECKX(DML_FIRSTUNDERMEMBER("PDEXTENS,PDSNAMES"), STATUSSET{0}, 3);
    int n = 1;
    while (!PDXP_NEXT("PDEXTENS"))
        ++n;
    log.write_line("values " + std::to_string(n));
    log.close();
    FMX_SHUTDOWN();
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
