#!/usr/bin/env bash
# The HTTP service against its floor, in one run. Clients post a one-page docx
# (examples/letter.docx) to 103 through --serve with OFFICES offices; the floor
# is what one warm office converts of the same file in a loop over its UNO
# connection (the command line converting COPIES copies with one office, its
# start taken off by a run of one copy), times OFFICES. Prints documents per
# second and p50/p95 latency of CLIENTS clients beside the floor, a single warm
# request beside the floor's time for one file, and the memory of the service
# with its offices idle and of its own process after REQUESTS requests.
# Usage: bench/service.sh [build-folder] [OFFICES] [CLIENTS] [REQUESTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
offices=${2:-4}
clients=${3:-8}
requests=${4:-1000}
copies=40
# shellcheck source=bench/process-memory.sh
. "$root/bench/process-memory.sh"
work=$(mktemp -d)
service=
cleanup() {
  [ -n "$service" ] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
letter=$root/examples/letter.docx

seconds() { local start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }'; }

# The floor: one office, warm, file after file.
program_with_settings "$work/one" "$build/bin" "Office Processes=1"
mkdir -p "$work/copies" "$work/first"
for i in $(seq -w 1 "$copies"); do cp "$letter" "$work/copies/letter$i.docx"; done
cp "$letter" "$work/first/letter.docx"
t_one=$(seconds "$work/one/qarvo-converter" /f:103 "/d:$work/out-one" "$work/first/letter.docx")
t_all=$(seconds "$work/one/qarvo-converter" /f:103 "/d:$work/out-all" "$work/copies/*.docx")
floor_file=$(awk -v a="$t_all" -v b="$t_one" -v n="$copies" 'BEGIN { printf "%.3f", (a - b) / (n - 1) }')
floor_rate=$(awk -v t="$floor_file" -v o="$offices" 'BEGIN { printf "%.2f", o / t }')

# The service, its offices started and warm.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
program_with_settings "$work/serve" "$build/bin" "Office Processes=$offices" "Service Queue Limit=$((clients * 2))"
"$work/serve/qarvo-converter" --serve "127.0.0.1:$port" >"$work/serve.log" 2>&1 &
service=$!
for _ in $(seq 1 600); do grep -q "Serving conversions" "$work/serve.log" && break; sleep 0.1; done
url=http://127.0.0.1:$port/convert
post() { curl -s -o /dev/null -w '%{http_code} %{time_total}\n' -F "file=@$letter" -F format=103 "$url"; }
wait_clients() { for pid in "$@"; do wait "$pid"; done; }
warm=()
for _ in $(seq 1 $((offices * 2))); do
  post >/dev/null &
  warm+=($!)
done
wait_clients "${warm[@]}"
sleep 2
idle_total=$(( $(resident_mib "$service") + $(offices_mib "$service") ))
idle_own=$(resident_mib "$service")
idle_offices=$(offices_of "$service" | wc -l)

# A single warm request, the median of five one after another.
single=$(for _ in 1 2 3 4 5; do post; done | awk '{ print $2 }' | sort -n | awk 'NR == 3 { printf "%.3f", $1 }')

# CLIENTS clients, REQUESTS requests in all.
per_client=$((requests / clients))
start=$(date +%s.%N)
pids=()
for c in $(seq 1 "$clients"); do
  (for _ in $(seq 1 "$per_client"); do post; done >"$work/latency.$c") &
  pids+=($!)
done
wait_clients "${pids[@]}"
elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
cat "$work"/latency.* >"$work/latencies"
done_ok=$(awk '$1 == 200' "$work/latencies" | wc -l)
total=$(wc -l <"$work/latencies")
rate=$(awk -v n="$done_ok" -v t="$elapsed" 'BEGIN { printf "%.2f", n / t }')
percentile() { awk '$1 == 200 { print $2 }' "$work/latencies" | sort -n | awk -v p="$1" '{ v[NR] = $1 } END { i = int(NR * p + 0.999); if (i < 1) i = 1; printf "%.3f", v[i] }'; }
p50=$(percentile 0.50)
p95=$(percentile 0.95)
after_own=$(resident_mib "$service")

printf 'offices: %d, clients: %d, requests: %d (answered 200: %d)\n' "$offices" "$clients" "$total" "$done_ok"
printf '%-44s %10s %10s\n' "" "service" "floor"
printf '%-44s %10s %10s\n' "documents per second" "$rate" "$floor_rate"
printf '%-44s %10s %10s\n' "ratio to the floor" "$(awk -v a="$rate" -v b="$floor_rate" 'BEGIN { printf "%.2f", a / b }')" "1.00"
printf '%-44s %10s\n' "latency p50 (s)" "$p50"
printf '%-44s %10s\n' "latency p95 (s)" "$p95"
printf '%-44s %10s %10s\n' "one warm file (s)" "$single" "$floor_file"
printf '%-44s %10s\n' "ratio single request / floor file" "$(awk -v a="$single" -v b="$floor_file" 'BEGIN { printf "%.2f", a / b }')"
printf '%-44s %10s\n' "memory, service + $idle_offices idle offices (MiB)" "$idle_total"
printf '%-44s %10s\n' "memory, our process idle (MiB)" "$idle_own"
printf '%-44s %10s\n' "memory, our process after $total requests (MiB)" "$after_own"
