// dbm_lock: the file lock that keeps a dictionary in place while programs use it.
// Every open dictionary holds a shared lock on its file for as long as it is open;
// the loader replaces a dictionary only under an exclusive lock it takes without
// waiting, and builds the new file under a lock of its own, so that the leftovers
// of a killed loader can be told from a loader still at work.
#pragma once

#include <string>

namespace plat::dbm {

class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& o) noexcept : fd_(o.fd_), shared_(o.shared_) { o.fd_ = -1; }
    FileLock& operator=(FileLock&& o) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // A shared lock on the file at path. Waits while a loader holds the file and
    // follows a file put in its place meanwhile. Not held (errno set) when the
    // file cannot be opened.
    static FileLock shared(const std::string& path);
    // An exclusive lock on the existing file, without waiting: not held, with
    // errno EWOULDBLOCK, while another program has the file open.
    static FileLock exclusive(const std::string& path);
    // Creates a new file at path (it must not exist) and holds it exclusively.
    static FileLock create(const std::string& path);

    bool held() const { return fd_ >= 0; }

  private:
    explicit FileLock(int fd, bool shared = false) : fd_(fd), shared_(shared) {}
    void release();
    int fd_ = -1;
    bool shared_ = false; // one descriptor serves every shared lock of a file in this process
};

// Removes the build files that loaders of path left when they were killed:
// PATH.load-PID with its -wal and -shm, when no loader holds it any more.
void remove_stale_loads(const std::string& path);

// The name a loader of path builds its new file under.
std::string load_file_name(const std::string& path);

} // namespace plat::dbm
