// The manager's residence in the shared DOS machine: the root process installs
// it in vector slot 0x66 with its two segments and signatures; DML_LOCATE finds
// it there and opens this process's run unit on the dictionary.
#include <cstring>

#include "platform/dbm/dbm_runit.h"
#include "platform/dbm/dbm_trace.h"
#include "platform/dbm/dml.h"
#include "platform/machine/machine.h"

namespace plat::dbm {

namespace {

namespace m = plat::machine;

constexpr std::uint8_t kVectorSlot = 0x66;
constexpr std::uint16_t kDataSegWord = 0x00E0;  // in segment A
constexpr std::uint16_t kEntryOffWord = 0x00E8; // in segment B
constexpr std::uint16_t kEntrySegWord = 0x00EA; // in segment B
constexpr std::uint16_t kSignatureAt = 0x00F0;  // in both segments
constexpr char kSignature[16] = {'K', 'O', 'R', 'V', 'E', 'L', 'D', 'N',
                                 'D', 'B', 'M', ' ', '1', '.', '0', '0'};

std::uint8_t* para(std::uint16_t seg, std::uint16_t off) {
    return m::at(m::FarPtr::make(seg, off));
}

void put_word(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint16_t get_word(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint16_t& stored_slot() {
    static std::uint16_t slot = kVectorSlot;
    return slot;
}

} // namespace

namespace detail {
void note_machine_activity() {
    if (m::attached()) m::note_activity();
}
} // namespace detail

bool install_manager() {
    if (!m::attached()) return false;
    std::string why;
    if (!Store::verify(dictionary_path(), why)) return false;
    const std::uint16_t a = m::kDbmSegA, b = m::kDbmSegB;
    put_word(para(a, kDataSegWord), a);
    put_word(para(b, kEntryOffWord), m::kNativeDbm);
    put_word(para(b, kEntrySegWord), m::kNativeSeg);
    std::memcpy(para(a, kSignatureAt), kSignature, sizeof kSignature);
    std::memcpy(para(b, kSignatureAt), kSignature, sizeof kSignature);
    m::set_vector(kVectorSlot, m::FarPtr::make(b, a));
    return true;
}

} // namespace plat::dbm

DMLSTATUS DML_LOCATE(std::uint16_t slot) {
    namespace m = plat::machine;
    using namespace plat::dbm;
    auto done = [slot](DMLSTATUS st, const char* why) {
        trace_locate(slot, st, why);
        return st;
    };
    if (slot > 255) return done(status::kBadSlot, "slot above 255");
    if (slot != 0) stored_slot() = slot;
    if (!m::attached()) return done(status::kNotResident, "no DOS machine");
    m::FarPtr v = m::get_vector(static_cast<std::uint8_t>(stored_slot()));
    if (v.null) return done(status::kNotResident, "vector empty");
    // The vector's offset word is segment A, its segment word segment B.
    const std::uint16_t a = v.off, b = v.seg;
    if (std::memcmp(para(a, kSignatureAt), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(para(b, kSignatureAt), kSignature, sizeof kSignature) != 0)
        return done(status::kNotResident, "no signature");
    if (get_word(para(b, kEntryOffWord)) != m::kNativeDbm ||
        get_word(para(b, kEntrySegWord)) != m::kNativeSeg)
        return done(status::kNotResident, "entry is not the manager's");
    if (run_unit()) return done(status::kOk, "already open");
    std::string why;
    if (!open_run_unit(dictionary_path(), why)) return done(status::kNotResident, why.c_str());
    return done(status::kOk, nullptr);
}
