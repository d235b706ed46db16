#!/bin/sh
# Smoke test of the README's main command on the real terminal: scripts/main.sh of
# a copy (the script, the demo's sources, the build's folders) in tmux with a fresh
# home. The menu appears, draws the default schema through the diagram task and
# shows how vorel2 ended; Esc leaves and the terminal is given back.
# Usage: tmux_menu_test.sh BUILD_DIR SOURCE_DIR
set -eu
BUILD=$1
SRC=$2
. "$SRC/platform/terminal/tests/tmux_smoke.sh"
command -v tmux >/dev/null || { echo "tmux missing"; exit 1; }
[ -x "$BUILD/bin/vorel2" ] || { echo "vorel2 is not built: nothing to draw"; exit 0; }
trap tmux_stop EXIT
tmux_main_copy "$BUILD" "$SRC"
tmux_wait "KORVELDIN  Data dictionary and design"
tmux_wait "Choose a task"
tmux_keys 5
if [ -x "$BUILD/bin/vorel1" ]; then
    # vorel1's form: the schema comes preset, Enter fills the output name, Enter takes it.
    deadline=$(( $(date +%s) + 10 ))
    while tmux_screen | grep -qF "Choose a task"; do
        [ "$(date +%s)" -lt "$deadline" ] || { echo "vorel1 did not start"; exit 1; }
    done
    tmux_keys Enter Enter
else
    tmux_wait "Schema name:"
    tmux_keys Enter
    tmux_wait "Output name:"
    tmux_keys Enter
fi
tmux_wait "Ended normally."
tmux_screen | grep -qF "Result slot 1: ORDERS" || { echo "no result slot"; tmux_screen; exit 1; }
tmux_keys Escape
tmux_wait "EXIT=0"
tmux_restored
[ -s "$co/build/work/PICGEN.DM" ] || { echo "no PICGEN.DM"; exit 1; }
[ -f "$KORV_SMOKE_COPY/home/.local/share/korveldin/dictionary.db" ] || { echo "no dictionary"; exit 1; }
echo "tmux menu smoke test passed"
