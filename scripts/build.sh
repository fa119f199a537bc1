#!/usr/bin/env bash
# Configures and builds out of source into ./build (or $KNITTERM_BUILD_DIR).
# KNITTERM_WERROR=ON turns warnings into errors; KNITTERM_SANITIZE=ON builds with ASan and UBSan.
#   scripts/build.sh                 every target, the tests included
#   scripts/build.sh TARGET...       only those targets (and what they need)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
# Paths below the clone are hashed relative to it, and the build folder's path is left out of
# the hash, so a clone in another folder hits the cache (debug info from a hit then names the
# folder that filled it).
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${KNITTERM_BUILD_TYPE:-RelWithDebInfo}" \
  -DKNITTERM_WERROR="${KNITTERM_WERROR:-OFF}" -DKNITTERM_SANITIZE="${KNITTERM_SANITIZE:-OFF}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
