// The test driver's own rules: a program that runs past its time limit is stopped
// with its children and fails the test with the screen it showed then.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/driver/driver.h"

namespace {

TEST(Driver, AProgramPastItsTimeLimitIsStoppedAndFailsWithItsScreen) {
    const korv::test::RunSpec job{
        .program = "driver_hang", .params = "STILL RUNNING", .time_limit = 1};
    korv::test::Result r;
    EXPECT_NONFATAL_FAILURE(
        r = korv::test::run(job),
        "ran past its time limit of 1 s and was stopped; its screen then:\nSTILL RUNNING");
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.exit_code, 128 + SIGKILL);
    EXPECT_EQ(korv::test::trimmed_row(r.screen("timeout"), 0), "STILL RUNNING");
}

} // namespace
