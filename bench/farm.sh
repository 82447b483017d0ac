#!/usr/bin/env bash
# Converts the same documents to PDF with one local command-line run and with
# a farm of 1, 2 and 3 workers on this machine (one office each) fed from a
# private redis-server, and prints files per second for each; then the
# queue's own cost per job with a trivial format.
# Usage: bench/farm.sh [build-folder] [documents] [queue-jobs]   (0 documents: the queue's cost only)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-24}
queue_jobs=${3:-500}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Program copies: a local run with its default offices, workers with one office each.
for copy in local farm; do
  mkdir -p "$work/$copy"
  cp -r "$build/bin/." "$work/$copy/"
  rm -f "$work/$copy/set.ini" "$work/$copy"/*.log
done
printf '[Tarnwick\\Qarvo Document Converter COM]\r\nOffice Processes=1\r\n' >"$work/farm/set.ini"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
redis-server --port "$port" --bind 127.0.0.1 --dir "$work" --save "" --appendonly no >"$work/redis.log" 2>&1 &
pids+=($!)
until redis-cli -p "$port" ping >/dev/null 2>&1; do sleep 0.1; done

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }
rate() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.2f", n / t }'; }

if [ "$count" -gt 0 ]; then
  bash "$root/bench/make-documents.sh" "$work/in" "$count" >/dev/null
  start=$(now)
  "$work/local/qarvo-converter" /f:-1 "/d:$work/local-out" "$work/in/*.docx" >/dev/null 2>&1 || true
  t_local=$(since "$start")
  printf '%-40s %8s s %8s files/s (%d PDF made)\n' "local run ($(nproc) cores, default offices)" "$t_local" \
    "$(rate "$count" "$t_local")" "$(ls "$work"/local-out/*.pdf 2>/dev/null | wc -l)"

  for workers in 1 2 3; do
    stream=docs$workers
    worker_pids=()
    for _ in $(seq "$workers"); do
      "$work/farm/qarvo-converter" "/worker:redis://127.0.0.1:$port/$stream" >>"$work/workers.log" 2>&1 &
      worker_pids+=($!)
      pids+=($!)
    done
    start=$(now)
    "$work/farm/qarvo-converter" /f:-1 "/d:$work/farm-out$workers" "/queue:redis://127.0.0.1:$port/$stream" \
      "$work/in/*.docx" >/dev/null 2>&1 || true
    t_farm=$(since "$start")
    printf '%-40s %8s s %8s files/s (%d PDF made)\n' "farm, $workers worker(s), one office each" "$t_farm" \
      "$(rate "$count" "$t_farm")" "$(ls "$work"/farm-out$workers/*.pdf 2>/dev/null | wc -l)"
    kill -TERM "${worker_pids[@]}"
    wait "${worker_pids[@]}" 2>/dev/null || true
  done
fi

# The queue's own cost: one warm worker converts tiny PostScript pages; the
# wall time per job less the conversion time the worker reports for it is
# what reading, claiming, writing the result and acknowledging cost.
mkdir -p "$work/bare"
for i in $(seq "$queue_jobs"); do
  printf '%%!PS\nshowpage\n' >"$work/bare/page$i.ps"
done
"$work/farm/qarvo-converter" "/worker:redis://127.0.0.1:$port/bare" >/dev/null 2>&1 &
pids+=($!)
# Warm: the first job starts the worker's office.
redis-cli -p "$port" XADD bare '*' key warm source "$work/bare/page1.ps" destination "$work/bare/warm.pdf" \
  switches '["/f:-1"]' >/dev/null
until [ "$(redis-cli -p "$port" xlen bare:results)" -ge 1 ]; do sleep 0.1; done
start=$(now)
for i in $(seq "$queue_jobs"); do
  echo "XADD bare * key bench/$i source $work/bare/page$i.ps destination $work/bare/page$i.pdf switches '[\"/f:-1\"]'"
done | redis-cli -p "$port" >/dev/null
until [ "$(redis-cli -p "$port" xlen bare:results)" -gt "$queue_jobs" ]; do sleep 0.01; done
t_queue=$(since "$start")
converting=$(redis-cli -p "$port" --no-raw xrange bare:results - + | awk '/"seconds"/ { getline; match($0, /"[^"]*"/); s += substr($0, RSTART + 1, RLENGTH - 2) } END { print s + 0 }')
printf 'jobs of a trivial format (%d, one worker): %.2f ms per job, of which converting %.2f ms\n' "$queue_jobs" \
  "$(awk -v t="$t_queue" -v n="$queue_jobs" 'BEGIN { print 1000 * t / n }')" \
  "$(awk -v c="$converting" -v n="$queue_jobs" 'BEGIN { print 1000 * c / n }')"
printf 'queue cost per job (submit to acknowledgement, less converting): %s ms\n' \
  "$(awk -v t="$t_queue" -v c="$converting" -v n="$queue_jobs" 'BEGIN { printf "%.2f", 1000 * (t - c) / n }')"
printf 'pending after the run: %s\n' "$(redis-cli -p "$port" xpending bare qarvo-converter | head -1)"
