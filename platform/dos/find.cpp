// Find first / next (4Eh, 4Fh): DOS wildcards over one directory, matched on
// the blank-padded name and extension fields as DOS does, case-insensitively.
// A pattern without wildcards also finds the one file it names when that name
// is not 8.3, so an existence test sees every file a program may overwrite.
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/dos/dos_internal.h"

namespace plat::dos {
namespace {

using detail::upper;

// Turns a directory into a list of DOS entries in one pass: find_first() splits the pattern, maps
// its directory, compares each name, then sorts the hits and drops duplicates. Pattern and names
// are brought to the same 11-character form, so matching is a comparison position by position. The
// list and a cursor live in the caller's FindData, and find_next() just steps through it, so files
// created or deleted after find_first() do not change a running search.
bool name_char(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// The 11-character blank-padded form of an ASCII 8.3 name; false when the
// name is not one.
bool fields_of_name(std::string_view n, char (&f)[11]) {
    std::fill(std::begin(f), std::end(f), ' ');
    // The split is at the first dot, and a dot is not a name_char, so "a.b.c" fails on its
    // extension "b.c". ".hidden" fails on its empty base.
    std::size_t dot = n.find('.');
    std::string_view base = n.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    // A trailing dot is refused: "name." would otherwise get the same fields as "name".
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (!name_char(base[i])) return false;
        f[i] = upper(base[i]);
    }
    for (std::size_t i = 0; i < ext.size(); ++i) {
        if (!name_char(ext[i])) return false;
        f[8 + i] = upper(ext[i]);
    }
    return true;
}

// The pattern's fields: "*" fills the rest of its field with "?", characters
// after it in the field are ignored.
bool fields_of_pattern(std::string_view p, char (&f)[11]) {
    std::fill(std::begin(f), std::end(f), ' ');
    std::size_t dot = p.find('.');
    std::string_view base = p.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : p.substr(dot + 1);
    auto fill = [](std::string_view part, char* out, std::size_t width) {
        std::size_t k = 0;
        for (char c : part) {
            if (c == '*') {
                // "A*Z.TXT" becomes 'A', seven '?' and "TXT". Each field is filled separately, so
                // a lone "*" leaves the extension blank and finds only names without one.
                while (k < width)
                    out[k++] = '?';
                return true;
            }
            // Too many characters before any "*" make the pattern unusable, as does a second dot.
            if (k == width || c == '.') return false;
            out[k++] = upper(c);
        }
        return true;
    };
    return !base.empty() && fill(base, f, 8) && fill(ext, f + 8, 3);
}

bool matches(const char (&pat)[11], const char (&name)[11]) {
    for (int i = 0; i < 11; ++i)
        if (pat[i] != '?' && pat[i] != name[i]) return false;
    return true;
}

void dos_stamp(std::time_t t, std::uint16_t& time, std::uint16_t& date) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm_year counts from 1900, so 80 is 1980, the first year the packed date can hold.
    if (tm.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1; // 1980-01-01
        return;
    }
    // The year has seven bits, so later years stay at 127, which is 2107.
    int y = std::min(tm.tm_year - 80, 127);
    // Seconds are stored in steps of two: 13:45:30 packs as 13, 45 and 15, giving 6DAFh.
    time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    date = static_cast<std::uint16_t>((y << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

} // namespace

Err find_first(std::string_view pattern, std::uint16_t attributes, FindData& search) {
    detail::activity();
    // Directory part and name part.
    std::size_t cut = pattern.find_last_of("\\/");
    std::string_view dir_part, name_part;
    if (cut != std::string_view::npos) {
        // For "\*.*" the separator is kept, since an empty directory part would mean the current
        // directory.
        dir_part = pattern.substr(0, cut == 0 ? 1 : cut);
        name_part = pattern.substr(cut + 1);
        // "C:\" keeps its backslash for the same reason: "C:" alone maps to the current directory.
        if (cut == 2 && pattern[1] == ':') dir_part = pattern.substr(0, 3);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        dir_part = pattern.substr(0, 2);
        name_part = pattern.substr(2);
    } else {
        name_part = pattern;
    }
    std::string dir = ".";
    if (!dir_part.empty()) {
        Err e = map_path(dir_part, Resolve::Existing, dir);
        if (e) return kPathNotFound;
        struct stat sb {};
        if (::stat(dir.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return kPathNotFound;
    }
    const bool wild = name_part.find_first_of("*?") != std::string_view::npos;
    char pat[11];
    const bool fielded = fields_of_pattern(name_part, pat);
    // A name that does not fit the fields goes on only without wildcards, to be compared as a
    // whole below. "LongSchema*.csf" stops here, with ten characters before its "*".
    if (!fielded && (wild || name_part.empty())) return kFileNotFound;

    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return errno == ENOENT || errno == ENOTDIR ? kPathNotFound
                                                   : detail::from_errno(errno, detail::Op::Dir);
    struct Hit {
        std::string upper_name, real_name;
        FindEntry entry;
    };
    std::vector<Hit> hits;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        char f[11];
        bool hit = fielded && fields_of_name(n, f) && matches(pat, f);
        if (!hit && (wild || !detail::iequal(n, name_part))) continue;
        struct stat sb {};
        // stat follows links, so a dangling link or an entry that has just vanished is skipped
        // without failing the search.
        if (::stat(detail::join(dir, n).c_str(), &sb) != 0) continue;
        FindEntry fe;
        if (S_ISDIR(sb.st_mode)) {
            if (!(attributes & kAttrDirectory)) continue;
            fe.attributes = kAttrDirectory;
        } else if (S_ISREG(sb.st_mode)) {
            fe.attributes = kAttrArchive;
            fe.size =
                sb.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sb.st_size);
        } else {
            continue;
        }
        if ((sb.st_mode & S_IWUSR) == 0) fe.attributes |= kAttrReadOnly;
        dos_stamp(sb.st_mtime, fe.time, fe.date);
        for (char c : n)
            fe.name.push_back(upper(c));
        hits.push_back(Hit{fe.name, std::string(n), fe});
    }
    ::closedir(d);
    // A stable order, and one entry per DOS name: the exact upper-case spelling
    // sorts first, as the path mapping finds it first.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.upper_name != b.upper_name ? a.upper_name < b.upper_name
                                            : a.real_name < b.real_name;
    });
    // The found entry is left alone, so a search without hits keeps the previous one there, while
    // the emptied list makes the next find_next() return kNoMoreFiles.
    search.matches.clear();
    search.next = 0;
    // Equal names are neighbours after the sort, so "UPPER.CSF" stays and "upper.csf" is dropped.
    // The comparison uses upper_name, which remains intact when the entry beside it is moved out.
    for (std::size_t i = 0; i < hits.size(); ++i)
        if (i == 0 || hits[i].upper_name != hits[i - 1].upper_name)
            search.matches.push_back(std::move(hits[i].entry));
    if (search.matches.empty()) return kFileNotFound;
    return find_next(search);
}

Err find_next(FindData& search) {
    detail::activity();
    // Also covers a FindData that no search has filled; at the end, found keeps the last entry.
    if (search.next >= search.matches.size()) return kNoMoreFiles;
    search.found = search.matches[search.next++];
    return kOk;
}

} // namespace plat::dos
