// KAV's file lists. A wildcard search of the DOS layer skips names that are not
// 8.3, and a list a user picks a file to overwrite from must show every file:
// so the directory's names are read here and each candidate is looked up by
// its exact name through IX_FINDFILE, which finds long names too. The list so
// shows just the files (not directories) that the callers' existence tests
// see, with the names as DOS returns them.
#include "listers/kavlist.h"

#include <algorithm>
#include <filesystem>

#include "picklist/IX000.h"

namespace kavlist {
namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The found name's extension is ext (both upper case).
bool has_extension(const std::string& name, const std::string& ext) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 &&
           name.compare(dot + 1, std::string::npos, ext) == 0;
}

} // namespace

std::vector<std::string> files(const std::string& ext) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const std::string want = upper(ext);
    std::error_code ec;
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Only a name DOS can spell finds itself: no wildcard, no separator.
        if (name.find_first_of("*?\\") != std::string::npos || !has_extension(upper(name), want))
            continue;
        std::uint16_t attr = 0;
        std::uint32_t size = 0;
        if (IX_FINDFILE(name, 0, 1, attr, size) == 0 && has_extension(name, want))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<lister::Entry> entries(const lister::Request& r) {
    std::vector<lister::Entry> out;
    const int width = r.inner_width();
    for (const std::string& name : files(r.source)) {
        lister::Entry e;
        std::string line(static_cast<std::size_t>(width), ' ');
        for (std::size_t i = 0; i < name.size() && i + 1 < line.size(); ++i)
            line[i + 1] = name[i];
        e.lines.push_back(line);
        e.values = {name.substr(0, name.rfind('.'))};
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace kavlist
