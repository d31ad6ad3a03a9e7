#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the embedded database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh hrms
exec "${BUILD_DIR:-build}/src/app/hrms" "$@"
