#!/usr/bin/env bash
# Installs the Debian packages, builds everything and (unless --no-run) runs the
# main job in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES="cmake ninja-build g++ pkg-config libsqlite3-dev libncurses-dev googletest libgtest-dev libbenchmark-dev tmux"
missing=""
for p in $PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
[ "${1:-}" = "--no-run" ] && exit 0
exec ./scripts/main.sh
