// Writing files whole, beside their targets and renamed in (see whole_file.h).
#include "platform/files/whole_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace korv::files {

namespace {

// A file-size limit then fails the write instead of killing the process.
void refuse_size_signal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

// Loops because write may take only part of the bytes. On failure errno holds the reason, which
// the callers turn into text.
bool write_fd(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied; otherwise the caller would
            // report a stale reason.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

constexpr std::string_view kTemporaryMark = ".new-";

// For target "out/a.txt" in process 123 this gives "out/a.txt.new-123". Staying in the same folder
// keeps the later rename on one file system, and the process number keeps two running writers
// apart.
std::string temporary_for(const std::string& target) {
    return target + std::string(kTemporaryMark) + std::to_string(::getpid());
}

int put_in_place(const std::string& temporary, const std::string& target) {
    int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete contents. errno is saved before close can change it.
    int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (e == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) e = errno;
    return e;
}

void discard(const std::string& temporary) {
    ::unlink(temporary.c_str());
}

void discard_left_behind(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
    // The folder matches its files' names without regard to case.
    const std::string prefix =
        target.substr(slash == std::string::npos ? 0 : slash + 1) + std::string(kTemporaryMark);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() ||
            ::strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit pid_t.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it
        // gone; EPERM means it is still there. Zero is ruled out before kill, where it would
        // address the caller's process group.
        if (pid == ::getpid() || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlink((dir + name).c_str());
    }
    ::closedir(d);
}

FileSet::FileSet() {
    refuse_size_signal();
}

FileSet::~FileSet() {
    for (const auto& [tmp, target] : pending_)
        discard(tmp);
}

bool FileSet::add(const std::string& target, std::string_view bytes, std::string& why) {
    std::string tmp = temporary_for(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Recorded before the first byte is written, so the destructor also removes a file whose write
    // failed.
    pending_.emplace_back(tmp, target);
    bool ok = write_fd(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    // close can report a late write error; it counts only if nothing failed earlier, so why keeps
    // the first reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    return ok;
}

bool FileSet::commit(std::string& why) {
    while (!pending_.empty()) {
        const auto& [tmp, target] = pending_.front();
        if (int e = put_in_place(tmp, target)) {
            why = target + ": " + std::strerror(e);
            return false;
        }
        // Dropped only after its rename, so the destructor discards just the files still waiting.
        pending_.erase(pending_.begin());
    }
    return true;
}

bool write_whole(const std::string& target, std::string_view bytes, std::string& why) {
    FileSet set;
    return set.add(target, bytes, why) && set.commit(why);
}

bool write_stdout(std::string_view bytes, std::string& why) {
    refuse_size_signal();
    // Text still in stdio's buffer goes out first, since write_fd bypasses that buffer and would
    // overtake it.
    std::fflush(stdout);
    if (!write_fd(STDOUT_FILENO, bytes)) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace korv::files
