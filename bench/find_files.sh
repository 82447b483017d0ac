#!/usr/bin/env bash
# Finder benchmark: every "*.doc;*.docx" in a generated tree of 100 000 files
# in 5 000 folders, recursive and sorted, timed beside `find` with the same
# masks (case-insensitive, as the finder matches them). Best of RUNS runs each
# on a warm cache. Usage: bench/find_files.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$source_dir/build}"
runs="${2:-3}"

cmake -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target qarvo_find_files_bench -j2 >/dev/null
bench="$build_dir/bench/qarvo_find_files_bench"

tree="$(mktemp -d /tmp/qarvo-find-bench.XXXXXX)"
trap 'rm -rf "$tree"' EXIT

# 50 top folders with 99 sub-folders each (5 000 folders), 20 files in each
# folder; 6 of the 20 names match the masks, some in upper case.
extensions=(doc docx DOC txt pdf rtf odt html xls png)
list_folders() {
  for top in $(seq -f '%02g' 0 49); do
    echo "$tree/Folder $top"
    for sub in $(seq -f '%02g' 0 98); do echo "$tree/Folder $top/sub $sub"; done
  done
}
list_folders | xargs -d '\n' mkdir -p
list_folders | while IFS= read -r folder; do
  for ((i = 0; i < 20; i++)); do
    printf '%s/File %02d.%s\n' "$folder" "$i" "${extensions[$(( (i * 7) % 10 ))]}"
  done
done | xargs -d '\n' touch
folders=$(find "$tree" -mindepth 1 -type d | wc -l)
files=$(find "$tree" -type f | wc -l)
echo "tree: $files files in $folders folders under $tree"

best_find=""
find_count=0
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  find_count=$(find "$tree" -type f \( -iname '*.doc' -o -iname '*.docx' \) | wc -l)
  elapsed=$(( ($(date +%s%N) - start) / 1000 ))
  if [ -z "$best_find" ] || [ "$elapsed" -lt "$best_find" ]; then best_find=$elapsed; fi
done

read -r finder_count best_finder < <("$bench" "$tree" "*.doc;*.docx" "$runs")

awk -v fc="$find_count" -v ft="$best_find" -v hc="$finder_count" -v ht="$best_finder" 'BEGIN {
  printf "find:        %6d files  %8.1f ms\n", fc, ft / 1000
  printf "ThhFindFile: %6d files  %8.1f ms  (%.2f x find)\n", hc, ht / 1000, ht / ft
}'

