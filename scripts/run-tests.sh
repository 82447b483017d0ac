#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the
# sanitizer configuration and runs the unit tests and each fuzz target there.
# Tests that need the office, Ghostscript or a display start and stop them
# themselves; this script provides a private D-Bus session bus and a virtual
# display for the whole run. Arguments go to the first ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# -noreset: by default the X server resets whenever its last client leaves and
# refuses the programs that connect meanwhile, which parallel tests hit.
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir build --output-on-failure -j2 "$@"
bash scripts/run-sanitized.sh
