#!/usr/bin/env bash
# Installs the Debian 12 packages the product needs to build, run and test
# (with the argument "build": to build only).
set -euo pipefail
# What the build needs (compilers, libraries, and the tools its configuration
# looks for); "install-deps.sh build" installs these only.
build_packages=(
  build-essential cmake pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libreoffice-dev
  libsimpleini-dev libarchive-dev libqpdf-dev gettext libboost-locale-dev libsystemd-dev libhiredis-dev libcpp-httplib-dev
  libssl-dev prometheus-cpp-dev googletest libgtest-dev librsvg2-bin desktop-file-utils appstream lintian
)
# What the program runs and the tests use besides.
run_and_test_packages=(
  libreoffice-writer libreoffice-calc libreoffice-base-drivers
  ghostscript icc-profiles-free poppler-utils file time
  fonts-liberation fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core fonts-noto-cjk fonts-arphic-uming fonts-ipafont-mincho fonts-nanum
  redis-server clang libclang-rt-14-dev
  xvfb xauth dbus libglib2.0-bin python3-gi curl
  at-spi2-core python3-pyatspi imagemagick x11-utils trayer man-db systemd qt6-translations-l10n
)
packages=("${build_packages[@]}")
[ "${1:-}" = build ] || packages+=("${run_and_test_packages[@]}")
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
