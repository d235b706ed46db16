#!/bin/sh
# Smoke test of the real terminal path: the platform test program and its
# EXEC child in tmux. The child's window appears over the parent's screen and
# the parent's screen comes back; the terminal is given back at the end.
# Usage: tmux_demo_test.sh BIN_DIR SOURCE_DIR
set -eu
BIN=$1
. "$2/platform/terminal/tests/tmux_smoke.sh"
command -v tmux >/dev/null || { echo "tmux missing"; exit 1; }
trap tmux_stop EXIT
work=$(mktemp -d)
cd "$work"
tmux_start env -u KORVELDIN_KEYS TERM=xterm-256color "$BIN/korvdemo"
tmux_wait "KORVELDIN platform test"
tmux_keys h i
tmux_wait "  hi"
tmux_keys F2
tmux_wait "Child window: press Enter"
tmux_screen | grep -q "╔═══" || { echo "no frame"; tmux_screen; exit 1; }
tmux_screen | grep -qF "  hi" || { echo "parent text lost under the child"; exit 1; }
tmux_keys Enter
tmux_wait "Child wrote: hello from the child"
tmux_screen | grep -qF "Child window" && { echo "child window left behind"; tmux_screen; exit 1; }
tmux_keys Escape
tmux_wait "EXIT=0"
tmux_restored
rm -rf "$work"
echo "tmux smoke test passed"
