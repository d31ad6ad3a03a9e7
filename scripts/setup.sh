#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root or with sudo).
set -euo pipefail
PKGS=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc
      libsqlite3-dev sqlite3 libxlsxwriter-dev libminizip-dev zlib1g-dev libfreexl-dev
      libfprint-2-dev libglib2.0-dev libcups2-dev
      unixodbc-dev libssl-dev libcurl4-openssl-dev ca-certificates fonts-noto-cjk lld xdg-utils)
if [[ "${1:-}" == "--tests" ]]; then
  PKGS+=(odbc-postgresql postgresql xvfb xauth clang libclang-rt-14-dev python3 clang-format clang-tidy)
  # The fonts the layout tests draw Arial with (tests/fonts/), and fc-match.
  PKGS+=(fontconfig fonts-dejavu-core fonts-liberation2 fonts-urw-base35)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
