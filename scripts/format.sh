#!/usr/bin/env bash
# Lays out the C++ sources with clang-format (.clang-format): scripts/format.sh [files...]
# formats them in place (all of the tree's by default); scripts/format.sh --check fails on
# any source not so laid out and changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[[ ${1:-} == --check ]] && { check=1; shift; }
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
fi
if ((check)); then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 25 clang-format --dry-run -Werror
else
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 25 clang-format -i
fi
