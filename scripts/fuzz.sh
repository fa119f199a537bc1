#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into ./build-fuzz (or $KNITTERM_FUZZ_BUILD_DIR) and runs
# each one for a bounded time from its seed corpus in tests/fuzz/corpus.
#   ./scripts/fuzz.sh            every target for 60 s
#   ./scripts/fuzz.sh 15         every target for 15 s (CI runs 10 s)
#   ./scripts/fuzz.sh 300 tsql   only targets whose name contains "tsql"
# A finding is left as build-fuzz/fuzz/<target>-crash-* (replay: build-fuzz/fuzz/<target> FILE).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
filter="${2:-}"
jobs="${KNITTERM_JOBS:-2}"

# clang and its libFuzzer runtime are not needed by the main build, so they are installed here.
if ! command -v clang++ >/dev/null ||
  ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi
"$here/scripts/install-deps.sh"
# As in build.sh: paths relative to the clone, so another clone reuses the compiler cache.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKNITTERM_FUZZ=ON \
  -DKNITTERM_FUZZ_SECONDS="$seconds" -DBUILD_TESTING=OFF -DKNITTERM_SANITIZE=OFF >/dev/null
cmake --build "$build" --target knitterm_fuzz -j"$jobs"
ctest --test-dir "$build" -L fuzz ${filter:+-R "$filter"} --output-on-failure -j"$jobs"
