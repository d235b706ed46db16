// Test helper of the run-time's tests: a body run as a program under the run-time,
// its standard error swallowed; the exit code comes back and the error exit's
// report stays in last_error_report().
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "platform/rtl/program_exit.h"

namespace plat::testing {

inline int run_program(const std::function<void()>& body) {
    char name[] = "test";
    char* argv[] = {name, nullptr};
    ::testing::internal::CaptureStderr();
    int code = plat::rtl::run(1, argv, body);
    ::testing::internal::GetCapturedStderr();
    return code;
}

} // namespace plat::testing
