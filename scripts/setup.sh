#!/usr/bin/env bash
# Installs the Debian packages, builds everything and (unless --no-run) runs the
# main job in the terminal. Words after --no-run are passed to cmake (CI adds
# -DKORVELDIN_WERROR=ON: warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES="cmake ninja-build g++ pkg-config libsqlite3-dev libncurses-dev googletest libgtest-dev libbenchmark-dev tmux graphviz"
missing=""
for p in $PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
run=1
if [ "${1:-}" = "--no-run" ]; then
  run=0
  shift
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j "$(nproc)"
[ "$run" = 1 ] || exit 0
exec ./scripts/main.sh
