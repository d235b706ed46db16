// The file-descriptor sink of the renderer.
#include "platform/terminal/sink.h"

#include <cerrno>
#include <unistd.h>

namespace plat::term {

void FdSink::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return; // the terminal is gone; nothing left to show it to
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace plat::term
