#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan in build-asan and runs the
# whole suite there. Leak checks are off; any other report ends the process with
# exit code 99 (a program that would have ended with 0, 1 or 3 included), and the
# test driver fails a test whose program printed one. Warnings are not errors
# here: the instrumented code trips GCC's flow warnings in library headers, and
# the other two builds hold the code warning-free.
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS=detect_leaks=0:exitcode=99:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=99
[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELDIN_SANITIZE=ON
cmake --build build-asan -j "$(nproc)"
cd build-asan
ctest --output-on-failure -j "$(nproc)" --timeout 600
