#!/usr/bin/env bash
# Builds the terminal and runs it on the embedded demo database.
# The demo configuration lives in $KNITTERM_DEMO_DIR (default ~/.local/share/knitterm-demo);
# delete that folder to start again with fresh demo data.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
demo="${KNITTERM_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/knitterm-demo}"
"$here/scripts/build.sh"
if [ ! -f "$demo/HVCONF_VIET.DAT" ]; then
  "$build/tools/knitterm-config/knitterm-config" demo --config-dir "$demo"
fi
exec "$build/src/app/knitterm" --config-dir "$demo" "$@"
