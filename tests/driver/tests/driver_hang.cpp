// driver_hang: a program that never ends, for the test of the driver's time limit.
// It writes its parameter line on row 0 of its DOS machine's screen, starts a child
// that never ends either (holding the output pipes), and sleeps.
#include <csignal>
#include <string>
#include <unistd.h>

#include "platform/machine/machine.h"

int main(int argc, char** argv) {
    plat::machine::attach();
    const std::string text = argc > 1 ? argv[1] : "";
    std::uint8_t* video = plat::machine::linear(std::uint32_t{plat::machine::kVideoSeg} << 4);
    for (std::size_t i = 0; i < text.size() && i < 80; ++i)
        video[2 * i] = static_cast<std::uint8_t>(text[i]);
    if (fork() == 0)
        for (;;)
            pause();
    for (;;)
        pause();
}
