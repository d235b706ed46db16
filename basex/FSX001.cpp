// FSX001: the DOS work of the file-name services over IX000's routines, with
// messages 129 and 130 around it.
#include "basex/FSX001.h"

#include <array>
#include <cstdio>
#include <string>

#include "basex/FMX000.h"
#include "basex/fsx000.h"
#include "picklist/IX000.h"
#include "platform/rtl/files.h"

namespace {

constexpr std::int16_t kWorking = 129, kWorkingDone = 130;
constexpr std::size_t kCopyBuffer = 4096;
constexpr std::uint16_t kLetterLost = 1103;
// Any attribute: a probe name must not be taken by a file or a directory.
constexpr std::uint16_t kAnyEntry = 0x16;

template <class F> std::uint16_t working(F&& work) {
    FMX_MESSAGE(kWorking);
    const std::uint16_t result = work();
    FMX_MESSAGE(kWorkingDone);
    return result;
}

bool exists(const std::string& filespec) {
    std::string name = filespec;
    std::uint16_t attr = 0;
    std::uint32_t size = 0;
    return IX_FINDFILE(name, kAnyEntry, 1, attr, size) == 0;
}

// A name in the folder of the filespec that no entry has yet.
std::string probe_name(char drive, const std::string& directory) {
    std::string name;
    for (unsigned k = 0; k <= 0xFFFF; ++k) {
        char base[9];
        std::snprintf(base, sizeof base, "KVTW%04X", k);
        FSX_JOINPATH(drive, directory, base, "$$$", name);
        if (!exists(name)) break;
    }
    return name;
}

} // namespace

std::uint16_t FSX_COPYFILE(std::string_view source, std::string_view target) {
    return working([&] {
        std::array<std::uint8_t, kCopyBuffer> buffer{};
        bool written = false;
        const std::uint16_t result = IX_COPYFILE(source, target, buffer, &written);
        if (result != 0 && written) IX_DELETE(target);
        return result;
    });
}

std::uint16_t FSX_DELETE(std::string_view name) {
    return working([&] { return IX_DELETE(name); });
}

std::uint16_t FSX_MKDIR(std::string_view name) {
    return working([&] { return IX_MKDIR(name); });
}

std::uint16_t FSX_RMDIR(std::string_view name) {
    return working([&] { return IX_RMDIR(name); });
}

std::uint16_t FSX_FILEEXISTS(std::string_view filespec) {
    char drive;
    std::string directory, name, extension, joined;
    if (std::uint16_t s = FSX_SPLITPATH(filespec, drive, directory, name, extension)) return s;
    std::uint16_t freeclusters, total, bytes;
    if (std::uint16_t r = IX_DISKFREE(drive, freeclusters, total, bytes)) return r;
    FSX_JOINPATH(drive, directory, name, extension, joined);
    std::uint16_t attr = 0;
    std::uint32_t size = 0;
    return IX_FINDFILE(joined, 0, 1, attr, size);
}

std::uint16_t FSX_TESTWRITE(std::string_view filespec) {
    char drive;
    std::string directory, name, extension;
    if (std::uint16_t s = FSX_SPLITPATH(filespec, drive, directory, name, extension)) return s;
    char tested = drive;
    if (tested == ' ') IX_GETCURDRIVE(tested);
    if (std::uint16_t r = IX_TESTDRIVE(tested)) return r;
    plat::rtl::TypedFile probe(1, plat::rtl::OnIoError::SetResult);
    probe.assign(probe_name(drive, directory));
    const std::array<std::uint8_t, 1> letter{'A'};
    probe.rewrite();
    if (std::uint16_t e = probe.io_result()) return e;
    probe.write(letter);
    probe.close();
    probe.io_result();
    probe.reset(plat::dos::Access::Read);
    if (std::uint16_t e = probe.io_result()) {
        probe.erase();
        probe.io_result();
        return e;
    }
    std::array<std::uint8_t, 1> back{};
    probe.read(back);
    probe.close();
    const bool came_back = probe.io_result() == 0 && back == letter;
    probe.erase();
    probe.io_result();
    return came_back ? 0 : kLetterLost;
}
