#!/usr/bin/env bash
# Takes the README's pictures of the demo terminal under Xvfb into docs/images/ (or DIR):
# the home panel, the order board, the production list, the roll entry, the lot and worker panels,
# the requirement log after a search, and the label PDF of a roll saved on the way, rendered to PNG.
# It fails, naming the picture, when one cannot be taken.
#   ./scripts/screenshots.sh [DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
out="${1:-$here/docs/images}"
if [ "${KNITTERM_NO_BUILD:-0}" != 1 ]; then
  "$here/scripts/build.sh"
fi
exec python3 "$here/tests/e2e/screenshots.py" --build-dir "$build" --out "$out"
