#!/usr/bin/env bash
# Builds the data generator and the benchmark, makes a year of production for a full mill (once
# per seed and build of the generator, kept in the build folder), and prints the benchmark's table
# for a copy of it.
#   scripts/bench.sh [--seed N] [--iterations N] [--regenerate] [--only TEXT]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
seed=1
iterations=200
regenerate=0
only=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --iterations) iterations="$2"; shift 2 ;;
    --regenerate) regenerate=1; shift ;;
    --only) only=(--only "$2"); shift 2 ;;
    *) echo "usage: $0 [--seed N] [--iterations N] [--regenerate] [--only TEXT]" >&2; exit 2 ;;
  esac
done

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${KNITTERM_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --target knitterm-datagen knitterm-bench -j2 >/dev/null

data="$build/bench"
mkdir -p "$data"
year="$data/year-seed$seed.db"
generator="$build/tools/knitterm-datagen/knitterm-datagen"
# The year carries the schema and the database routines of the generator that made it: a newer
# generator makes it again.
if [[ $regenerate -eq 1 || ! -f "$year" || "$generator" -nt "$year" ]]; then
  /usr/bin/time -f "  generation: %e s wall, %M KB peak" "$generator" --out "$year" --seed "$seed" --force
fi
# The benchmark writes (the server clock, the day's rolls; its timed saves take theirs out again):
# it runs on a copy, so every run starts from the same year.
cp "$year" "$data/work.db"
QT_QPA_PLATFORM=offscreen "$build/tools/knitterm-bench/knitterm-bench" --db "$data/work.db" \
  --iterations "$iterations" "${only[@]}"
