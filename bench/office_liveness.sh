#!/usr/bin/env bash
# The office's liveness call (what /health asks) while the office converts a
# long document (100 pages by default), beside a call through its desktop,
# then with the office stopped and continued: the longest answer of each.
# Usage: bench/office_liveness.sh [BUILD_DIR] [PAGES]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$source_dir/build}"
pages="${2:-100}"

cmake -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target qarvo_office_liveness_bench -j2 >/dev/null
work="$(mktemp -d /tmp/qarvo-liveness-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build_dir/bench/qarvo_office_liveness_bench" "$work" "$pages"
pdfinfo "$work/long.pdf" | awk '/^Pages:/ { print "pages converted: " $2 }'
