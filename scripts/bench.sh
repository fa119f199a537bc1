#!/usr/bin/env bash
# Builds the data generator and the benchmark, makes a year of production for a full mill (once
# per seed, kept in the build folder), and prints the benchmark's table for a copy of it.
#   scripts/bench.sh [--seed N] [--iterations N] [--regenerate]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
seed=1
iterations=200
regenerate=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --iterations) iterations="$2"; shift 2 ;;
    --regenerate) regenerate=1; shift ;;
    *) echo "usage: $0 [--seed N] [--iterations N] [--regenerate]" >&2; exit 2 ;;
  esac
done

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${KNITTERM_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --target knitterm-datagen knitterm-bench -j2 >/dev/null

data="$build/bench"
mkdir -p "$data"
year="$data/year-seed$seed.db"
if [[ $regenerate -eq 1 || ! -f "$year" ]]; then
  /usr/bin/time -f "  generation: %e s wall, %M KB peak" \
    "$build/tools/knitterm-datagen/knitterm-datagen" --out "$year" --seed "$seed" --force
fi
# The benchmark writes (the server clock, and later rolls): it runs on a copy.
cp "$year" "$data/work.db"
QT_QPA_PLATFORM=offscreen "$build/tools/knitterm-bench/knitterm-bench" --db "$data/work.db" --iterations "$iterations"
