// A small child program for the EXEC tests. Its one argument is the command
// tail: " CODE SEG OFF ..." exits with CODE after writing 5Ah at SEG:OFF of the
// shared memory and changing vectors 22h-24h; " kill" ends by a signal;
// " exhaust" marks the key script exhausted. It reports its argument (hex),
// its inherited descriptors and its DOS environment to $EXEC_CHILD_REPORT.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

namespace machine = plat::machine;

int main(int argc, char** argv) {
    std::string tail = argc > 1 ? argv[1] : "";
    // Descriptors open at start, before this program opens any of its own.
    std::string fds;
    const char* mfd = std::getenv("KORVELDIN_MACHINE");
    if (DIR* d = opendir("/proc/self/fd")) {
        int self = dirfd(d);
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == ".." || n == "0" || n == "1" || n == "2") continue;
            if (n == std::to_string(self) || (mfd && n == mfd)) continue;
            fds += n + " ";
        }
        closedir(d);
    }
    machine::attach();
    if (const char* path = std::getenv("EXEC_CHILD_REPORT")) {
        if (FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "argc %d\ntail ", argc);
            for (unsigned char c : tail)
                std::fprintf(f, "%02X", c);
            std::fprintf(f, "\nfds %s\nroot %d\nenv", fds.c_str(), machine::is_root() ? 1 : 0);
            for (const std::string& s : plat::dos::dos_environment())
                std::fprintf(f, " [%s]", s.c_str());
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    if (tail == " kill") std::raise(SIGTERM);
    if (tail == " exhaust") {
        machine::control().exhausted = 1;
        return 3;
    }
    unsigned code = 0, seg = 0, off = 0;
    if (std::sscanf(tail.c_str(), "%u %u %u", &code, &seg, &off) == 3) {
        auto p =
            machine::FarPtr::make(static_cast<std::uint16_t>(seg), static_cast<std::uint16_t>(off));
        if (machine::object_ok(p, 1)) *machine::at(p) = 0x5A;
        for (int v = 0x22; v <= 0x24; ++v)
            machine::set_vector(static_cast<std::uint8_t>(v),
                                machine::FarPtr::make(0xDEAD, 0xBEEF));
    }
    return static_cast<int>(code);
}
