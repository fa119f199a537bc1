#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 made by debootstrap in a chroot, as a floor PC
# would get it: `apt-get install ./knitterm_*.deb` pulls every dependency from the Debian archive.
# Then knitterm --help and knitterm-config --help run from the installed package, the user the
# package makes is checked, and systemd-analyze verifies the installed kiosk unit inside the chroot.
#
#   sudo scripts/check-clean-install.sh [BUILD_DIR]      (default ./build; needs root and the network)
#   KNITTERM_DEB=path/to/knitterm_0.1_amd64.deb sudo -E scripts/check-clean-install.sh
#
# It downloads about 150 MB from deb.debian.org (or $KNITTERM_MIRROR) and takes a few minutes, so
# it is not part of the test run. Downloaded packages are kept in $KNITTERM_APT_CACHE (default
# BUILD_DIR/clean-install-cache) for the next run; the system itself is made fresh every time and
# removed at the end (KNITTERM_KEEP_ROOT=1 keeps it for a look).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-${KNITTERM_BUILD_DIR:-$here/build}}" && pwd)"
mirror="${KNITTERM_MIRROR:-http://deb.debian.org/debian}"
cache="${KNITTERM_APT_CACHE:-$build/clean-install-cache}"
fail() { echo "check-clean-install: $*" >&2; exit 1; }
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }

[ "$(id -u)" = 0 ] || fail "debootstrap and chroot need root: sudo $0 $*"
if ! command -v debootstrap >/dev/null; then
  apt-get install -y debootstrap >/dev/null || fail "debootstrap is not installed and could not be"
fi

deb="${KNITTERM_DEB:-}"
if [ -z "$deb" ]; then
  out="$build/clean-install"
  rm -rf "$out"
  mkdir -p "$out"
  (cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
  deb="$(ls "$out"/knitterm_*.deb 2>/dev/null | head -n 1)"
fi
[ -f "$deb" ] || fail "no package: $deb"
echo "package: $deb ($(stat -c %s "$deb") bytes)"

root="$(mktemp -d "${TMPDIR:-/var/tmp}/knitterm-clean-XXXXXX")"
mounts=()
cleanup() {
  local status=$?
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}" 2>/dev/null || true
  done
  if [ "${KNITTERM_KEEP_ROOT:-0}" = 1 ]; then
    echo "kept the chroot in $root"
  elif findmnt -rn -o TARGET | grep -q "^$root"; then
    # Never delete through a mount that is still there (it could reach the host's /dev).
    echo "check-clean-install: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
bind() {
  mkdir -p "$root$2"
  mount "${@:3}" "$1" "$root$2"
  mounts+=("$root$2")
}

# A minimal Debian 12 with systemd, as every installed Debian 12 has it (the package's postinst
# makes its user with systemd-sysusers when it is there).
mkdir -p "$cache"
echo "debootstrap bookworm from $mirror into $root ..."
log="$build/clean-install-debootstrap.log"
debootstrap --variant=minbase --include=systemd --cache-dir="$cache" bookworm "$root" "$mirror" >"$log" 2>&1 ||
  { tail -n 30 "$log" >&2; fail "debootstrap failed (log: $log)"; }
echo "clean bookworm ready after $(elapsed)"

cp /etc/resolv.conf "$root/etc/resolv.conf"
# Nothing the packages bring may start a service here.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 0755 "$root/usr/sbin/policy-rc.d"
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind /dev/pts /dev/pts --bind
bind "$cache" /var/cache/apt/archives --bind
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/root \
  DEBIAN_FRONTEND=noninteractive "$@"; }

cp "$deb" "$root/tmp/"
name="$(basename "$deb")"
in_root apt-get update -q >/dev/null || fail "apt-get update failed in the chroot"
echo "apt-get install -y ./$name ..."
if ! in_root sh -c "cd /tmp && apt-get install -y ./$name" >"$root/tmp/install.log" 2>&1; then
  tail -n 40 "$root/tmp/install.log" >&2
  fail "apt-get install ./$name failed on a clean bookworm"
fi
grep -E '^(Need to get|After this operation|[0-9]+ upgraded)' "$root/tmp/install.log" || true
echo "installed after $(elapsed)"
status="$(in_root dpkg-query -W -f='${Package} ${Version} ${Status}' knitterm)" || true
echo "$status"
[[ "$status" == *"install ok installed" ]] || fail "dpkg does not list knitterm as installed"

# The programs, from the package's own paths; no display here, so Qt's offscreen platform.
help="$(in_root env QT_QPA_PLATFORM=offscreen knitterm --help 2>&1)" ||
  { echo "$help" >&2; fail "knitterm --help failed"; }
echo "$help" | grep -q -- '--config-dir' || fail "knitterm --help does not name --config-dir: $help"
echo "--- knitterm --help"
echo "$help"
help="$(in_root env QT_QPA_PLATFORM=offscreen knitterm-config --help 2>&1)" ||
  { echo "$help" >&2; fail "knitterm-config --help failed"; }
echo "$help" | grep -q 'knitterm-config write' || fail "knitterm-config --help does not show its commands: $help"
echo "--- knitterm-config --help"
echo "$help"
echo "---"

# What the postinst made: the kiosk user in dialout and lp, its home, the readable configuration.
groups="$(in_root id -nG knitterm)" || fail "the package made no user knitterm"
for g in knitterm dialout lp; do
  [[ " $groups " == *" $g "* ]] || fail "the user knitterm is not in $g: $groups"
done
echo "user knitterm in: $groups"
in_root stat -c '%U:%G %a %n' /var/lib/knitterm /etc/knitterm /etc/knitterm/knitterm.ini

# The kiosk unit as installed, with the programs its ExecStart names (xinit comes as a
# recommendation of the package).
verify="$(in_root systemd-analyze verify /lib/systemd/system/knitterm-kiosk.service 2>&1)" ||
  { echo "$verify" >&2; fail "systemd-analyze verify refused the installed kiosk unit"; }
[ -z "$verify" ] || echo "$verify"
echo "systemd-analyze verify accepted /lib/systemd/system/knitterm-kiosk.service ($(in_root systemd-analyze --version | head -n 1))"
echo "check-clean-install: ok after $(elapsed)"
