#!/usr/bin/env bash
# The main job: the platform test program, headless, with a short key script;
# prints the screens it showed.
set -euo pipefail
cd "$(dirname "$0")/.."
work=build/work
mkdir -p "$work/screens"
cat > "$work/demo-keys.txt" <<'KEYS'
# Type a line, open the child window, close it, leave.
Hello from KORVELDIN<snap typed><F2><snap child><Enter><snap back><Esc>
KEYS
(cd "$work" && KORVELDIN_KEYS=demo-keys.txt KORVELDIN_SCREEN=screens ../bin/korvdemo)
for s in typed child back; do
  echo "== screen: $s"
  sed -n '1,25p' "$work/screens/$s.txt"
done
