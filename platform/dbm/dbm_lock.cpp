// dbm_lock: flock(2) on the dictionary file (SQLite's own locks are POSIX record
// locks, which flock does not touch). The descriptor stays open for as long as
// the lock is held: closing another descriptor of the file would drop SQLite's
// record locks of this process.
#include "platform/dbm/dbm_lock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat::dbm {

namespace {

int flock_retry(int fd, int op) {
    int rc;
    do {
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

bool same_file(int fd, const std::string& path) {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

const char kLoadSuffix[] = ".load-";

// The shared-lock descriptors of this process, by file, with their users. Never
// destroyed: a static engine releases its lock when it is destroyed at exit.
struct SharedFd {
    dev_t dev;
    ino_t ino;
    int fd;
    int users;
};
std::vector<SharedFd>& shared_fds() {
    static auto* v = new std::vector<SharedFd>;
    return *v;
}

} // namespace

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
    if (fd_ < 0) return;
    if (shared_) {
        auto& v = shared_fds();
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->fd == fd_) {
                if (--it->users > 0) {
                    fd_ = -1;
                    return;
                }
                v.erase(it);
                break;
            }
    }
    ::close(fd_);
    fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& o) noexcept {
    if (this != &o) {
        release();
        fd_ = o.fd_;
        shared_ = o.shared_;
        o.fd_ = -1;
    }
    return *this;
}

FileLock FileLock::shared(const std::string& path) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) == 0)
        for (SharedFd& s : shared_fds())
            if (s.dev == sb.st_dev && s.ino == sb.st_ino) {
                ++s.users;
                return FileLock(s.fd, true);
            }
    for (;;) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return FileLock();
        if (flock_retry(fd, LOCK_SH) != 0) {
            int e = errno;
            ::close(fd);
            errno = e;
            return FileLock();
        }
        // A loader may have put a new file in place while this one waited.
        if (same_file(fd, path)) {
            struct stat fs {};
            ::fstat(fd, &fs);
            shared_fds().push_back({fs.st_dev, fs.st_ino, fd, 1});
            return FileLock(fd, true);
        }
        ::close(fd);
    }
}

FileLock FileLock::exclusive(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileLock();
    if (flock_retry(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return FileLock();
    }
    return FileLock(fd);
}

FileLock FileLock::create(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return FileLock();
    if (flock_retry(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = e;
        return FileLock();
    }
    return FileLock(fd);
}

std::string load_file_name(const std::string& path) {
    return path + kLoadSuffix + std::to_string(::getpid());
}

void remove_stale_loads(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::string prefix = p.filename().string() + kLoadSuffix;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // A loader at work holds its file; a process of that number may be one too.
        long n = std::strtol(pid.c_str(), nullptr, 10);
        if (n == ::getpid() || (::kill(static_cast<pid_t>(n), 0) == 0 || errno == EPERM)) continue;
        std::string file = e.path().string();
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && flock_retry(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        for (const char* tail : {"-wal", "-shm", "-journal", ""})
            ::unlink((file + tail).c_str());
        if (fd >= 0) ::close(fd);
    }
}

} // namespace plat::dbm
