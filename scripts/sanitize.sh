#!/usr/bin/env bash
# Builds the program, its tests and the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-san/ (SAN_BUILD_DIR overrides; scripts/fuzz.sh
# reuses the build) and runs the tests on SQLite. Arguments go to ctest, e.g. -R test_db.
# A memory fault, a leak or undefined behaviour fails the test it happens in.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${SAN_BUILD_DIR:-build-san}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHRMS_FUZZ=ON \
  -DHRMS_BUILD_TESTS=ON -DHRMS_BUILD_BENCH=OFF ${HRMS_WERROR:+-DHRMS_WERROR=$HRMS_WERROR} >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
unset HRMS_TEST_ODBC
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_string_checks=1:${ASAN_OPTIONS:-}"
cd "$BUILD" && ctest --output-on-failure -j "$(nproc)" "$@"
