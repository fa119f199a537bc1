#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it without installing it on this
# machine: the control fields, the files it holds, every declared dependency present here, the
# programs run from the unpacked tree (no display needed for --help), and the kiosk unit accepted
# by systemd-analyze; the programs stripped, their debug symbols in the dbgsym package.
#   scripts/check-package.sh [BUILD_DIR]       (default ./build; leaves the .deb in BUILD_DIR/package)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-${KNITTERM_BUILD_DIR:-$here/build}}" && pwd)"
out="$build/package"
fail() { echo "check-package: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$out"/knitterm_*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "no knitterm_*.deb in $out"
echo "package: $deb ($(stat -c %s "$deb") bytes)"
dbgsym="$(ls "$out"/knitterm-dbgsym_*.ddeb 2>/dev/null | head -n 1)"
[ -n "$dbgsym" ] || fail "no knitterm-dbgsym_*.ddeb (the debug symbols) in $out"
echo "debug symbols: $dbgsym ($(stat -c %s "$dbgsym") bytes)"

# Control fields.
info="$(dpkg-deb --info "$deb")"
echo "$info" | sed -n '/Package:/,$p'
depends="$(dpkg-deb --field "$deb" Depends)"
echo " Depends: $depends"
depnames=" $(echo "$depends" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | tr '\n' ' ') "
# What the programs load at run time rather than link.
for need in libqt6sql6-sqlite libqt6sql6-odbc tdsodbc unixodbc fonts-nanum; do
  [[ "$depnames" == *" $need "* ]] || fail "Depends lacks $need: $depends"
done
echo "$info" | grep -q 'conffiles' || fail "no conffiles in the control archive"
conffiles="$(dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles)"
[ "$conffiles" = /etc/knitterm/knitterm.ini ] || fail "conffiles is not /etc/knitterm/knitterm.ini: $conffiles"

# Files.
contents="$(dpkg-deb --contents "$deb")"
for path in ./usr/bin/knitterm ./usr/bin/knitterm-config ./usr/bin/knitterm-scale-sim \
  ./etc/knitterm/knitterm.ini ./lib/systemd/system/knitterm-kiosk.service \
  ./usr/lib/sysusers.d/knitterm.conf; do
  echo "$contents" | grep -q " $path\$" || fail "the package lacks $path"
done
echo "$contents" | grep -E ' \./(usr/bin|etc|lib/systemd)/.' || true
# The settings are for root and the terminal's group only (postinst gives them to the group).
echo "$contents" | grep -qE '^-rw-r----- root/root .* \./etc/knitterm/knitterm\.ini$' ||
  fail "knitterm.ini is not mode 0640 root/root in the package: $(echo "$contents" | grep knitterm.ini)"

# Every dependency is a package this machine has installed (so the unpacked programs below run
# as they would after apt install).
missing=()
for dep in $(echo "$depends" | tr ',' '\n' | sed -E 's/\(.*\)//; s/\|.*//; s/[[:space:]]//g'); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q "install ok installed" || missing+=("$dep")
done
[ ${#missing[@]} -eq 0 ] || fail "dependencies not installed here: ${missing[*]}"

# The programs, unpacked.
root="$out/root"
dpkg-deb -x "$deb" "$root"
# Every library a program links directly comes from a package that Depends names.
for program in knitterm knitterm-config knitterm-scale-sim; do
  if ldd "$root/usr/bin/$program" | grep -q 'not found'; then
    fail "$program needs a library that is not installed: $(ldd "$root/usr/bin/$program" | grep 'not found')"
  fi
  needed="$(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
  for lib in $(ldd "$root/usr/bin/$program" | awk -v n=" $(echo $needed) " 'index(n, " " $1 " ") && $3 ~ /^\// {print $3}'); do
    owner="$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null | head -n 1 | cut -d: -f1)" || true
    [ -n "$owner" ] || owner="$(dpkg -S "$lib" 2>/dev/null | head -n 1 | cut -d: -f1)" || true
    [ -n "$owner" ] || fail "$program links $lib, which no installed package holds"
    [[ "$depnames" == *" $owner "* ]] || fail "$program links $lib of $owner, which Depends does not name"
  done
done
echo "every library the programs link belongs to a package in Depends"

# Stripped programs; each one's debug symbols in the dbgsym package under its build id.
symbols="$out/dbgsym"
dpkg-deb -x "$dbgsym" "$symbols"
for elf in usr/bin/knitterm usr/bin/knitterm-config usr/bin/knitterm-scale-sim usr/lib/knitterm/libknitterm_sqlext.so; do
  sections="$(readelf -S -W "$root/$elf")"
  if grep -qE ' \.(debug_info|symtab) ' <<<"$sections"; then
    fail "$elf is not stripped"
  fi
  id="$(readelf -n "$root/$elf" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')"
  [ -n "$id" ] || fail "$elf has no build id"
  debug="$symbols/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  [ -f "$debug" ] || fail "the dbgsym package lacks the symbols of $elf (build id $id)"
  # Read whole before grep: with pipefail, grep -q stopping early would fail a pipe from readelf.
  debugsections="$(readelf -S -W "$debug" 2>/dev/null)"
  grep -q ' \.debug_info ' <<<"$debugsections" || fail "$debug holds no .debug_info"
done
echo "the programs are stripped; their debug symbols are in $(basename "$dbgsym") by build id"
help="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/knitterm" --help)" ||
  fail "knitterm --help failed"
echo "$help" | grep -q -- '--config-dir' || fail "knitterm --help does not name --config-dir: $help"
"$root/usr/bin/knitterm-config" --help | grep -q 'knitterm-config write' || fail "knitterm-config --help failed"
"$root/usr/bin/knitterm-config" --help | grep -q 'knitterm-config trust-server FILE' ||
  fail "knitterm-config --help does not name trust-server"
"$root/usr/bin/knitterm-scale-sim" --help | grep -q -- '--random' || fail "knitterm-scale-sim --help failed"
echo "knitterm --help, knitterm-config --help and knitterm-scale-sim --help ran from the unpacked package"

# The packaged default settings load: the tool refuses a knitterm.ini it cannot read.
settings="$out/settings"
mkdir -p "$settings"
cp "$root/etc/knitterm/knitterm.ini" "$settings/"
echo 1234 | "$root/usr/bin/knitterm-config" set-exit-code --config-dir "$settings" >/dev/null ||
  fail "the packaged knitterm.ini does not load"

# The kiosk unit.
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$root/lib/systemd/system/knitterm-kiosk.service" ||
    fail "systemd-analyze verify refused the kiosk unit"
  echo "systemd-analyze verify accepted knitterm-kiosk.service"
else
  fail "systemd-analyze is not installed (scripts/install-deps.sh installs systemd)"
fi
echo "check-package: ok"
