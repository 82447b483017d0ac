#!/usr/bin/env bash
# Installs what is missing, builds, and converts the bundled example documents
# into PDF files under build/example-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
out="$PWD/build/example-output"
rm -rf "$out" && mkdir -p "$out"
build/bin/qarvo-converter /f:-1 "/d:$out" "$PWD/examples/*.*"
ls -l "$out"
