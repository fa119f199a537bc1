#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Idempotent: only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache clang-format lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc qt6-serialport-dev
  libsqlite3-dev unixodbc unixodbc-dev tdsodbc libsqliteodbc
  libgnutls28-dev               # the look at the server's certificate (FreeTDS's TLS library)
  python3 openssl               # the TDS test server (tests/tds) and its test certificates
  libzint-dev fonts-nanum
  xvfb xdotool x11-apps imagemagick poppler-utils zbar-tools
  dpkg-dev fakeroot             # cpack -G DEB (dpkg-shlibdeps) and the package check
  systemd xinit                 # systemd-analyze verify of the kiosk unit, which starts xinit
  cups-daemon cups-client       # the label test's own CUPS scheduler and queue (four small packages)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
