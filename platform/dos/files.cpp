// DOS file handles over Linux descriptors: open, create, read, write, seek,
// close, delete, rename and attributes. Every descriptor is close-on-exec.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dos/dos_internal.h"

namespace plat::dos {
namespace {

using detail::from_errno;
using detail::Op;

// Handles 0 to 4 are DOS's standard devices; ours start at 5.
constexpr std::uint16_t kFirstHandle = 5;
// Handles therefore run from 5 to 254.
constexpr std::size_t kMaxHandles = 250;

// One entry per handle, at index handle minus 5. A negative fd marks the entry free, and access is
// the mode granted at open, which read, write and truncate check before touching the descriptor.
struct Slot {
    int fd = -1;
    Access access = Access::Read;
};
// Never destroyed: file variables of static lifetime close their handles
// while the process ends, after function-local statics may be gone.
std::vector<Slot>& slots() {
    static auto* s = new std::vector<Slot>;
    return *s;
}

// Gives null for the standard devices, for numbers beyond the table and for closed handles, which
// callers report as kInvalidHandle. The pointer lasts only until new_handle next grows the vector.
Slot* slot(std::uint16_t h) {
    auto& s = slots();
    if (h < kFirstHandle || std::size_t(h - kFirstHandle) >= s.size()) return nullptr;
    Slot& sl = s[h - kFirstHandle];
    return sl.fd < 0 ? nullptr : &sl;
}

// Reuses the lowest free entry before growing the table, so after closing handle 5 the next open
// gets 5 again. The handle is left unset on failure.
bool new_handle(int fd, Access a, std::uint16_t& h) {
    auto& s = slots();
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].fd < 0) {
            s[i] = Slot{fd, a};
            h = static_cast<std::uint16_t>(kFirstHandle + i);
            return true;
        }
    if (s.size() >= kMaxHandles) return false;
    s.push_back(Slot{fd, a});
    h = static_cast<std::uint16_t>(kFirstHandle + s.size() - 1);
    return true;
}

// The owner's write bit alone stands for the DOS read-only attribute, whatever rights this process
// has through its group or as root.
bool read_only(const struct stat& sb) {
    return (sb.st_mode & S_IWUSR) == 0;
}

// Takes over the descriptor: either the table owns it afterwards or it is closed here, so callers
// have nothing to clean up.
Err finish_open(int fd, Access a, std::uint16_t& handle) {
    if (new_handle(fd, a, handle)) return kOk;
    ::close(fd);
    return kTooManyFiles;
}

} // namespace

Err open(std::string_view name, Access access, std::uint16_t& handle) {
    detail::activity();
    std::string p;
    if (Err e = map_path(name, Resolve::Existing, p)) return e;
    struct stat sb {};
    if (::stat(p.c_str(), &sb) != 0) return from_errno(errno, Op::Open);
    // Linux would open a directory for reading, so it has to be refused here.
    if (S_ISDIR(sb.st_mode)) return kAccessDenied;
    // Checked from the mode bits because root could open the file for writing regardless.
    if (access != Access::Read && read_only(sb)) return kAccessDenied;
    int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    int fd = ::open(p.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return from_errno(errno, Op::Open);
    return finish_open(fd, access, handle);
}

Err create(std::string_view name, std::uint16_t attributes, std::uint16_t& handle) {
    detail::activity();
    std::string p;
    bool exists = false;
    if (Err e = map_path(name, Resolve::New, p, &exists)) return e;
    // A wildcard character is legal in a Linux name, so it is refused only when no such file
    // exists yet.
    if (!exists && detail::has_wildcards(name)) return kPathNotFound;
    if (exists) {
        struct stat sb {};
        // Must come before the open below, whose O_TRUNC would empty a protected file when run as
        // root.
        if (::stat(p.c_str(), &sb) == 0 && (S_ISDIR(sb.st_mode) || read_only(sb)))
            return kAccessDenied;
    }
    // The mode applies only to a newly made file; an existing one keeps its permissions. Even with
    // 0444 the new descriptor is writable, since the mode governs later opens.
    mode_t mode = (attributes & kAttrReadOnly) ? 0444 : 0666;
    int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return from_errno(errno, Op::Create);
    return finish_open(fd, Access::ReadWrite, handle);
}

Err close(std::uint16_t handle) {
    detail::activity();
    Slot* s = slot(handle);
    if (!s) return kInvalidHandle;
    int fd = s->fd;
    // The entry is freed before the close, so the handle is gone even if closing reports an error.
    // On Linux an interrupted close has already released the descriptor, so EINTR counts as
    // success and must not be retried.
    s->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) return from_errno(errno, Op::Write);
    return kOk;
}

Err read(std::uint16_t handle, std::span<std::uint8_t> buf, std::size_t& count) {
    detail::activity();
    count = 0;
    Slot* s = slot(handle);
    if (!s) return kInvalidHandle;
    if (s->access == Access::Write) return kAccessDenied;
    // Repeats until the buffer is full or the file ends, so a short count with kOk means end of
    // file. After an error, count still holds the bytes read before it.
    while (count < buf.size()) {
        ssize_t n = ::read(s->fd, buf.data() + count, buf.size() - count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return from_errno(errno, Op::Read);
        }
        if (n == 0) break;
        count += static_cast<std::size_t>(n);
    }
    return kOk;
}

Err write(std::uint16_t handle, std::span<const std::uint8_t> buf, std::size_t& count) {
    detail::activity();
    count = 0;
    Slot* s = slot(handle);
    if (!s) return kInvalidHandle;
    if (s->access == Access::Read) return kAccessDenied;
    // A zero-length write sets the file's size to the current position, as in DOS.
    if (buf.empty()) return truncate(handle);
    while (count < buf.size()) {
        ssize_t n = ::write(s->fd, buf.data() + count, buf.size() - count);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A full disk is not an error code here: the caller gets kOk and must compare count
            // with the size it asked for.
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break; // short write
            return from_errno(errno, Op::Write);
        }
        count += static_cast<std::size_t>(n);
    }
    return kOk;
}

Err truncate(std::uint16_t handle) {
    detail::activity();
    Slot* s = slot(handle);
    if (!s) return kInvalidHandle;
    if (s->access == Access::Read) return kAccessDenied;
    // Cuts the file at the current position, or extends it with zeros when the position is past
    // the end: at 100 in a 40-byte file, the size becomes 100.
    off_t pos = ::lseek(s->fd, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(s->fd, pos) != 0) return from_errno(errno, Op::Write);
    return kOk;
}

Err seek(std::uint16_t handle, std::int32_t offset, Whence whence, std::uint32_t& position) {
    detail::activity();
    Slot* s = slot(handle);
    if (!s) return kInvalidHandle;
    int w = whence == Whence::Start ? SEEK_SET : whence == Whence::Current ? SEEK_CUR : SEEK_END;
    if (whence == Whence::Start && offset < 0) return kSeekError;
    off_t pos = ::lseek(s->fd, offset, w);
    if (pos < 0) return from_errno(errno, Op::Other);
    // Positions are 32 bits wide, so anything above FFFFFFFFh cannot be returned.
    if (pos > 0xFFFFFFFFll) return kSeekError;
    position = static_cast<std::uint32_t>(pos);
    return kOk;
}

Err remove(std::string_view name) {
    detail::activity();
    std::string p;
    if (Err e = map_path(name, Resolve::Existing, p)) return e;
    struct stat sb {};
    // Looks at a link itself, not its target, because unlink removes the link. This also lets a
    // dangling link be deleted.
    if (::lstat(p.c_str(), &sb) != 0) return from_errno(errno, Op::Open);
    if (S_ISDIR(sb.st_mode)) return kAccessDenied;
    // A link's own mode bits say nothing about protection, so they are not tested.
    if (!S_ISLNK(sb.st_mode) && read_only(sb)) return kAccessDenied;
    if (::unlink(p.c_str()) != 0) return from_errno(errno, Op::Other);
    return kOk;
}

Err rename(std::string_view from, std::string_view to) {
    detail::activity();
    std::string a, b;
    bool exists = false;
    if (Err e = map_path(from, Resolve::Existing, a)) return e;
    if (Err e = map_path(to, Resolve::New, b, &exists)) return e;
    // Linux rename would silently overwrite an existing target, so it is refused first.
    if (exists || detail::has_wildcards(to)) return kAccessDenied;
    if (::rename(a.c_str(), b.c_str()) != 0) return from_errno(errno, Op::Other);
    return kOk;
}

// Like rename, but an existing target is overwritten in one step. The mapping finds it in any
// letter case, so the file on disk keeps its spelling.
Err replace(std::string_view from, std::string_view to) {
    detail::activity();
    std::string a, b;
    if (Err e = map_path(from, Resolve::Existing, a)) return e;
    if (Err e = map_path(to, Resolve::New, b)) return e;
    if (detail::has_wildcards(to)) return kAccessDenied;
    if (::rename(a.c_str(), b.c_str()) != 0) return from_errno(errno, Op::Other);
    return kOk;
}

Err get_attributes(std::string_view name, std::uint16_t& attributes) {
    detail::activity();
    std::string p;
    if (Err e = map_path(name, Resolve::Existing, p)) return e;
    struct stat sb {};
    if (::stat(p.c_str(), &sb) != 0) return from_errno(errno, Op::Open);
    // Files always report the archive bit, as Linux keeps no such flag.
    attributes = S_ISDIR(sb.st_mode) ? kAttrDirectory : kAttrArchive;
    if (read_only(sb)) attributes |= kAttrReadOnly;
    return kOk;
}

Err set_attributes(std::string_view name, std::uint16_t attributes) {
    detail::activity();
    std::string p;
    if (Err e = map_path(name, Resolve::Existing, p)) return e;
    struct stat sb {};
    if (::stat(p.c_str(), &sb) != 0) return from_errno(errno, Op::Open);
    if (attributes & (kAttrVolume | kAttrDirectory)) return kAccessDenied;
    if (S_ISDIR(sb.st_mode)) return kAccessDenied;
    mode_t m = sb.st_mode & 07777;
    // Setting read-only removes write permission for everyone, while clearing it gives it back to
    // the owner alone: 0666 becomes 0444 and then 0644. Other attribute bits are accepted without
    // effect.
    m = (attributes & kAttrReadOnly) ? (m & ~mode_t(0222)) : (m | S_IWUSR);
    if (::chmod(p.c_str(), m) != 0) return from_errno(errno, Op::Other);
    return kOk;
}

} // namespace plat::dos
