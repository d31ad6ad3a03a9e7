#!/usr/bin/env bash
# Runs every benchmark of a build once on a tiny data set (HRMS_BENCH_TINY=1), in a
# temporary folder of its own: a run, not a timing. A benchmark that crashes, leaks or
# stops with an error fails the step; its times are not judged.
#   scripts/bench_tiny.sh [build folder]      (default: build-san)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${SAN_BUILD_DIR:-build-san}}
ROOT=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work HRMS_BENCH_TINY=1 QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
failed=0 ran=0
for b in "$BUILD"/bench/bench_*; do
  [[ -f $b && -x $b ]] || continue
  name=$(basename "$b")
  ran=$((ran + 1))
  start=$SECONDS
  if timeout 300 "$b" >"$work/$name.log" 2>&1; then
    echo "$name: ran ($((SECONDS - start)) s)"
  else
    echo "$name: FAILED (status $?)"
    tail -n 30 "$work/$name.log"
    failed=1
  fi
done
if ((ran == 0)); then
  echo "no benchmark built in $BUILD/bench"
  exit 1
fi
exit $failed
