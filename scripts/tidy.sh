#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file of src/ the build
# compiles, and over the headers of src/ they include, on the compile commands of a
# build: scripts/tidy.sh [build folder, default $BUILD_DIR or build]. Any finding fails
# the run. TIDY_JOBS sets how many files are checked at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${BUILD_DIR:-build}}
# The commands of the build itself: configured once, nothing is compiled for this.
if [[ ! -f $BUILD/compile_commands.json ]]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
ROOT=$PWD
mapfile -t FILES < <(sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' "$BUILD/compile_commands.json" | grep -F "$ROOT/src/" | sort -u)
((${#FILES[@]})) || { echo "no sources of src/ in $BUILD/compile_commands.json" >&2; exit 1; }
echo "clang-tidy over ${#FILES[@]} files of src/"
# One file's findings are printed together; the counts of findings dropped in Qt's
# headers are not.
tidy_one() {
  local out
  if ! out=$(clang-tidy -p "$BUILD" --quiet --header-filter="^$ROOT/src/" "$1" 2>&1); then
    grep -v ' warnings\? generated\.$' <<<"$out"
    return 1
  fi
}
export -f tidy_one
export BUILD ROOT
if ! printf '%s\0' "${FILES[@]}" | xargs -0 -n 1 -P "${TIDY_JOBS:-$(nproc)}" bash -c 'tidy_one "$1"' _; then
  echo "clang-tidy: findings above (fix them, or mark a wrong one NOLINT(check) with its reason)" >&2
  exit 1
fi
echo "clang-tidy: no findings"
