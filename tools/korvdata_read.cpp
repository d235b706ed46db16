// korvdata: readers of the binary library files' indexes, topics and messages.
#include "tools/korvdata_read.h"

#include "platform/rtl/bytes.h"
#include "platform/files/korvdata_layout.h"

#include <algorithm>

namespace korvdata {

namespace lay = layout;

namespace {
// Index words are signed: FFFFh reads as -1, not 65535, so comparisons such as first >= 2 leave it
// out.
int get_s16(const Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(plat::rtl::get16(b, at));
}
} // namespace

// Records count from 1: with a size of 128, record 3 is bytes 256 to 383. A number below 1, or a
// record that is not wholly inside the file, gives an empty result, which callers must test before
// reading from it unless they have bounded n by the file size.
Bytes record(const Bytes& file, std::size_t size, int n) {
    if (n < 1) return {};
    std::size_t at = (static_cast<std::size_t>(n) - 1) * size;
    if (at + size > file.size()) return {};
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                 file.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// The result has one slot for each possible entry, whatever the file's length; entry e is at e -
// 1. Entries whose index record is missing keep a default Slot.
std::vector<Slot> msfile_index(const Bytes& file) {
    std::vector<Slot> out(lay::msfile::entries);
    for (int e = 1; e <= lay::msfile::entries; ++e) {
        Bytes r = record(file, lay::msfile::record_size, lay::msfile::index_record(e));
        if (r.empty()) continue;
        std::size_t at = lay::msfile::slot_offset(e);
        out[e - 1] = {get_s16(r, at), get_s16(r, at + 2)};
    }
    return out;
}

int hpfile_index_records(const Bytes& file) {
    int total = static_cast<int>(file.size() / lay::hpfile::record_size);
    // The index ends where the earliest page script begins; slots of unused pages hold
    // a first record of 0 or 1.
    int count = std::max(1, total);
    for (int k = 1; k <= count && k <= total; ++k) {
        Bytes r = record(file, lay::hpfile::record_size, k);
        for (int s = 0; s < lay::hpfile::slots_per_record; ++s) {
            int first = get_s16(r, lay::hpfile::slot_base + lay::hpfile::slot_size * s);
            if (first >= 2) count = std::max(k, std::min(count, first - 1));
        }
    }
    return count;
}

// Lists the slots of unused pages too; defined() tells them apart, given the count from
// hpfile_index_records.
std::map<int, Slot> hpfile_index(const Bytes& file) {
    std::map<int, Slot> out;
    int k = hpfile_index_records(file);
    for (int n = 1; n <= k * lay::hpfile::slots_per_record; ++n) {
        Bytes r = record(file, lay::hpfile::record_size, lay::hpfile::index_record(n));
        if (r.empty()) break;
        std::size_t at = lay::hpfile::slot_offset(n);
        out[n] = {get_s16(r, at), get_s16(r, at + 2)};
    }
    return out;
}

std::vector<StoredTopic> helpdm_topics(const Bytes& file) {
    std::vector<StoredTopic> out;
    int records = static_cast<int>(file.size() / lay::helpdm::record_size);
    for (int n = 1; n <= records; ++n) {
        Bytes r = record(file, lay::helpdm::record_size, n);
        for (int s = 0; s < lay::helpdm::topics_per_record; ++s) {
            std::size_t at = lay::helpdm::topic_size * static_cast<std::size_t>(s);
            Topic t{get_s16(r, at + lay::helpdm::topic_prompt),
                    get_s16(r, at + lay::helpdm::topic_error),
                    get_s16(r, at + lay::helpdm::topic_first),
                    get_s16(r, at + lay::helpdm::topic_count),
                    {}};
            // A first page of 0 marks an empty slot. The record number and the slot's place in it
            // are kept, both counted from 1.
            if (t.first != 0) out.push_back({t, n, s + 1});
        }
    }
    return out;
}

// A message's number is its record number. A record counts as used when its text part has any byte
// other than a blank, so one filled with zeros is used.
std::set<int> erfile_numbers(const Bytes& file) {
    std::set<int> out;
    int records = static_cast<int>(file.size() / lay::erfile::record_size);
    for (int n = 1; n <= records; ++n) {
        Bytes r = record(file, lay::erfile::record_size, n);
        if (std::any_of(r.begin(), r.begin() + lay::erfile::text_size,
                        [](std::uint8_t b) { return b != ' '; }))
            out.insert(n);
    }
    return out;
}

// A script can only begin after the index: with 3 index records, a first record of 4 is defined,
// while 3, 0 or a negative value is not.
bool defined(const Slot& s, int index_records) {
    return s.first > index_records;
}

} // namespace korvdata
