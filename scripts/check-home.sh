#!/usr/bin/env bash
# Runs the whole suite with a home of its own that holds a dictionary, read-only
# where the machine allows a private mount, and fails when the run changed
# anything in it: no test may read or write the user's files.
# Usage: check-home.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share/korveldin"
cp "$build/demo/dictionary.db" "$home/.local/share/korveldin/dictionary.db"
listing() { (cd "$home" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
suite="cd '$build' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    -u KORVELDIN_DICTIONARY HOME='$home' ctest -j $(nproc) --timeout 300 --output-on-failure"
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  echo "check-home.sh: the suite with a read-only home"
  unshare -m sh -c "mount --bind -o ro '$home' '$home' && $suite"
else
  echo "check-home.sh: the suite with a home of its own"
  sh -c "$suite"
fi
if [ "$(listing)" != "$before" ]; then
  echo "check-home.sh: the suite changed the home folder:" >&2
  diff <(echo "$before") <(listing) >&2 || true
  exit 1
fi
echo "check-home.sh: the home folder is untouched"
