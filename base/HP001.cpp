// HP001: help pages from HPFILE.DM. Reads stay inside the file and the page's
// records; counts and texts are kept to their fields.
#include "base/HP001.h"

#include "base/DS000.h"
#include "base/GL002.h"
#include "base/MS001.h"
#include "platform/rtl/bytes.h"
#include "platform/rtl/files.h"
#include "platform/files/korvdata_layout.h"

#include <array>
#include <optional>
#include <string>

namespace {

namespace hpf = korvdata::layout::hpfile;
namespace scr = korvdata::layout::script;
constexpr std::size_t kRecord = hpf::record_size;
using Record = std::array<std::uint8_t, kRecord>;

std::optional<plat::rtl::TypedFile> hpfile;
bool initialised = false;

// Records count from 1. A closed file, a number out of range or a failed read gives false, so
// callers need no check of their own on r.
bool read_record(std::int32_t r, Record& rec) {
    if (!hpfile || !hpfile->is_open() || r < 1 || static_cast<std::uint32_t>(r) > hpfile->size())
        return false;
    hpfile->seek(static_cast<std::uint32_t>(r - 1));
    hpfile->read(rec);
    return hpfile->io_result() == 0;
}

// The cast makes the value signed: FFFF hex reads as -1.
std::int16_t word(const Record& rec, std::size_t at) {
    return static_cast<std::int16_t>(plat::rtl::get16(rec, at));
}

} // namespace

void HP_INITPAGES() {
    if (initialised) return;
    initialised = true;
    hpfile.emplace(kRecord, plat::rtl::OnIoError::SetResult);
}

void HP_OPENPAGES() {
    HP_INITPAGES();
    // Closing first lets the pages be opened again. The I/O results are read and dropped here;
    // HP_HELP learns whether the file is open from HP_PAGESOPEN.
    if (hpfile->is_open()) hpfile->close();
    hpfile->io_result();
    hpfile->assign(std::string(GL_SYSDIR.view()) + "\\HPFILE.DM");
    hpfile->reset(plat::dos::Access::Read);
    hpfile->io_result();
}

bool HP_PAGESOPEN() {
    return hpfile && hpfile->is_open();
}

// The page's index slot names its first and last record, both included: 12 and 14 draw three
// records, and a last below first draws none. Pages are laid over what is on the screen, which is
// how HP_HELP combines frame and text.
void HP_SHOWPAGE(std::int16_t n) {
    if (n < 1) return;
    Record rec{};
    if (!read_record(hpf::index_record(n), rec)) return;
    const std::size_t slot = hpf::slot_offset(n);
    // Both numbers are copied out because the loop reads the page's records into the same buffer.
    const std::int16_t first = word(rec, slot), last = word(rec, slot + 2);
    // The wider counter can pass 32767, so the loop ends even for the largest last record.
    for (std::int32_t r = first; r <= last; ++r) {
        if (!read_record(r, rec)) return;
        if (rec[scr::kind] == scr::kind_ops) {
            // The count comes from the file, and the limit keeps the operations inside the record.
            const int count = std::min<int>(rec[scr::op_count], hpf::max_ops);
            for (int i = 0; i < count; ++i)
                MS_SCREENOP(std::span<const std::uint8_t, scr::op_size>(
                                rec.data() + scr::ops + scr::op_size * i, scr::op_size),
                            false);
        } else if (rec[scr::kind] == scr::kind_text) {
            // The text starts with its length byte and the characters follow, hence the + 1 below.
            // Records of other kinds draw nothing.
            const std::size_t len = std::min<std::size_t>(rec[scr::text], hpf::text_capacity);
            DS_WRITEAT(
                word(rec, scr::text_row), word(rec, scr::text_column), MS_ATTR(rec[scr::text_attr]),
                std::string_view(reinterpret_cast<const char*>(rec.data() + scr::text + 1), len));
        }
    }
}
