#!/usr/bin/env bash
# Configures and builds out of source into ./build (or $KNITTERM_BUILD_DIR).
# KNITTERM_WERROR=ON turns warnings into errors; KNITTERM_SANITIZE=ON builds with ASan and UBSan.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${KNITTERM_BUILD_TYPE:-RelWithDebInfo}" \
  -DKNITTERM_WERROR="${KNITTERM_WERROR:-OFF}" -DKNITTERM_SANITIZE="${KNITTERM_SANITIZE:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
