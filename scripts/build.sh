#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_DIR overrides); arguments name targets
# (default: everything). HRMS_WERROR=ON makes warnings errors, as CI builds;
# HRMS_BUILD_TYPE=Release builds without debug information, as CI does.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${HRMS_BUILD_TYPE:-RelWithDebInfo}" ${HRMS_WERROR:+-DHRMS_WERROR=$HRMS_WERROR} >/dev/null
if (($#)); then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi
