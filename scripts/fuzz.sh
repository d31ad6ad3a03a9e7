#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) into build-san/ and runs
# each on its seed corpus for a while: scripts/fuzz.sh [seconds per target, default 60]
# [target...]. New inputs go to a scratch corpus, never into tests/. Any crash, leak,
# hang or out-of-memory fails the run and leaves its input in build-san/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
shift || true
BUILD=${SAN_BUILD_DIR:-build-san}
TARGETS=(fuzz_xls fuzz_xlsx fuzz_zip fuzz_version fuzz_cardfile fuzz_template fuzz_settings)
(($#)) && TARGETS=("$@")
# The build of scripts/sanitize.sh is reused as it is; a new one builds no tests.
fresh=()
[[ -f $BUILD/CMakeCache.txt ]] || fresh=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHRMS_BUILD_TESTS=OFF -DHRMS_BUILD_BENCH=OFF)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DHRMS_FUZZ=ON "${fresh[@]}" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]}"
mkdir -p "$BUILD/findings"
export QT_QPA_PLATFORM=offscreen
# Scratch files of the targets in memory, not on the disk.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
# Leaks of Qt's own caches at exit are not ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0"
# The process's size counts the sanitizer's shadow and quarantine, which differ from
# machine to machine; a memory bomb shows as one large allocation, which is capped.
# Allocation stacks are kept two frames deep: the fast unwinder walks on through Qt's
# frames, built without frame pointers, and picks up stale stack words, so deeper stacks
# differ on every run and the sanitizer's stack store, which never shrinks, grows by
# 1.3 KB or more a run (the settings target passed 256 MB within 90,000 runs while its
# own heap stayed flat; two frames deep it stays flat too). Two frames still name the
# allocating function; rerun a finding with ASAN_OPTIONS=malloc_context_size=30 for
# the whole stack.
export ASAN_OPTIONS="quarantine_size_mb=64:malloc_context_size=2:allocator_release_to_os_interval_ms=500:${ASAN_OPTIONS:-}"
run_one() {
  local t=$1 work="$BUILD/corpus/$1" dict=()
  rm -rf "$work"; mkdir -p "$work"
  [[ -f tests/fuzz/$t.dict ]] && dict=(-dict="tests/fuzz/$t.dict")
  # A fixed seed and run count make the short pass the same on every machine;
  # FUZZ_RUNS=-1 and FUZZ_SEED=0 for open-ended runs. libFuzzer would otherwise empty
  # the sanitizer's caches every second once the process passes half its limit, and
  # each run would fault its memory in anew (the settings target ran 2.4 times slower
  # under a 256 MB limit); freed memory goes back to the system every 500 ms anyway.
  if "$BUILD/fuzz/$t" "$work" "tests/fuzz/$t" "${dict[@]}" -max_total_time="$SECONDS_PER_TARGET" \
      -seed="${FUZZ_SEED:-1}" -runs="${FUZZ_RUNS:--1}" \
      -rss_limit_mb="${FUZZ_RSS_MB:-1024}" -malloc_limit_mb="${FUZZ_MALLOC_MB:-128}" -purge_allocator_interval=-1 \
      -timeout=10 -max_len=65536 -artifact_prefix="$BUILD/findings/$t-" \
      -print_final_stats=1 >"$BUILD/findings/$t.log" 2>&1; then
    echo "$t: $(grep -E 'stat::number_of_executed_units' "$BUILD/findings/$t.log" | awk '{print $2}') runs, clean"
  else
    echo "$t: FAILED (see $BUILD/findings/$t.log)"; tail -30 "$BUILD/findings/$t.log"; return 1
  fi
}
export -f run_one
export BUILD SECONDS_PER_TARGET FUZZ_SEED FUZZ_RUNS FUZZ_RSS_MB FUZZ_MALLOC_MB
printf '%s\n' "${TARGETS[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}'
