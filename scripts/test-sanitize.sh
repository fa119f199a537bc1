#!/usr/bin/env bash
# Builds into ./build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test there; warnings are errors. Qt and fontconfig keep caches until exit, so leaks are not
# reported.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
KNITTERM_SANITIZE=ON KNITTERM_WERROR=ON KNITTERM_BUILD_DIR="${KNITTERM_BUILD_DIR:-$here/build-sanitize}" \
  "$here/scripts/test.sh"
