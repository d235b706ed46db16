// The program runner every executable's main calls: sets up the DOS machine,
// the front end (key script or terminal) and, in the root, the database
// manager; runs the program; ends it with the right exit code.
#pragma once

namespace plat::runtime {

int run(int argc, char** argv, void (*body)());

} // namespace plat::runtime
