// The start-up every executable's main calls: sets up the DOS machine, the
// front end (key script or terminal) and, in the root, the database manager;
// then runs the program through the run-time (platform/rtl/program_exit.h).
#pragma once

namespace plat::runtime {

int run(int argc, char** argv, void (*body)());

} // namespace plat::runtime
