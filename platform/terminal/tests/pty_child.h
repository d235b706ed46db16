// Test helper: runs a function in a child process whose controlling terminal,
// standard input, output and error are the slave side of a fresh pty.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

namespace ptytest {

struct Pty {
    int master = -1, slave = -1;
    Pty() {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        openpty(&master, &slave, nullptr, nullptr, &ws);
    }
    ~Pty() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    // Everything the child wrote so far, without waiting.
    std::string drain() const {
        std::string out;
        int fl = fcntl(master, F_GETFL);
        fcntl(master, F_SETFL, fl | O_NONBLOCK);
        char buf[4096];
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<std::size_t>(n));
        fcntl(master, F_SETFL, fl);
        return out;
    }
    // Reads (blocking) until text has appeared in acc.
    bool read_until(std::string& acc, const std::string& text) const {
        char buf[4096];
        while (acc.find(text) == std::string::npos) {
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return false;
            acc.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }
    bool canonical() const {
        struct termios t {};
        tcgetattr(slave, &t);
        return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
    }
};

template <class F> pid_t start(Pty& p, F body) {
    pid_t pid = fork();
    if (pid == 0) {
        struct rlimit no_core {
            0, 0
        };
        setrlimit(RLIMIT_CORE, &no_core);
        close(p.master);
        login_tty(p.slave);
        body();
        _exit(0);
    }
    return pid;
}

inline int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

} // namespace ptytest
