// IX000: the DOS service routines over the platform's typed DOS services
// (platform/dos). A critical error inside the protected routines never prompts:
// the failing call returns its error and the routine its failure result.
#include "picklist/IX000.h"

#include <array>
#include <sys/stat.h>

#include "platform/dos/dos.h"

namespace {

namespace dos = plat::dos;

// The search area: find-first leaves in it what find-next needs.
dos::FindData search_area;

// Same file on disk (same device and inode), both names existing.
bool same_file(std::string_view a, std::string_view b) {
    // The target need not exist yet, so it is resolved as a new name and its existence comes back
    // in exists. Any failed step answers false, which lets IX_COPYFILE go on to create the target.
    std::string pa, pb;
    bool exists = false;
    if (dos::map_path(a, dos::Resolve::Existing, pa) != dos::kOk) return false;
    if (dos::map_path(b, dos::Resolve::New, pb, &exists) != dos::kOk || !exists) return false;
    struct stat sa {
    }, sb{};
    if (::stat(pa.c_str(), &sa) != 0 || ::stat(pb.c_str(), &sb) != 0) return false;
    // Comparing device and inode also catches two different spellings of one file, which a
    // comparison of the names would miss.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

std::string IX_TOASCIIZ(std::string_view name) {
    // The name ends at the first NUL, and what remains is cut to 80 characters: 90 characters
    // without a NUL become 80, "AB" followed by a NUL and more text becomes "AB".
    std::size_t nul = name.find('\0');
    if (nul != std::string_view::npos) name = name.substr(0, nul);
    if (name.size() > 80) name = name.substr(0, 80);
    return std::string(name);
}

// Each trap needs its IX_RESTORECRITERR on the way out, so the routines that use the pair keep a
// single exit and collect their outcome in result.
void IX_TRAPCRITERR() {
    dos::crit_install();
}
void IX_RESTORECRITERR() {
    dos::crit_restore();
}

std::uint16_t IX_DISKFREE(char drive, std::uint16_t& freeclusters, std::uint16_t& totalclusters,
                          std::uint16_t& bytespercluster) {
    std::uint16_t result = 0;
    IX_TRAPCRITERR();
    // Blank is the current drive; only "A".."Z" name a drive.
    std::uint8_t number = 0;
    if (drive != ' ') {
        // "A" is 65 and gives 1, "Z" gives 26; "a" is 97, gives 33 and so becomes the invalid mark
        // 0xFF. Number 0 is left for the current drive.
        int n = static_cast<unsigned char>(drive) - 64;
        number = (n >= 1 && n <= 26) ? static_cast<std::uint8_t>(n) : 0xFF;
    }
    dos::DiskFree df;
    dos::Err e = number == 0xFF ? dos::kInvalidDrive : dos::disk_free(number, df);
    // The critical error is tested first because the failing call also returns an error, which
    // would otherwise be reported as 1.
    if (dos::crit_noted())
        result = 2;
    else if (e != dos::kOk)
        result = 1;
    if (result == 0) {
        freeclusters = df.available_clusters;
        totalclusters = df.total_clusters;
        // Four sectors of 512 bytes give 2048 bytes per cluster.
        bytespercluster = static_cast<std::uint16_t>(df.sectors_per_cluster * df.bytes_per_sector);
    }
    IX_RESTORECRITERR();
    return result;
}

std::uint16_t IX_FINDFILE(std::string& name, std::uint16_t attributes, std::uint16_t first,
                          std::uint16_t& foundattr, std::uint32_t& size) {
    // 1 starts a search, while 0 or 0x1000 continues one, since only the low 12 bits count. There
    // is one search area, so a new find-first ends the search before it; find-next ignores the
    // pattern in name.
    dos::Err e = (first & 0x0FFF) != 0 ? dos::find_first(IX_TOASCIIZ(name), attributes, search_area)
                                       : dos::find_next(search_area);
    if (e != dos::kOk) return e;
    foundattr = search_area.found.attributes;
    size = search_area.found.size;
    name = search_area.found.name;
    return 0;
}

void IX_GETCURDIR(plat::rtl::PStr<64>& dir) {
    std::string s;
    if (dos::current_dir(0, s) != dos::kOk) s.clear();
    dir.assign(s);
}

void IX_GETCURDRIVE(char& drive) {
    // Drives count from 0 here, so 2 gives "C"; the number passed to disk_free counts from 1.
    drive = static_cast<char>('A' + dos::current_drive());
}

std::uint16_t IX_TESTDRIVE(char drive) {
    IX_TRAPCRITERR();
    std::uint16_t result = dos::drive_test(drive);
    IX_RESTORECRITERR();
    return result;
}

std::uint16_t IX_PRINTCHAR(std::uint8_t ch) {
    IX_TRAPCRITERR();
    // Every DOS error becomes 1; the printer core only asks whether the character has to be sent
    // again.
    std::uint16_t result = dos::print_char(ch) == dos::kOk ? 0 : 1;
    IX_RESTORECRITERR();
    return result;
}

std::uint16_t IX_MKDIR(std::string_view name) {
    return dos::make_dir(IX_TOASCIIZ(name));
}
std::uint16_t IX_RMDIR(std::string_view name) {
    return dos::remove_dir(IX_TOASCIIZ(name));
}
std::uint16_t IX_DELETE(std::string_view name) {
    return dos::remove(IX_TOASCIIZ(name));
}
std::uint16_t IX_CHDIR(std::string_view name) {
    return dos::change_dir(IX_TOASCIIZ(name));
}

std::uint16_t IX_RENAME(std::string_view oldname, std::string_view newname) {
    return dos::rename(IX_TOASCIIZ(oldname), IX_TOASCIIZ(newname));
}

std::uint16_t IX_COPYFILE(std::string_view source, std::string_view target,
                          std::span<std::uint8_t> buffer, bool* written) {
    // Cleared before anything can fail, so a failure ahead of the create leaves it false.
    if (written) *written = false;
    std::string from = IX_TOASCIIZ(source), to = IX_TOASCIIZ(target);
    // A zero-sized buffer would read nothing and report an empty copy as done.
    std::array<std::uint8_t, 512> local;
    if (buffer.empty()) buffer = local;
    // Handle 0 stands for "not open" and makes the closing steps at the end skip that file. The
    // source is opened first, so a missing source leaves an existing target untouched.
    std::uint16_t src = 0, tgt = 0;
    std::uint16_t result = 0;
    if (dos::Err e = dos::open(from, dos::Access::Read, src)) {
        src = 0;
        result = e;
    } else if (same_file(from, to)) {
        // Creating the target would empty the source.
        result = dos::kAccessDenied;
    } else if (dos::Err e2 = dos::create(to, 0, tgt)) {
        tgt = 0;
        result = e2;
    } else {
        if (written) *written = true;
        // With a 512-byte buffer a file of 1300 bytes is read as 512, 512 and 276 bytes, and the
        // fourth read returns 0 and ends the copy. Only the bytes just read are written, never the
        // rest of the buffer.
        for (;;) {
            std::size_t got = 0, put = 0;
            if (dos::Err r = dos::read(src, buffer, got)) {
                result = r;
                break;
            }
            if (got == 0) break;
            if (dos::Err w = dos::write(tgt, buffer.first(got), put)) {
                result = w;
                break;
            }
            // DOS reports a full disk as a short write without an error code, hence the separate
            // result.
            if (put < got) {
                result = 0xFFFF;
                break;
            }
        }
    }
    if (src != 0) dos::close(src);
    if (tgt != 0) dos::close(tgt);
    return result;
}
