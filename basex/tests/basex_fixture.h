// The second-generation library's in-process tests stand on the base library's
// fixture (a fresh headless machine, a temporary folder, the video memory, the
// beep log, a runner that catches exits) with the second generation's state reset.
#pragma once

#include "base/tests/base_fixture.h"

#include <cstdint>
#include <string>

namespace basextest {

class BasexTest : public basetest::BaseTest {
  protected:
    void SetUp() override;

    // The temporary folder as the home directory's DOS name.
    std::string home() const { return dir().string(); }
    static bool cursor_hidden();
    // Fills every cell with character c in attribute a.
    static void fill(char c, std::uint8_t a);
};

} // namespace basextest
