// An executable's start-up: wires the DOS machine, the front end, the terminal
// and the database manager into the run-time's program exits.
#include "platform/runtime/startup.h"

#include "platform/bios/bios.h"
#include "platform/dbm/dml.h"
#include "platform/machine/machine.h"
#include "platform/rtl/program_exit.h"
#include "platform/terminal/terminal.h"

namespace plat::runtime {
namespace {

void startup() {
    bios::start_frontend();
    // The process that creates the DOS machine installs the manager.
    if (machine::is_root()) dbm::install_manager();
}

// The run-time hands the printer spool on after the terminal is given back.
void shutdown() {
    bios::finish_frontend();
}

} // namespace

int run(int argc, char** argv, void (*body)()) {
    term::install();
    rtl::set_terminal_restore(term::restore);
    rtl::set_startup_hook(startup);
    rtl::set_shutdown_hook(shutdown);
    return rtl::run(argc, argv, body);
}

} // namespace plat::runtime
