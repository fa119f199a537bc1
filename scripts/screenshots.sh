#!/usr/bin/env bash
# Takes the README's pictures of the demo terminal under Xvfb into docs/images/ (or DIR):
# the home panel, the order board, the production list, the roll entry, the lot and worker panels,
# the requirement log, and a label PDF rendered to PNG. Panels the terminal does not open are
# named on the output and left out.
#   ./scripts/screenshots.sh [DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
out="${1:-$here/docs/images}"
if [ "${KNITTERM_NO_BUILD:-0}" != 1 ]; then
  "$here/scripts/build.sh"
fi
exec python3 "$here/tests/e2e/screenshots.py" --build-dir "$build" --out "$out"
