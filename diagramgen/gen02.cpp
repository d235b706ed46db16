// gen02: LEVEL.nnn spill files of vorel2, 134-byte records: a header with the entry
// count, then each record-table entry in one record per 20 connections (at least
// one). Every byte the layout leaves free is written as zero.
#include "diagramgen/gen02.h"

#include <algorithm>
#include <cstdio>

#include "diagramgen/gen01a.h"
#include "platform/rtl/bytes.h"

namespace {

// Both functions below share this one file object, naming, opening and closing it within the call,
// so no two spill files are open at once.
plat::rtl::TypedFile spill(GEN_SPILLSIZE);

void put(std::span<std::uint8_t> rec, std::size_t at, std::int16_t v) {
    plat::rtl::put16(rec, at, static_cast<std::uint16_t>(v));
}
std::int16_t get(std::span<const std::uint8_t> rec, std::size_t at) {
    return static_cast<std::int16_t>(plat::rtl::get16(rec, at));
}

} // namespace

std::string GEN_SPILLNAME(std::int16_t depth) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(depth));
    return std::string("LEVEL.") + digits;
}

void GEN_SPILL(std::int16_t depth) {
    spill.assign(GEN_SPILLNAME(depth));
    spill.rewrite();
    std::array<std::uint8_t, GEN_SPILLSIZE> rec{};
    put(rec, 8, GEN_RECS->count);
    spill.write(rec);
    for (int i = 0; i < GEN_RECS->count; ++i) {
        const RECENTRY& e = GEN_RECS->entry[i];
        int first = 0;
        // The do-while gives an entry without connections its one record, which GEN_RELOAD reads
        // unconditionally. An entry with 45 connections takes three records, holding connections 0
        // to 19, 20 to 39 and 40 to 44.
        do {
            // Clearing first keeps the previous record's keys out of unused slots.
            rec.fill(0);
            std::copy(e.key.b.begin(), e.key.b.end(), rec.begin());
            put(rec, 8, e.number);
            put(rec, 10, e.conns);
            put(rec, 12, e.owners);
            for (int j = 0; j < GEN_SPILLCONNS && first + j < e.conns; ++j)
                std::copy(e.conn[first + j].b.begin(), e.conn[first + j].b.end(),
                          rec.begin() + 14 + 6 * j);
            spill.write(rec);
            first += GEN_SPILLCONNS;
        } while (first < e.conns);
    }
    spill.close();
}

void GEN_RELOAD(std::int16_t depth) {
    spill.assign(GEN_SPILLNAME(depth));
    spill.reset(plat::dos::Access::Read);
    std::array<std::uint8_t, GEN_SPILLSIZE> rec{};
    spill.read(rec);
    GEN_RECS->count = std::clamp<std::int16_t>(get(rec, 8), 0, GEN_MAXRECORDS);
    for (int i = 0; i < GEN_RECS->count; ++i) {
        RECENTRY& e = GEN_RECS->entry[i];
        spill.read(rec);
        std::copy_n(rec.begin(), 6, e.key.b.begin());
        e.number = get(rec, 8);
        e.conns = std::clamp<std::int16_t>(get(rec, 10), 0, GEN_MAXCONNS);
        e.owners = get(rec, 12);
        // The weight is not spilled, so GEN_WEIGHTS must run again before records are chosen by
        // weight.
        e.weight = 0;
        for (int j = 0; j < e.conns; ++j) {
            // Reads the continuation record just before its first slot is needed, so an entry with
            // exactly 20 connections reads no second one. Connection 23 is slot 3 of the second
            // record, at byte 14 + 18 = 32.
            if (j > 0 && j % GEN_SPILLCONNS == 0) spill.read(rec);
            std::copy_n(rec.begin() + 14 + 6 * (j % GEN_SPILLCONNS), 6, e.conn[j].b.begin());
        }
    }
    spill.close();
    GEN_DELETEWORK(spill);
}
