#!/usr/bin/env bash
# Folder watching figures, printed side by side:
#  1. pick-up latency: the time from a writer's close to the moment the file
#     is ready to convert, with the default settle time and without one;
#  2. a burst of COUNT small files copied into a watched folder of the real
#     program running without a window: outputs and log lines counted (each
#     file exactly once), the program's peak resident memory, and the time
#     per file against one command-line run over the same files.
# Usage: bench/watch.sh [build-folder] [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-1000}
work=$(mktemp -d)
service=
cleanup() {
  [ -n "$service" ] && kill "$service" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cmake --build "$build" --target qarvo_watch_pickup_bench qarvo-converter -j2 >/dev/null
"$build/bench/qarvo_watch_pickup_bench"

# A private copy of the program folder: its own settings, watch list and logs.
cp -r "$build/bin" "$work/bin"
rm -f "$work/bin/set.ini" "$work/bin/watcher.ini" "$work"/bin/*.log
mkdir -p "$work/source" "$work/in" "$work/out" "$work/cli"
for ((i = 0; i < count; i++)); do
  printf 'Burst file %d\nA line of plain text to convert.\n' "$i" > "$work/source/file$i.txt"
done
printf 'record count2=1\r\n1\r\n%s\r\n%s\r\n*.txt\r\nNo\r\n-1=PDF Files(*.pdf)\r\n' \
  "$work/in" "$work/out" > "$work/bin/watcher.ini"

now() { date +%s.%N; }
"$work/bin/qarvo-converter" --no-window > "$work/service.out" 2> "$work/service.err" &
service=$!
until grep -q "Watching $work/in" "$work/service.out"; do
  kill -0 "$service" || { cat "$work/service.err"; exit 1; }
  sleep 0.5
done

peak=0
start=$(now)
cp "$work"/source/*.txt "$work/in/"
while [ "$(find "$work/out" -name '*.pdf' | wc -l)" -lt "$count" ]; do
  rss=$(awk '/VmRSS/ { print $2 }' "/proc/$service/status")
  [ "$rss" -gt "$peak" ] && peak=$rss
  kill -0 "$service" || break
  sleep 1
done
burst=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
sleep 3 # anything converted twice would show now
hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$service/status")
kill -TERM "$service"
wait "$service" && code=0 || code=$?
service=

outputs=$(find "$work/out" -name '*.pdf' | wc -l)
lines=$(grep -c "successfully convert" "$work/service.out" || true)
distinct=$(grep "successfully convert" "$work/service.out" | sed 's/.*successfully convert //' | sort -u | wc -l)
errors=$(grep -c . "$work/service.err" || true)

start=$(now)
"$work/bin/qarvo-converter" /f:-1 "/d:$work/cli" "$work/source/*.txt" > /dev/null 2>&1 || true
single=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
cli_outputs=$(find "$work/cli" -name '*.pdf' | wc -l)

printf 'burst of %d files copied into a watched folder (to PDF):\n' "$count"
printf '  outputs %d, success lines %d (%d distinct sources), error lines %d, service exit code %d\n' \
  "$outputs" "$lines" "$distinct" "$errors" "$code"
printf '  peak resident memory of the program: %d MB (sampled %d MB; target under 100 MB)\n' \
  $((hwm / 1024)) $((peak / 1024))
printf '  %-40s %8s s %8.3f s/file\n' "watched burst" "$burst" "$(awk -v t="$burst" -v n="$count" 'BEGIN { print t / n }')"
printf '  %-40s %8s s %8.3f s/file (%d outputs)\n' "one command-line run, same files" "$single" \
  "$(awk -v t="$single" -v n="$count" 'BEGIN { print t / n }')" "$cli_outputs"
