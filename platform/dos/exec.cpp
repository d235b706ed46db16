// EXEC (4B00h): a child program on the same DOS machine and terminal, started
// with posix_spawn and waited for; its return code (4Dh); the DOS environment
// the child gets, carried in KORVELDIN_DOSENV beside the Linux environment.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/dos_internal.h"
#include "platform/machine/exit.h"
#include "platform/machine/machine.h"

// Runs a child program in a fixed sequence: exec() resolves the name through map_path, builds one
// argument and an environment list, spawns, waits, then keeps the exit status and notes in two
// function-local statics that child_return_code() and child_notes() read later. The DOS block
// travels as text in one variable, written by encode_env() in the parent and read back by
// dos_environment() in the child, so both must agree on the escaping.
extern char** environ;

namespace plat::dos {
namespace {

constexpr const char* kDosEnvName = "KORVELDIN_DOSENV";
// Must stay equal to kDosEnvName plus "=": the parent filters and writes by this prefix, while the
// child looks up the bare name.
constexpr std::string_view kDosEnvPrefix = "KORVELDIN_DOSENV=";

std::uint16_t& last_return_code() {
    static std::uint16_t code = 0;
    return code;
}
std::string& last_notes() {
    static std::string notes;
    return notes;
}

bool regular_file(const std::string& p) {
    struct stat sb {};
    return ::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// The file the DOS name stands for: as given, else without ".EXE" or ".COM".
Err find_program(std::string_view program, std::string& path) {
    Err e = map_path(program, Resolve::Existing, path);
    if (e == kOk && regular_file(path)) return kOk;
    // A missing directory stays missing without the extension, so only the other outcomes go on to
    // the second try.
    if (e == kPathNotFound) return e;
    std::size_t dot = program.rfind('.');
    std::size_t sep = program.find_last_of("\\/:");
    // The dot starts an extension only after the last separator: in "C:\DIR.EXE\PROG" it belongs
    // to the directory and nothing is cut.
    if (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep)) {
        std::string_view ext = program.substr(dot);
        if (detail::iequal(ext, ".EXE") || detail::iequal(ext, ".COM")) {
            if (map_path(program.substr(0, dot), Resolve::Existing, path) == kOk &&
                regular_file(path))
                return kOk;
        }
    }
    return kFileNotFound;
}

// The block's bytes, printable ASCII as is, everything else (NULs between the
// strings included) as %XX.
std::string encode_env(std::span<const std::uint8_t> block) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t i = 0;
    // An empty string ends the block. The strings "A=1" and "B=%" become "A=1%00B=%25%00"; '%' is
    // itself escaped so that the decoder does not take it for the start of a code.
    while (i < block.size() && block[i] != 0) { // one string per turn
        for (; i < block.size() && block[i] != 0; ++i) {
            std::uint8_t b = block[i];
            if (b >= 0x20 && b < 0x7F && b != '%') {
                out.push_back(static_cast<char>(b));
            } else {
                out.push_back('%');
                out.push_back(hex[b >> 4]);
                out.push_back(hex[b & 15]);
            }
        }
        out += "%00";
        ++i;
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Closes, in the child, every descriptor above 2 that a layer left inheritable,
// but the shared machine's.
void close_inherited(posix_spawn_file_actions_t& fa) {
    int keep = machine::machine_fd();
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return;
    int self = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        char* end = nullptr;
        long fd = std::strtol(e->d_name, &end, 10);
        // Skips "." and "..", which do not parse as whole numbers.
        if (!end || *end != 0 || end == e->d_name) continue;
        if (fd <= 2 || fd == keep || fd == self) continue;
        int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        // The close is only recorded here and carried out in the child, so the parent keeps its
        // descriptors. Those marked close-on-exec need no action.
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            posix_spawn_file_actions_addclose(&fa, static_cast<int>(fd));
    }
    ::closedir(d);
}

Err spawn_error(int e) {
    switch (e) {
    case ENOENT: return kFileNotFound;
    case EACCES:
    case EPERM: return kAccessDenied;
    case ENOEXEC: return kBadFormat;
    case ENOMEM:
    case EAGAIN: return kNoMemory;
    case E2BIG: return kBadEnvironment;
    default: return detail::from_errno(e, detail::Op::Other);
    }
}

} // namespace

Err exec(std::string_view program, std::span<const std::uint8_t> tail,
         std::optional<std::span<const std::uint8_t>> env_block) {
    detail::activity();
    std::string path;
    if (Err e = find_program(program, path)) return e;
    if (::access(path.c_str(), X_OK) != 0) return kAccessDenied;

    machine::attach();
    std::string arg;
    for (std::uint8_t b : tail) {
        if (b == 0) break;
        arg.push_back(static_cast<char>(b));
    }
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view v = *e;
        // A new block replaces the inherited one, so the child finds a single copy. Without a
        // block the inherited variable passes on unchanged.
        if (env_block && v.substr(0, kDosEnvPrefix.size()) == kDosEnvPrefix) continue;
        env.emplace_back(v);
    }
    if (env_block) env.push_back(std::string(kDosEnvPrefix) + encode_env(*env_block));
    // Pointers are taken only once env is complete: a later push_back could move the strings and
    // leave them dangling.
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    // The whole tail is one argument, blanks included: " 3 1 2" arrives as argv[1], not as three
    // arguments.
    char* argv[] = {path.data(), arg.data(), nullptr};

    machine::handover(machine::Handover::Exec); // the child sees what this process wrote
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    close_inherited(fa);
    std::fflush(nullptr);
    // Marks where the notes stand before the child runs, so that notes_from() can start there
    // afterwards.
    const std::uint32_t notes_at = machine::notes_length();
    last_notes().clear();
    machine::exec_enter();
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawn returns its error code instead of setting errno. This path also needs
    // exec_leave() to pair with exec_enter(); the stored return code keeps its earlier value.
    if (rc != 0) {
        machine::exec_leave();
        return spawn_error(rc);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    machine::exec_leave();
    last_notes() = machine::notes_from(notes_at, machine::is_root());
    detail::activity();
    // A normal exit with 3 gives 0003h; an end by signal 15 gives 010Fh, the high byte telling the
    // two apart.
    if (WIFEXITED(status))
        last_return_code() = static_cast<std::uint16_t>(WEXITSTATUS(status) & 0xFF);
    else if (WIFSIGNALED(status))
        last_return_code() = static_cast<std::uint16_t>(0x100 | (WTERMSIG(status) & 0xFF));
    // The child can set this flag in the shared control block. It is tested after the return code
    // and notes are stored.
    if (machine::control().exhausted) machine::unwind_exit(3);
    return kOk;
}

// Reading does not clear the code, so repeated calls give the same value until another child has
// ended.
std::uint16_t child_return_code() {
    detail::activity();
    return last_return_code();
}

std::string child_notes() {
    return last_notes();
}

std::vector<std::string> dos_environment() {
    std::vector<std::string> out;
    const char* v = std::getenv(kDosEnvName);
    if (!v) return out;
    std::string cur;
    for (const char* p = v; *p; ++p) {
        // The tests run left to right, so p[2] is read only when p[1] is a hex digit and the
        // terminator is never passed. A '%' without two digits is kept as it is.
        if (*p == '%' && hex_value(p[1]) >= 0 && hex_value(p[2]) >= 0) {
            char b = static_cast<char>(hex_value(p[1]) * 16 + hex_value(p[2]));
            p += 2;
            if (b == 0) {
                out.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(b);
            }
        } else {
            cur.push_back(*p);
        }
    }
    // Keeps a last string that has no %00 after it.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

} // namespace plat::dos
