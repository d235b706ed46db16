// The DOS path mapping: DOS names (backslashes, the one drive C:, any letter
// case) to Linux paths, component by component, exact match first.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "platform/dos/dos_internal.h"

namespace plat::dos {
namespace {

using detail::iequal;
using detail::join;

bool is_sep(char c) {
    return c == '\\' || c == '/';
}

// Finds name in dir: exactly, else the first case-insensitive match in byte
// order (so the choice does not depend on the directory's order).
bool lookup(const std::string& dir, std::string_view name, std::string& found) {
    struct stat sb {};
    std::string exact = join(dir, name);
    if (::lstat(exact.c_str(), &sb) == 0) {
        found = std::string(name);
        return true;
    }
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        if (!iequal(n, name)) continue;
        if (!any || n < std::string_view(found)) found = std::string(n);
        any = true;
    }
    ::closedir(d);
    return any;
}

bool is_dir(const std::string& path) {
    struct stat sb {};
    return ::stat(path.empty() ? "." : path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

} // namespace

Err map_path(std::string_view dos, Resolve mode, std::string& out, bool* exists) {
    if (exists) *exists = false;
    if (dos.size() >= 2 && dos[1] == ':') {
        if (detail::upper(dos[0]) != 'C') return kPathNotFound;
        dos.remove_prefix(2);
        if (dos.empty()) dos = ".";
    }
    if (dos.empty() || dos.find('\0') != std::string_view::npos) return kPathNotFound;
    bool absolute = is_sep(dos.front());

    // Lexical "." and "..", as DOS canonicalises a name before looking it up.
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < dos.size()) {
        std::size_t j = i;
        while (j < dos.size() && !is_sep(dos[j]))
            ++j;
        std::string_view c = dos.substr(i, j - i);
        if (c == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(c);
        } else if (!c.empty() && c != ".") {
            parts.push_back(c);
        }
        i = j + 1;
    }

    std::string path = absolute ? "/" : "";
    for (std::size_t k = 0; k < parts.size(); ++k) {
        bool last = k + 1 == parts.size();
        std::string_view c = parts[k];
        if (c == "..") {
            path = join(path, c);
            continue;
        }
        std::string found;
        if (lookup(path, c, found)) {
            path = join(path, found);
            if (!last && !is_dir(path)) return kPathNotFound;
            if (last && exists) *exists = true;
            continue;
        }
        if (!last) return kPathNotFound;
        if (mode == Resolve::Existing) return kFileNotFound;
        path = join(path, c);
    }
    if (parts.empty()) {
        if (path.empty()) path.push_back('.');
        if (exists) *exists = true;
    } else if (parts.back() == "..") {
        if (!is_dir(path)) return kPathNotFound;
        if (exists) *exists = true;
    }
    out = path;
    return kOk;
}

} // namespace plat::dos
