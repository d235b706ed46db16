// MN004: the menu's result slots (MAILBOX): five slots of 82 bytes in the shared
// DOS memory, each a length byte (0-80), 80 text bytes and one unused byte; and
// the token that hands their far address to a program on its parameter line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"

inline constexpr std::size_t MN_SLOTCOUNT = 5;
inline constexpr std::size_t MN_SLOTSIZE = 82;
inline constexpr std::size_t MN_SLOTTEXT = 80;
inline constexpr std::size_t MN_MAILBOXSIZE = MN_SLOTCOUNT * MN_SLOTSIZE; // 410

struct MAILBOX {
    plat::machine::FarPtr at; // null until allocated
};

// Allocates the block in the menu's part of the shared memory, all zero. False
// when there is no room.
bool MN_NEWMAILBOX(MAILBOX& box);
void MN_FREEMAILBOX(MAILBOX& box);
// "M" + the segment + ":" + the offset, four upper-case hexadecimal digits each:
// characters 2-5 and 7-10 are what the programs read.
std::string MN_TOKEN(const MAILBOX& box);
// The text of slot 1 to 5; a length byte above 80 reads as 80. Empty for any
// other slot or an unallocated block.
std::string MN_GETSLOT(const MAILBOX& box, int slot);
// Writes the length byte and the text's bytes; nothing for a slot outside 1-5
// or a text longer than 80.
void MN_PUTSLOT(const MAILBOX& box, int slot, std::string_view text);
