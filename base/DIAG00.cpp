// DIAG00: the unused trace unit, writing one dated line to the null device.
#include "base/DIAG00.h"

#include "base/CO000.h"
#include "platform/rtl/files.h"

#include <optional>
#include <string>

namespace {
// Empty until DIAG_INIT builds it, so no file variable exists before the first call.
std::optional<plat::rtl::TextFile> trace;
}

void DIAG_INIT() {
    // Later calls keep the existing file variable.
    if (!trace) trace.emplace(plat::rtl::OnIoError::ErrorExit);
}

void DIAG_RUNSTAMP() {
    DIAG_INIT();
    std::array<char, 10> date;
    std::array<char, 9> time;
    CO_TODAY(date);
    CO_NOW(time);
    trace->assign("NUL");
    trace->rewrite();
    // The text is 15 + 10 + 4 + 9 = 38 characters, well inside the 80 of a line; the time brings
    // its own leading blank.
    std::string line = "Program run on " + std::string(date.data(), date.size()) + " at " +
                       std::string(time.data(), time.size());
    trace->write_line(line.substr(0, 80));
    trace->close();
}
