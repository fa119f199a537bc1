#!/usr/bin/env bash
# Builds the terminal and runs it on the embedded demo database, with a simulated scale and labels
# written as PDF files. Nothing outside the demo folder is touched.
#
#   ./scripts/run-demo.sh            a window on the desktop
#   ./scripts/run-demo.sh --kiosk    full screen (also with KNITTERM_KIOSK=1)
#
# The demo folder is $KNITTERM_DEMO_DIR (default ~/.local/share/knitterm-demo). Its database holds
# day orders around the day it was made, so a folder made on an earlier day is made again.
# KNITTERM_NO_BUILD=1 skips the build (the screenshot script and tests use it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KNITTERM_BUILD_DIR:-$here/build}"
demo="${KNITTERM_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/knitterm-demo}"
kiosk="${KNITTERM_KIOSK:-0}"

args=()
for a in "$@"; do
  case "$a" in
    --kiosk) kiosk=1 ;;
    *) args+=("$a") ;;
  esac
done

if [ "${KNITTERM_NO_BUILD:-0}" != 1 ]; then
  # Only what this script runs; the tests are built by scripts/test.sh.
  "$here/scripts/build.sh" knitterm knitterm-config knitterm-scale-sim
fi
knitterm="$build/src/app/knitterm"
config="$build/tools/knitterm-config/knitterm-config"
scalesim="$build/tools/knitterm-scale-sim/knitterm-scale-sim"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-demo: no display; run it on a desktop, or under Xvfb: xvfb-run -s '-screen 0 1024x768x24' $0" >&2
  exit 1
fi

today="$(date +%F)"
if [ -f "$demo/HVCONF_VIET.DAT" ] && [ "$(cat "$demo/.demo-date" 2>/dev/null)" != "$today" ]; then
  echo "The demo data in $demo was made on another day; making it again for today."
  # Only the files the demo set-up writes; labels and anything else stay.
  rm -f "$demo/HVCONF_VIET.DAT" "$demo/knitterm.ini" "$demo/knitterm-demo.db" \
    "$demo/knitterm-demo.db-wal" "$demo/knitterm-demo.db-shm" "$demo/.demo-date"
fi
if [ ! -f "$demo/HVCONF_VIET.DAT" ]; then
  "$config" demo --config-dir "$demo"
  echo "$today" >"$demo/.demo-date"
fi

# The simulated scale: a plausible roll weight every four seconds on a pseudo-terminal. Its first
# line of output is the device to open.
simout="$(mktemp)"
"$scalesim" --random 8.0:25.0 --interval 4000 >"$simout" &
simpid=$!
cleanup() {
  kill "$simpid" 2>/dev/null || true
  wait "$simpid" 2>/dev/null || true
  rm -f "$simout"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
device=""
for _ in $(seq 100); do
  device="$(head -n 1 "$simout")"
  [ -n "$device" ] && break
  kill -0 "$simpid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$device" ]; then
  echo "run-demo: the scale simulator did not start" >&2
  exit 1
fi

# Point [Scale] Device at this run's pseudo-terminal and set full screen; every other line stays.
fullscreen=false
[ "$kiosk" = 1 ] && fullscreen=true
ini="$demo/knitterm.ini"
awk -v device="$device" -v full="$fullscreen" '
  function flush() {
    if (section == "Scale" && !seenDevice) print "Device=" device
    if (section == "Terminal" && !seenFull) print "FullScreen=" full
  }
  /^\[.*\]$/ { flush(); section = substr($0, 2, length($0) - 2); hadScale = hadScale || section == "Scale"
               hadTerminal = hadTerminal || section == "Terminal"; seenDevice = 0; seenFull = 0; print; next }
  section == "Scale" && /^Device=/ { print "Device=" device; seenDevice = 1; next }
  section == "Terminal" && /^FullScreen=/ { print "FullScreen=" full; seenFull = 1; next }
  { print }
  END {
    flush()
    if (!hadScale) print "\n[Scale]\nDevice=" device
    if (!hadTerminal) print "\n[Terminal]\nFullScreen=" full
  }' "$ini" >"$ini.new"
mv "$ini.new" "$ini"

labels="$(sed -n 's/^PdfFolder=//p' "$ini" | head -n 1)"
labels="${labels:-labels}"
case "$labels" in /*) ;; *) labels="$demo/$labels" ;; esac
mkdir -p "$labels"

cat <<EOF
knitterm demo
  configuration: $demo
  scale:         simulated on $device (a reading every 4 s)
  labels:        PDF files in $labels
  to stop:       close the window, press Ctrl-C here, or double-touch right of the shift label
                 and type the exit code 7481 on the exit panel
EOF

# In the background so that a signal to this script reaches the traps at once (bash runs a trap
# only after the foreground command ends) and ends the terminal too.
"$knitterm" --config-dir "$demo" "${args[@]}" &
apppid=$!
trap 'kill "$apppid" 2>/dev/null || true; wait "$apppid" 2>/dev/null || true; exit 130' INT
trap 'kill "$apppid" 2>/dev/null || true; wait "$apppid" 2>/dev/null || true; exit 143' TERM
status=0
wait "$apppid" || status=$?
exit "$status"
