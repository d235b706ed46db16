// vorel1: main steps of the diagram schema chooser: parameter words, start-up,
// result slot 1 emptied, the database, the form on the default schema, then the
// default stored (also on a cancel), GENPIC.DM and slot 1.
#include "diagramsetup/vorel1.h"

#include <string>

#include "basex/FMX000.h"
#include "basex/cox000.h"
#include "diagramgen/genpic.h"
#include "diagramsetup/vo1form.h"
#include "diagramsetup/vo1pick.h"
#include "platform/dbm/dml.h"
#include "platform/dbm/layout.h"
#include "platform/rtl/files.h"
#include "platform/rtl/params.h"
#include "platform/runtime/startup.h"
#include "schemagen/mnu000.h"

namespace {

using plat::rtl::PStr;

constexpr std::int16_t kWorking = 129;
const PStr<5> kDefaultKey("QXPDS");

} // namespace

void VOREL1_MAIN() {
    plat::rtl::TextFile genpic;
    FMX_INIT();

    const std::string params = plat::rtl::param_line("PROG_TAIL");
    // The data directory is taken whole: its path is not held to DOS's lengths.
    const std::string home(COX_WORDVIEW(params, 1));
    const std::string token(COX_WORDVIEW(params, 2));
    if (home.empty() || token.empty()) FMX_FATAL(1, 0, "Command line error.");

    FMX_STARTUP(home);
    MNU_SETMAILBOX(token);
    MNU_PUTSLOT('1', "");
    VO1_PICKINIT(home);

    DBCHECK(DML_LOCATE(0), {0});
    DBCHECK(DML_HASMEMBER("LDSDIAGS"), {0, 255});

    PStr<65> preset;
    cox::CO_GETDEFAULT(kDefaultKey, preset);
    std::string schema(preset.view().substr(0, plat::dbm::layout::kPdName));
    std::string output;
    const bool accepted = VO1_RUNFORM(schema, output);

    cox::CO_SETDEFAULT(PStr<65>(schema), kDefaultKey);
    if (accepted) {
        FMX_MESSAGE(kWorking);
        MNU_PUTSLOT('1', output);
    }
    GENPIC_WRITE(genpic, accepted, schema, output);
    FMX_SHUTDOWN();
}

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, VOREL1_MAIN);
}
