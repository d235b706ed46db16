// MN001: task table, program look-up in the bin folder and the parameter lines.
#include "menu/MN001.h"

#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The blank goes in only once the line has text, so an empty first word leaves no leading blank,
// but a later empty word still adds one: "D", "", "A" gives "D  A".
std::string join(std::initializer_list<std::string_view> words) {
    std::string line;
    for (std::string_view w : words) {
        if (!line.empty()) line.push_back(' ');
        line.append(w);
    }
    return line;
}

bool is_dir(const fs::path& p) {
    // With an error code a missing or unreadable path answers false instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

fs::path MN_BINDIR() {
    std::error_code ec;
    // The link names the running executable whatever the current directory is; if it can't be
    // read, the empty path returned makes the look-ups below fail.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path MN_DATADIR(const fs::path& bindir) {
    // An empty path would otherwise turn the candidates into folders relative to the current
    // directory.
    if (bindir.empty()) return {};
    // For /opt/k/bin the prefix is /opt/k, so /opt/k/data is tried before
    // /opt/k/share/korveldin/data.
    const fs::path prefix = bindir.parent_path();
    for (const fs::path& p : {prefix / "data", prefix / "share" / "korveldin" / "data"})
        if (is_dir(p)) return p;
    return {};
}

bool MN_HASPROGRAM(const fs::path& bindir, std::string_view name) {
    if (bindir.empty()) return false;
    const std::string p = (bindir / name).string();
    struct stat sb {};
    // The regular-file test is needed because a directory can pass X_OK too; stat follows links,
    // so a link to a program counts.
    return ::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

bool MN_AVAILABLE(MNTASK task, const fs::path& bindir) {
    switch (task) {
    case MNTASK::LDS: return MN_HASPROGRAM(bindir, MN_QANTOR);
    case MNTASK::REPORT: return MN_HASPROGRAM(bindir, MN_VELSAK);
    case MNTASK::FORMS: return MN_HASPROGRAM(bindir, MN_KEFU);
    case MNTASK::SCHEMA: return MN_HASPROGRAM(bindir, MN_BRONTEL);
    case MNTASK::DRAW: return MN_HASPROGRAM(bindir, MN_VOREL1) && MN_HASPROGRAM(bindir, MN_VOREL2);
    case MNTASK::LEAVE: return true;
    }
    // Reached only by a number cast to MNTASK that names no task.
    return false;
}

bool MN_ISWORD(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word) {
        // Where char is signed, bytes from 128 up would be negative and refused as blanks;
        // unsigned, a UTF-8 folder name passes.
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b == 127) return false;
    }
    return true;
}

std::string MN_TAILQANTOR(std::string_view datadir) {
    return join({datadir});
}
std::string MN_TAILVELSAK(std::string_view datadir, std::string_view printer,
                          std::string_view letter) {
    return join({datadir, printer, letter});
}
std::string_view MN_KEFUFORM(std::string_view kind) {
    static constexpr std::string_view forms[] = {"PDSCHEMA", "PDAREA", "PDRECORD",
                                                 "PDELEM",   "PDSET",  "PDKEY"};
    // The length is tested first, so kind[0] exists, and the range keeps the index within 0-5: "3"
    // gives forms[2], PDRECORD.
    if (kind.size() != 1 || kind[0] < '1' || kind[0] > '6') return {};
    return forms[kind[0] - '1'];
}

std::string MN_TAILKEFU(std::string_view datadir, std::string_view kind, std::string_view form) {
    return join({datadir, kind, form});
}
std::string MN_TAILBRONTEL(std::string_view datadir, std::string_view printer,
                           std::string_view token) {
    return join({datadir, printer, token});
}
std::string MN_TAILVOREL1(std::string_view datadir, std::string_view token) {
    return join({datadir, token});
}
// Unlike vorel1's line, this one carries no token.
std::string MN_TAILVOREL2(std::string_view datadir) {
    return join({datadir});
}
