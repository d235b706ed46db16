// DOS error codes from Linux errors, and the critical-error handler of the DOS
// service routines: no prompt ever, the failing call returns its error.
#include <cerrno>

#include "platform/dos/dos_internal.h"
#include "platform/machine/machine.h"

namespace plat::dos {
namespace {

// Turns errno values into DOS codes and keeps one process-wide note of whether a critical error
// occurred while a handler was installed. Installs nest by depth, and vector 24h is saved and
// replaced only by the outermost install and put back by its matching restore. from_errno sets the
// note on its way to the DOS code, so a caller installs, runs the service and then asks
// crit_noted.
struct CritState {
    int depth = 0;
    bool noted = false;
    machine::FarPtr saved;
};
CritState& crit() {
    static CritState s;
    return s;
}

} // namespace

void crit_install() {
    CritState& c = crit();
    if (c.depth++ == 0) {
        c.saved = machine::get_vector(0x24);
        machine::set_vector(0x24,
                            machine::FarPtr::make(machine::kNativeSeg, machine::kNativeCritErr));
    }
    // Nested installs clear the note too, so it covers only what happened since the latest
    // install. crit_restore leaves it alone, and it can still be read afterwards.
    c.noted = false;
}

void crit_restore() {
    CritState& c = crit();
    // An unmatched restore is ignored, which keeps depth from going negative.
    if (c.depth == 0) return;
    if (--c.depth == 0) machine::set_vector(0x24, c.saved);
}

bool crit_noted() {
    return crit().noted;
}

namespace detail {

void note_critical() {
    if (crit().depth > 0) crit().noted = true;
}

bool is_critical(int e) {
    switch (e) {
    case EROFS:
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return true;
    default: return false;
    }
}

// The operation decides where one errno has several DOS meanings: ENOENT is kFileNotFound for
// Op::Open but kPathNotFound otherwise, and EIO splits into read, write and general faults. A
// critical errno also sets the note as a side effect.
Err from_errno(int e, Op op) {
    if (is_critical(e)) {
        note_critical();
        switch (e) {
        case EROFS: return kWriteProtect;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return kNotReady;
        case EIO:
            return op == Op::Read ? kReadFault : op == Op::Write ? kWriteFault : kGeneralFailure;
        default: return kGeneralFailure;
        }
    }
    switch (e) {
    case ENOENT: return op == Op::Open ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ENOSPC:
    case EDQUOT:
    case ETXTBSY: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kNoMemory;
    case EXDEV: return kNotSameDevice;
    case EBUSY: return kCurrentDirectory;
    case ESPIPE:
    case EOVERFLOW: return kSeekError;
    default: return kGeneralFailure;
    }
}

void activity() {
    machine::note_activity();
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

bool has_wildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

} // namespace detail
} // namespace plat::dos
