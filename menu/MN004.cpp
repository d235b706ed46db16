// MN004: the result slots in the shared DOS memory. Bytes are reached through the
// machine's mapping at the block's far address, with explicit offsets.
#include "menu/MN004.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Slots count from 1, so slot 3 starts 164 bytes into the block (2 * 82). The null result covers
// an unallocated block and a number outside 1-5; both accessors test for it before touching
// memory.
std::uint8_t* slot_at(const MAILBOX& box, int slot) {
    if (box.at.null || slot < 1 || slot > static_cast<int>(MN_SLOTCOUNT)) return nullptr;
    return plat::machine::at(box.at) + static_cast<std::size_t>(slot - 1) * MN_SLOTSIZE;
}

} // namespace

bool MN_NEWMAILBOX(MAILBOX& box) {
    box.at = plat::machine::alloc(MN_MAILBOXSIZE);
    if (box.at.null) return false;
    std::memset(plat::machine::at(box.at), 0, MN_MAILBOXSIZE);
    return true;
}

void MN_FREEMAILBOX(MAILBOX& box) {
    // A second call returns here, because the first one resets the address.
    if (box.at.null) return;
    plat::machine::free(box.at);
    box.at = {};
}

std::string MN_TOKEN(const MAILBOX& box) {
    char token[16];
    std::snprintf(token, sizeof token, "M%04X:%04X", box.at.seg, box.at.off);
    return token;
}

std::string MN_GETSLOT(const MAILBOX& box, int slot) {
    const std::uint8_t* p = slot_at(box, slot);
    if (!p) return {};
    const std::size_t n = std::min<std::size_t>(p[0], MN_SLOTTEXT);
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}

void MN_PUTSLOT(const MAILBOX& box, int slot, std::string_view text) {
    std::uint8_t* p = slot_at(box, slot);
    // A text that is too long leaves the slot as it was instead of being cut. After a shorter text
    // the old bytes stay behind it, and the length byte hides them.
    if (!p || text.size() > MN_SLOTTEXT) return;
    p[0] = static_cast<std::uint8_t>(text.size());
    std::memcpy(p + 1, text.data(), text.size());
}
