#!/usr/bin/env bash
# Builds the program, its tests, benchmarks and fuzz targets with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-san/ (SAN_BUILD_DIR
# overrides; scripts/tidy.sh and scripts/fuzz.sh reuse the build) and runs the tests
# there: on SQLite, or on the server HRMS_TEST_ODBC names. `--build` only builds,
# `--run` only runs the tests of the build there is.
# Other arguments go to ctest, e.g. -R test_db. A memory fault, a leak or undefined
# behaviour fails the test it happens in. HRMS_WERROR=ON makes warnings errors, as CI
# builds; HRMS_BUILD_TYPE=Release keeps only the line tables the reports need, as CI does.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${SAN_BUILD_DIR:-build-san}
build=1 run=1
case ${1:-} in
  --build) run=0; shift ;;
  --run) build=0; shift ;;
esac
# The build type is set when the folder is made, or when asked for; otherwise the
# folder keeps its own.
if ((build)); then
  type=()
  [[ -f $BUILD/CMakeCache.txt && -z ${HRMS_BUILD_TYPE:-} ]] || type=(-DCMAKE_BUILD_TYPE="${HRMS_BUILD_TYPE:-RelWithDebInfo}")
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" "${type[@]}" -DHRMS_FUZZ=ON -DHRMS_BUILD_TESTS=ON \
    ${HRMS_WERROR:+-DHRMS_WERROR=$HRMS_WERROR} >/dev/null
  cmake --build "$BUILD" -j "$(nproc)"
fi
((run)) || exit 0
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_string_checks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
cd "$BUILD" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
