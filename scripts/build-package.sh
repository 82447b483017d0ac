#!/usr/bin/env bash
# Installs the build's own dependencies where they are missing (nothing the
# package only runs, no service enabled), builds, and makes the Debian package
# build/qarvo-converter_<version>_<architecture>.deb. The same commit makes
# the same bytes: every time in it is the commit's time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
# Also read by the resource compiler, which would store each file's own time.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
bash scripts/build.sh
cd build
cpack -G DEB
ls -1 "$PWD"/qarvo-converter_*.deb
