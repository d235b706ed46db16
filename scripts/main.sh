#!/usr/bin/env bash
# The main job: puts the demo dictionary in place (unless a dictionary is already
# there), prepares the work folder build/work/ (the demo's diagram file, the printer
# definitions TXT.PTR and KV.PTR) and starts the menu korveldin there in the terminal. With
# KORVELDIN_KEYS set (a key script) the menu runs headless instead.
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")/.."
build=build
work=$build/work

if [ ! -x "$build/bin/korveldin" ]; then
  echo "main.sh: $build/bin/korveldin is not built; run ./scripts/setup.sh first" >&2
  exit 1
fi

# The dictionary the programs open: KORVELDIN_DICTIONARY, else the default place.
dictionary=${KORVELDIN_DICTIONARY:-${XDG_DATA_HOME:-$HOME/.local/share}/korveldin/dictionary.db}
if [ ! -e "$dictionary" ]; then
  mkdir -p "$(dirname "$dictionary")"
  cp "$build/demo/dictionary.db" "$dictionary"
  echo "main.sh: the demo dictionary is now $dictionary"
fi

# The work folder: the demo's work files, without replacing what is there.
mkdir -p "$work"
shopt -s nullglob
for f in data/demo/*; do
  name=$(basename "$f")
  [ "$name" = dictionary.txt ] && continue
  [ -e "$work/$name" ] || cp "$f" "$work/$name"
done
# The printer definitions (TXT plain text, KV an Epson-compatible printer): the
# first line names the folder that holds their codes in PARAMS.DAT. Each is
# renewed when it names another one.
first_line() { head -n 1 "$1" | tr -d '\r'; }
for ptr in TXT.PTR KV.PTR; do
  if [ ! -e "$work/$ptr" ] || [ "$(first_line "$work/$ptr")" != "$(first_line "$build/data/$ptr")" ]; then
    cp "$build/data/$ptr" "$work/$ptr"
  fi
done

# Settings that name files are taken from where main.sh was started.
for v in KORVELDIN_KEYS KORVELDIN_SCREEN; do
  value=${!v:-}
  if [ -n "$value" ] && [ "${value#/}" = "$value" ]; then
    export "$v=$caller/$value"
  fi
done

cd "$work"
exec ../bin/korveldin
