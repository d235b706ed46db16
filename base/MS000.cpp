// MS000: opening MSFILE.DM and loading its index. Reads stay inside the file: a
// short file leaves the missing index entries empty.
#include "base/MS000.h"

#include "base/ER000.h"
#include "base/GL002.h"
#include "platform/rtl/bytes.h"

#include <string>

// Opens the message file, loads its index into MS_INDEX and hands out script records by number.
// MS_OPEN fills MS_INDEX through MS_READRECORD; from then on MS_ENTRY answers from memory, while
// MS_READRECORD keeps reading from the one shared file variable. MS_INIT has to create that
// variable before use, so MS_OPEN calls it first, and a read before then returns false.
MSGINDEX MS_INDEX;

namespace {

namespace msf = korvdata::layout::msfile;

std::optional<plat::rtl::TypedFile> msfile;
bool initialised = false;

bool open_direct() {
    if (msfile->is_open()) msfile->close();
    // Discards a result left by earlier work, so the last line tells of this open alone.
    msfile->io_result();
    msfile->assign(std::string(GL_SYSDIR.view()) + "\\MSFILE.DM");
    msfile->reset(plat::dos::Access::Read);
    return msfile->io_result() == 0;
}

} // namespace

void MS_INIT() {
    if (initialised) return;
    initialised = true;
    msfile.emplace(MS_RECORDSIZE, plat::rtl::OnIoError::SetResult);
    ER_INIT();
}

bool MS_READRECORD(std::int32_t r, std::array<std::uint8_t, MS_RECORDSIZE>& rec) {
    if (!msfile || !msfile->is_open() || r < 1) return false;
    if (static_cast<std::uint32_t>(r) > msfile->size()) {
        msfile->io_result();
        return false;
    }
    msfile->seek(static_cast<std::uint32_t>(r - 1));
    msfile->read(rec);
    return msfile->io_result() == 0;
}

MSGENTRY MS_ENTRY(int e) {
    if (e < 1 || e > MS_ENTRIES) return {};
    return MS_INDEX[e];
}

void MS_OPEN() {
    MS_INIT();
    MS_INDEX = {};
    if (!open_direct()) ER_MESSAGE(0, 14); // Cannot open MSFILE.DM in the data folder
    std::array<std::uint8_t, MS_RECORDSIZE> rec{};
    int e = 1;
    for (int r = 1; r <= MS_INDEXRECORDS; ++r) {
        if (!MS_READRECORD(r, rec)) break;
        // At 11 slots to a record, 82 records hold 902 slots, so the test on e ends the last
        // record early, before e runs past MS_INDEX.
        for (int s = 0; s < msf::slots_per_record && e <= MS_ENTRIES; ++s, ++e) {
            const std::size_t at = msf::slot_offset(e);
            MS_INDEX[e].first =
                static_cast<std::int16_t>(plat::rtl::get16(rec, at + msf::slot_first));
            MS_INDEX[e].last =
                static_cast<std::int16_t>(plat::rtl::get16(rec, at + msf::slot_last));
        }
    }
    msfile->close();
    if (!open_direct()) ER_MESSAGE(0, 14); // Cannot open MSFILE.DM in the data folder
}
