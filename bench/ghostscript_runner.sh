#!/usr/bin/env bash
# Times the Ghostscript runner against a plain gs command on a 20-page
# PostScript document (to PDF and to PNG at 150 dpi) and prints the ratio.
# Usage: bench/ghostscript_runner.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-3}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target qarvo_bench_ghostscript -j2 >/dev/null
"$build/tests/bin/qarvo_bench_ghostscript" "$runs"
