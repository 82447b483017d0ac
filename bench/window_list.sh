#!/usr/bin/env bash
# Large manual lists in the main window: 10 000 files added with Add Files and
# by a drop, a folder of them as one row, sorting by a header click, and the
# resident memory. Runs on the display when there is one, else offscreen.
# Usage: bench/window_list.sh [BUILD_DIR] [FILES]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$source_dir/build}"
count="${2:-10000}"

cmake -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target qarvo_window_list_bench -j2 >/dev/null
bench="$build_dir/bench/qarvo_window_list_bench"

folder="$(mktemp -d /tmp/qarvo-window-bench.XXXXXX)"
trap 'rm -rf "$folder"' EXIT
for i in $(seq -w 1 "$count"); do echo "$folder/report $i.doc"; done | xargs -d '\n' touch
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
"$bench" "$folder"
