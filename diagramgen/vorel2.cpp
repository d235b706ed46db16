// vorel2: main flow of the physical-design diagram generator: hand-over file,
// numbering, levelling, the two split phases, column placement and the result files.
#include "diagramgen/vorel2.h"

#include <memory>
#include <string>

#include "base/CO000.h"
#include "base/DIAG00.h"
#include "base/IN000.h"
#include "base/MS001.h"
#include "diagramgen/gen00.h"
#include "diagramgen/gen01a.h"
#include "diagramgen/gen01b.h"
#include "diagramgen/gen03.h"
#include "diagramgen/genpic.h"
#include "platform/rtl/files.h"
#include "platform/runtime/startup.h"

void VOREL2_MAIN() {
    IN_UNITS();
    DIAG_INIT();
    GEN01A_INIT();
    GEN01B_INIT();
    GEN03_INIT();
    plat::rtl::TextFile genpic(plat::rtl::OnIoError::SetResult);

    IN_BEGIN("PROG_TAIL");
    GEN_RUN = GENRUN{};
    GEN_RUN.widthexceeded = false;

    // The hand-over file: missing means nothing to do; "N" means cancelled. One
    // that is there but cannot be read ends as the run-time reports an I/O error.
    std::string schema, output;
    if (GENPIC_READ(genpic, schema, output) != GENPICREAD::ACCEPTED) return;
    genpic.erase();

    PStr<GENPIC_NAMECAP> key(schema);
    CO_CHECKSTATUS(DML_FINDBYSORTKEY("PDSNAMES", key.bytes()), GEN_OK);
    if (CO_CHECKSTATUS(DML_FIRSTUNDERMEMBER("PDRECS,PDSNAMES"), GEN_OKEND) != 0) {
        GEN_WRITEPICGEN(output, schema);
        GEN_PUTINPLACE();
        return;
    }

    MS_SHOW('S', 226); // KORVELDIN Physical-design diagrams
    MS_SHOW('S', 228); // Reading the schema
    MS_SHOW('S', 164); // Reading the dictionary, please wait
    MS_SHOW('S', 227); // Numbering records and sets
    GEN_NUMBER(GEN_RUN.recordcount, GEN_RUN.totalcount);
    GEN_RUN.gridwidth = GEN_GRIDWIDTH(GEN_RUN.recordcount);
    GEN_RUN.targetwidth = GEN_TARGETWIDTH(GEN_RUN.gridwidth);

    MS_SHOW('S', 229); // Assigning levels
    std::int16_t levels = 0;
    GEN_LEVELS(levels);
    MS_SHOW('S', 230); // Restoring sets to themselves
    GEN_RESTORESELFSETS();

    std::int16_t widest = 0, width = 0;
    GEN_WIDESTLEVEL(levels, widest, width);
    MS_SHOW('S', 231); // Splitting wide levels

    GEN_SPLITPHASE(levels, widest, width, GEN_MAXRECORDS);
    GEN_RUN.levels1 = levels;
    GEN_RUN.widest1 = widest;
    GEN_RUN.width1 = width;
    GEN_ENTCREATE();

    GEN_SPLITPHASE(levels, widest, width, GEN_RUN.targetwidth);
    GEN_RUN.levels2 = levels;
    GEN_RUN.widest2 = widest;
    GEN_RUN.width2 = width;
    GEN_ENTFINAL();

    GEN_RECS = std::make_unique<RECTABLE>();
    MS_SHOW('S', 232); // Placing records in columns
    GEN_PLACECOLUMNS();
    GEN_RECS.reset();

    GEN_WIDESTCOLUMN(GEN_RUN.widestcolumn);
    MS_SHOW('S', 233); // Writing the layout files
    GEN_WRITEPICGEN(output, schema);

    GEN_ENTFILE.close();
    GEN_PUTINPLACE();
    GEN_LEVELPFILE.close();
    GEN_DELETEWORK(GEN_LEVELPFILE);
}

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, VOREL2_MAIN);
}
