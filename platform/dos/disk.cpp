// Drives and directories: free space (36h), the drive test, make, remove and
// change directory (39h, 3Ah, 3Bh), current directory and drive (47h, 19h).
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/dos/dos_internal.h"

namespace plat::dos {
namespace {

using detail::from_errno;
using detail::Op;

constexpr std::uint16_t kSectorSize = 512;
constexpr std::uint16_t kSectorsPerCluster = 64;
// 512 * 64 = 32768 bytes. The size is fixed and does not depend on the real filesystem's blocks.
constexpr std::uint64_t kClusterBytes = std::uint64_t(kSectorSize) * kSectorsPerCluster;

// Drive 0 is the current drive, and that is always C here.
bool drive_is_c(std::uint8_t drive) {
    return drive == 0 || drive == 3;
}

// Rounds down and stops at 65535, so at most 65535 * 32768 = 2147450880 bytes can be reported. A
// plain cast would wrap, and a large disk could look almost full.
std::uint16_t clusters(std::uint64_t bytes) {
    std::uint64_t n = bytes / kClusterBytes;
    return n > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(n);
}

bool is_dir(const std::string& p, struct stat& sb) {
    return ::stat(p.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

} // namespace

std::uint8_t current_drive() {
    detail::activity();
    // This call counts from 0 for A, unlike the drive numbers that drive_is_c takes, where C is 3.
    return 2;
}

Err disk_free(std::uint8_t drive, DiskFree& out) {
    detail::activity();
    if (!drive_is_c(drive)) return kInvalidDrive;
    struct statvfs vs {};
    if (::statvfs(".", &vs) != 0) return from_errno(errno, Op::Other);
    out.sectors_per_cluster = kSectorsPerCluster;
    out.bytes_per_sector = kSectorSize;
    // f_bavail is what an unprivileged process may use, and both block counts are in units of
    // f_frsize. The product is formed in 64 bits before it is cut down to clusters.
    out.available_clusters = clusters(std::uint64_t(vs.f_bavail) * vs.f_frsize);
    out.total_clusters = clusters(std::uint64_t(vs.f_blocks) * vs.f_frsize);
    return kOk;
}

std::uint16_t drive_test(char letter) {
    detail::activity();
    if (letter != ' ' && letter != 0 && detail::upper(letter) != 'C') return 1;
    // A probe that is surely new: never replace a file of the same name.
    std::string probe;
    int fd = -1;
    // Tries "@.TMP" first, then "@0.TMP" to "@999.TMP". Only a name already taken leads to the
    // next one; any other error ends the test with 1.
    for (int n = -1; n < 1000 && fd < 0; ++n) {
        char name[16];
        if (n < 0)
            std::snprintf(name, sizeof name, "@.TMP");
        else
            std::snprintf(name, sizeof name, "@%d.TMP", n);
        probe = name;
        // O_EXCL makes the check for an existing file and the creation one step, so a file that
        // appears in between is not opened.
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            from_errno(errno, Op::Create);
            return 1;
        }
    }
    if (fd < 0) return 1;
    std::uint16_t result = 0;
    if (::close(fd) != 0) {
        from_errno(errno, Op::Write);
        result = 2;
    }
    // The probe is deleted even after a failed close, and a failure here replaces result 2 with 3.
    if (::unlink(probe.c_str()) != 0) {
        from_errno(errno, Op::Other);
        result = 3;
    }
    return result;
}

Err make_dir(std::string_view name) {
    detail::activity();
    std::string p;
    bool exists = false;
    if (Err e = map_path(name, Resolve::New, p, &exists)) return e;
    if (exists || detail::has_wildcards(name)) return kAccessDenied;
    if (::mkdir(p.c_str(), 0777) != 0) return from_errno(errno, Op::Dir);
    return kOk;
}

Err remove_dir(std::string_view name) {
    detail::activity();
    std::string p;
    // Any mapping error becomes kPathNotFound, also the kFileNotFound that map_path gives for a
    // missing last component.
    if (map_path(name, Resolve::Existing, p)) return kPathNotFound;
    struct stat sb {
    }, cur{};
    if (!is_dir(p, sb)) return kPathNotFound;
    // Device and inode identify the current directory however the name spells it. The test must
    // precede rmdir, because Linux would remove an empty current directory.
    if (::stat(".", &cur) == 0 && cur.st_dev == sb.st_dev && cur.st_ino == sb.st_ino)
        return kCurrentDirectory;
    if (::rmdir(p.c_str()) != 0) return from_errno(errno, Op::Dir);
    return kOk;
}

Err change_dir(std::string_view name) {
    detail::activity();
    std::string p;
    if (map_path(name, Resolve::Existing, p)) return kPathNotFound;
    struct stat sb {};
    if (!is_dir(p, sb)) return kPathNotFound;
    // Changes the directory of the whole process, so relative names, disk_free and current_dir
    // follow it from here on.
    if (::chdir(p.c_str()) != 0) return from_errno(errno, Op::Dir);
    return kOk;
}

Err current_dir(std::uint8_t drive, std::string& out) {
    detail::activity();
    out.clear();
    if (!drive_is_c(drive)) return kInvalidDrive;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return kPathNotFound;
    std::string_view cwd = buf;
    while (!cwd.empty() && cwd.front() == '/')
        cwd.remove_prefix(1);
    // Counts bytes after the leading slashes are gone; exactly 64 still pass.
    if (cwd.size() > 64) return kPathNotFound;
    for (char c : cwd)
        out.push_back(c == '/' ? '\\' : c);
    return kOk;
}

} // namespace plat::dos
