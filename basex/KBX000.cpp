// KBX000: the raw keyboard reads are those the first generation uses (KB000).
#include "basex/KBX000.h"

#include "base/KB000.h"

void KBX_READKEY(std::uint8_t& character, std::uint8_t& scan) {
    KB_READKEY(character, scan);
}

bool KBX_KEYWAITING() {
    return KB_KEYWAITING();
}

void KBX_SHIFTSTATE(std::uint8_t& flags) {
    KB_SHIFTFLAGS(flags);
}
