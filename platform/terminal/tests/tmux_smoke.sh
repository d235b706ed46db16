#!/bin/sh
# Helpers for smoke tests of a program on the real terminal path inside tmux:
# start it in a detached 80 x 25 session, type keys, read the screen back.
# Source this file, then: tmux_start CMD...; tmux_keys KEYS...; tmux_wait TEXT;
# tmux_screen; tmux_stop. Each run uses its own tmux server socket.
set -eu

TMUX_SOCKET="korv-smoke-$$"
export LANG=C.UTF-8
# A home of the run's own: nothing started here reads or writes the user's files.
KORV_SMOKE_HOME=$(mktemp -d)
export HOME="$KORV_SMOKE_HOME" XDG_DATA_HOME="$KORV_SMOKE_HOME/.local/share" \
    XDG_CONFIG_HOME="$KORV_SMOKE_HOME/.config" XDG_CACHE_HOME="$KORV_SMOKE_HOME/.cache"

tmux_cmd() { tmux -u -L "$TMUX_SOCKET" -f /dev/null "$@"; }

# tmux_start CMD...: runs CMD; when it ends the pane stays, showing the exit code.
tmux_start() {
    tmux_cmd new-session -d -x 80 -y 25 \
        "$* ; echo \"EXIT=\$?\"; echo TTY \$(stty -a | tr ' ' '\\n' | grep -E '^-?(icanon|echo|isig)\$' | sort); sleep 60"
}

# tmux_keys KEY...: tmux key names (F1, M-F5, BTab, BSpace, IC, Escape, C-PgUp ...)
tmux_keys() { for k in "$@"; do tmux_cmd send-keys "$k"; done; }

# The screen as text; tmux_screen -e gives it with colours.
tmux_screen() { tmux_cmd capture-pane -p "$@"; }

# tmux_wait TEXT [SECONDS]: until TEXT is on the screen; fails after SECONDS (10).
tmux_wait() {
    deadline=$(( $(date +%s) + ${2:-10} ))
    until tmux_screen | grep -qF -- "$1"; do
        [ "$(date +%s)" -lt "$deadline" ] || { echo "timed out waiting for: $1" >&2; tmux_screen >&2; return 1; }
        sleep 0.05
    done
}

tmux_stop() {
    tmux_cmd kill-server 2>/dev/null || true
    rm -rf "$KORV_SMOKE_HOME" ${KORV_SMOKE_COPY:+"$KORV_SMOKE_COPY"}
}

# tmux_main_copy BUILD SRC: the README's main command from a copy of the tree
# (scripts/main.sh, the demo's sources, the build's folders) in a folder of the
# run's own, started in tmux with a fresh home and none of the test settings.
tmux_main_copy() {
    KORV_SMOKE_COPY=$(mktemp -d)
    co=$KORV_SMOKE_COPY/korveldin
    mkdir -p "$co/scripts" "$co/data" "$co/build" "$KORV_SMOKE_COPY/home"
    cp "$2/scripts/main.sh" "$co/scripts/"
    cp -R "$2/data/demo" "$co/data/"
    for f in bin data demo; do ln -s "$1/$f" "$co/build/$f"; done
    tmux_start env -u KORVELDIN_KEYS -u KORVELDIN_DICTIONARY -u XDG_DATA_HOME \
        -u KORVELDIN_SCREEN HOME="$KORV_SMOKE_COPY/home" TERM=xterm-256color \
        bash "$co/scripts/main.sh"
}

# After a normal end, the error exit or SIGTERM the pane shows EXIT=n and the
# terminal settings; "TTY echo icanon isig" means they were given back.
tmux_restored() { tmux_wait "TTY echo icanon isig" 5; }
