#!/usr/bin/env bash
# The office's memory over a long batch with and without office recycling:
# COUNT documents (the real-world documents of bench/realworld/, copied over
# and over) converted by the command line with one office, side by side
# with the default recycling ("Office Recycle Documents" 200, "Office Recycle
# Megabytes" 1500) and with both triggers off. Prints, every 100
# documents, the seconds since the start and the office's resident memory,
# then the largest, the offices started and the wall time of each run. Not a
# test: the figures depend on the machine's load, which is printed with them.
#
# Usage: bench/office_recycling.sh [BUILD_DIR] [COUNT]     FORMAT=103 picks the destination format.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-1000}
format=${FORMAT:-103}
source "$root/bench/process-memory.sh"
work=$(mktemp -d /tmp/qarvo-recycling-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/in"
originals=("$root"/bench/realworld/*.{doc,docx,rtf,odt})
for ((i = 0; i < count; ++i)); do
  original=${originals[i % ${#originals[@]}]}
  printf -v number '%04d' "$i"
  cp "$original" "$work/in/$number-${original##*/}"
done

# Runs one batch; prints "documents-done office-MiB office-pid seconds" every
# second, then "wall SECONDS".
run() { # LABEL SETTING_LINE...
  local label=$1 program=$work/program-$1 out=$work/out-$1 pid start
  shift
  program_with_settings "$program" "$build/bin" "Create Log File=0" "Office Processes=1" "$@"
  # A run lock of its own: the two runs go side by side.
  mkdir -m 700 "$work/runtime-$label"
  start=$(date +%s.%N)
  XDG_RUNTIME_DIR=$work/runtime-$label "$program/qarvo-converter" "/f:$format" "/d:$out" "$work/in/*.*" >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    # Staged outputs in hidden folders are not done yet.
    echo "$(find "$out" -type f -not -path '*/.*' 2>/dev/null | wc -l) $(offices_mib "$pid")" \
      "$(offices_of "$pid" | head -1 || true) $(date +%s.%N)"
    sleep 1
  done
  wait "$pid" || true
  awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "wall %.1f\n", b - a }'
}

report() { # LABEL SAMPLES
  awk -v label="$1" -v n="$count" '
    $1 == "wall" { wall = $2; next }
    NF == 4 && $3 != last { offices++; last = $3 }
    $2 > peak { peak = $2 }
    NR == 1 { first = $NF }
    { while (next_mark <= $1 && next_mark <= n) {
        marks = marks sprintf("    %4d documents  %6.0f s  %5s MiB\n", next_mark, $NF - first, $2 > 0 ? $2 : "-")
        next_mark += 100 } }
    BEGIN { next_mark = 100 }
    END {
      printf "%s\n  office resident memory over time:\n%s", label, marks
      printf "  largest %d MiB, offices started %d, %.1f s, %.2f documents/s\n", peak, offices, wall, n / wall
    }' "$2"
}

printf 'documents: %d to format %s   cores: %s   load average at start: %s\n' "$count" "$format" "$(nproc)" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
# Side by side, so that both runs share the machine's load.
run recycled >"$work/recycled.samples" &
run kept "Office Recycle Documents=0" "Office Recycle Megabytes=0" >"$work/kept.samples" &
wait
report "with recycling (200 documents, 1500 MB):" "$work/recycled.samples"
report "without recycling:" "$work/kept.samples"
printf 'load average at end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
