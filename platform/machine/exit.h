// Leaving a program from deep inside it: the exit unwinds to the program runner
// in main, so destructors run and tests can catch it.
#pragma once

namespace plat::machine {

struct ProgramExit {
    int code;
};

[[noreturn]] inline void unwind_exit(int code) {
    throw ProgramExit{code};
}

} // namespace plat::machine
