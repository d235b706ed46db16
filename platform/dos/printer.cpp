// The printer (05h): a byte sink chosen by KORVELDIN_PRINTER, with faults on
// demand for the operator dialogue, and the hand-off of an lp spool at the end.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/dos_internal.h"
#include "platform/machine/machine.h"
#include "platform/settings/settings.h"

extern char** environ;

namespace plat::dos {
namespace {

enum class Sink { File, Lp, Fail, FailAt };

struct Printer {
    bool parsed = false;
    Sink sink = Sink::File;
    std::string path = "PRN.TXT";
    bool own_spool = false;       // lp: without a path: a new file of this run
    std::uint64_t fail_byte = 0;  // fail-at: N
    std::uint64_t fail_times = 1; // fail-at: K
    std::uint64_t printed = 0;    // bytes written in this run
    std::uint64_t faults = 0;     // faults given for the byte being sent
    int fd = -1;
    std::string opened; // absolute path of the open sink
};
Printer& pr() {
    static Printer p;
    return p;
}

bool number(std::string_view s, std::uint64_t& v) {
    if (s.empty() || s.size() > 18) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

void parse(Printer& p) {
    p.parsed = true;
    const std::string setting = settings::text(settings::Id::Printer);
    std::string_view v = setting;
    auto rest_path = [&](std::string_view prefix) {
        std::string_view r = v.substr(prefix.size());
        if (!r.empty()) p.path = std::string(r);
    };
    if (v.empty()) {
        p.sink = Sink::File;
    } else if (v.starts_with("file:")) {
        p.sink = Sink::File;
        rest_path("file:");
    } else if (v.starts_with("lp:")) {
        p.sink = Sink::Lp;
        p.own_spool = v.size() == 3;
        rest_path("lp:");
    } else if (v.starts_with("fail-at:")) {
        std::string_view arg = v.substr(8);
        std::size_t x = arg.find('x');
        std::uint64_t n = 0, k = 1;
        bool ok = number(arg.substr(0, x), n) && n >= 1;
        if (ok && x != std::string_view::npos) ok = number(arg.substr(x + 1), k) && k >= 1;
        p.sink = ok ? Sink::FailAt : Sink::Fail;
        p.fail_byte = n;
        p.fail_times = k;
    } else {
        p.sink = Sink::Fail; // "fail", or a setting we cannot read: no printer
    }
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

bool open_sink(Printer& p) {
    if (p.fd >= 0) return true;
    if (p.own_spool) {
        // Never an earlier run's file: an output that lp refused stays where it is.
        std::string name = "LP-XXXXXX.TXT";
        p.fd = ::mkstemps(name.data(), 4);
        if (p.fd < 0) return false;
        ::fcntl(p.fd, F_SETFD, FD_CLOEXEC);
        p.path = name;
        p.opened = absolute(p.path);
        return true;
    }
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    if (p.sink == Sink::Lp) flags |= O_TRUNC; // this run's spool only
    p.fd = ::open(p.path.c_str(), flags, 0666);
    if (p.fd < 0) return false;
    p.opened = absolute(p.path);
    return true;
}

Err fault(Err code) {
    detail::note_critical();
    return code;
}

} // namespace

Err print_char(std::uint8_t ch) {
    detail::activity();
    Printer& p = pr();
    if (!p.parsed) parse(p);
    if (p.sink == Sink::Fail) return fault(kNotReady);
    if (p.sink == Sink::FailAt && p.printed + 1 == p.fail_byte && p.faults < p.fail_times) {
        ++p.faults;
        return fault(kNotReady);
    }
    if (!open_sink(p)) return fault(kWriteFault);
    for (;;) {
        ssize_t n = ::write(p.fd, &ch, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return fault(kWriteFault);
    }
    ++p.printed;
    p.faults = 0;
    return kOk;
}

std::string printer_destination() {
    Printer& p = pr();
    if (!p.parsed) parse(p);
    switch (p.sink) {
    case Sink::Lp: return "lp";
    case Sink::Fail: return "";
    default: return p.path;
    }
}

std::string printer_finish() {
    std::string note;
    Printer& p = pr();
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    if (p.sink == Sink::Lp && p.printed > 0 && !p.opened.empty()) {
        // A fixed argv: the absolute spool path can never read as an option.
        std::string prog = "lp";
        char* argv[] = {prog.data(), p.opened.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        bool ok = ::posix_spawnp(&pid, "lp", nullptr, nullptr, argv, environ) == 0;
        if (ok) {
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ok)
            ::unlink(p.opened.c_str());
        else
            note = "lp could not take the printer output; it is kept in " + p.path;
        // lp and the message write on the terminal under the parent's screen:
        // the parent must draw all of it again, not only what it changed.
        if (machine::attached() && !machine::is_root()) machine::control().drawn_valid = 0;
    }
    p = Printer{};
    return note;
}

} // namespace plat::dos
