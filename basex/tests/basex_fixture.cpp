// The second-generation library's test fixture.
#include "basex/tests/basex_fixture.h"

#include "basex/DSX003.h"
#include "basex/DSX006.h"
#include "basex/DSX999.h"
#include "basex/KBX001.h"
#include "platform/bios/bios.h"

namespace basextest {

void BasexTest::SetUp() {
    BaseTest::SetUp();
    DSX_RESTORESCREEN(); // drops a screen an earlier test left saved
    for (std::uint8_t& a : COLOURTABLE)
        a = 0;
    DSX_CURSOR = DSXCURSOR{};
    KBX_STATE = KBXSTATE{};
    KBX_FILLCLASSES();
    KBX_SETINSERT(false);
}

bool BasexTest::cursor_hidden() {
    return plat::bios::cursor_hidden();
}

void BasexTest::fill(char c, std::uint8_t a) {
    std::uint8_t* v = plat::bios::video_page();
    for (int i = 0; i < 2000; ++i) {
        v[2 * i] = static_cast<std::uint8_t>(c);
        v[2 * i + 1] = a;
    }
}

} // namespace basextest
