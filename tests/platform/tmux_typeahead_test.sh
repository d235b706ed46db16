#!/bin/sh
# Keys typed ahead on the real terminal: the README's main command in tmux, and
# bursts typed at once while the menu starts kefu (and kefu starts KAR). Every
# key reaches the program that reads next, in order, across EXEC both ways.
# Usage: tmux_typeahead_test.sh BUILD_DIR SOURCE_DIR
set -eu
BUILD=$1
SRC=$2
. "$SRC/platform/terminal/tests/tmux_smoke.sh"
command -v tmux >/dev/null || { echo "tmux missing"; exit 1; }
[ -x "$BUILD/bin/kefu" ] || { echo "kefu is not built: nothing to type into"; exit 0; }
trap tmux_stop EXIT
tmux_main_copy "$BUILD" "$SRC"
tmux_wait "Choose a task"

# Task 3 with its two questions, then 26 letters, more than the BIOS ring holds.
tmux_cmd send-keys 3 Enter Enter ABCDEFGHIJKLMNOPQRSTUVWXYZ
tmux_wait "Schema .......... ABCDEFGHIJKLMNOPQRSTUVWXYZ"
tmux_keys Escape
tmux_wait "Ended normally."

# One burst for four readers: the menu (task 3), KAR (the second schema,
# ORDERS), kefu (the preparer's name typed anew, F9 stores, Esc leaves) and the
# menu again (Esc leaves).
tmux_cmd send-keys 3 Enter Enter F2 Down Enter Tab \
    BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace "A. JONES" F9 Escape Escape
tmux_wait "EXIT=0" 20
tmux_restored
"$BUILD/bin/dictdump" "$KORV_SMOKE_COPY/home/.local/share/korveldin/dictionary.db" >"$KORV_SMOKE_COPY/after.txt"
grep -q 'PDXVALUE "A. JONES"' "$KORV_SMOKE_COPY/after.txt" || { echo "the store was lost"; exit 1; }
grep -q 'PDXVALUE "J. SMITH"' "$KORV_SMOKE_COPY/after.txt" && { echo "ORDERS's preparer unchanged"; exit 1; }
echo "tmux type-ahead test passed"
