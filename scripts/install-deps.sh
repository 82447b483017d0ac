#!/usr/bin/env bash
# Installs the Debian 12 packages the product needs to build, run and test.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libreoffice-writer libreoffice-calc libreoffice-dev libreoffice-base-drivers
  ghostscript poppler-utils file time
  fonts-liberation fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core fonts-noto-cjk
  libsimpleini-dev libarchive-dev libqpdf-dev gettext libboost-locale-dev libsystemd-dev libhiredis-dev redis-server
  libssl-dev
  googletest libgtest-dev
  clang libclang-rt-14-dev
  xvfb xauth dbus libglib2.0-bin python3-gi
  at-spi2-core python3-pyatspi imagemagick x11-utils trayer
  librsvg2-bin desktop-file-utils appstream lintian man-db
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
