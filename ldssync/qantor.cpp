// qantor: the main flow of the LDS diagram synchroniser: start-up, the task file
// ENTPIC.DM (deleted once read), the editor configuration, then read, merge,
// place, link and write the diagram, with a screen script before each step.
#include "ldssync/qantor.h"

#include <string>

#include "base/IN000.h"
#include "base/MS001.h"
#include "ldssync/qa00.h"
#include "ldssync/qa01.h"
#include "ldssync/qa02.h"
#include "ldssync/qa03.h"
#include "platform/rtl/files.h"

QaTask QA_TASK;

namespace {

// Reads and deletes ENTPIC.DM; false when its first character says "N" (stop).
// A missing or unreadable task file ends the run through the file layer's report.
bool read_task() {
    plat::rtl::TextFile task;
    task.assign("ENTPIC.DM");
    task.reset();
    std::string line;
    task.read_line(line);
    bool stop = !line.empty() && line[0] == 'N';
    if (!stop) {
        task.read_line(line);
        QA_TASK.diagram.assign(std::string_view(line).substr(0, 31));
        task.read_line(line);
        QA_TASK.ldsfile.assign(std::string_view(line).substr(0, 31));
    }
    task.close();
    task.erase();
    return !stop;
}

// Puts the dictionary's work and history items back on every way out that
// leaves the diagram file as it was (no room, a fatal stop, a run-out script).
struct RestoreUnlessWritten {
    ~RestoreUnlessWritten() { qa_restoreitems(); }
};

} // namespace

void qantor_main() {
    IN_UNITS();
    EDITORCONFIG = {};
    IN_BEGIN("PROG_TAIL");
    if (!read_task()) return;
    QA_READCONFIG();
    MS_SHOW('S', 244); // KORVELDIN LDS diagram synchroniser
    MS_SHOW('S', 245); // Reading the diagram file
    MS_SHOW('S', 164); // Reading the dictionary, please wait
    QA_READLDS();
    QA_NAMEGRID();
    RestoreUnlessWritten restore;
    QA_MERGE();
    MS_SHOW('S', 248); // Placing new entities
    QA_PLACEENTITIES();
    MS_SHOW('S', 249); // Linking new relationships
    QA_ADDLINKS();
    MS_SHOW('S', 250); // Writing the diagram file
    QA_WRITELDS();
    qa_dropkept();
}
