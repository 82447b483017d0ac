#!/usr/bin/env bash
# The cost of the dialog watchdog on a desktop: the 40 real-world documents to
# the office's PDF (103) with one office, by each program folder given, on a
# private session bus with an accessibility bus (AT-SPI) running, as a
# desktop has one. Prints the seconds, the time a file and the calls the
# program made on the accessibility bus. Not a test: the times depend on the
# machine's load, which is printed with them.
#
# Usage: bench/accessibility_bus.sh PROGRAM_DIR [PROGRAM_DIR...]
#   e.g. an earlier build's bin/ and build/bin/
set -euo pipefail
if [ -z "${QARVO_BENCH_PRIVATE_BUS:-}" ]; then
  QARVO_BENCH_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/qarvo-accessibility-bench.XXXXXX)
launcher=""
cleanup() {
  [ -z "$launcher" ] || kill "$launcher" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/in"
cp "$root"/bench/realworld/*.{doc,docx,rtf,odt} "$work/in/"
count=$(ls "$work/in" | wc -l)
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
address=""
for _ in $(seq 1 50); do
  address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress 2>/dev/null | sed -e "s/^('//" -e "s/',)$//") && [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || { echo "no accessibility bus" >&2; exit 1; }
printf 'load average at start: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
for program in "$@"; do
  rm -rf "$work/program" "$work/out"
  cp -r "$program" "$work/program"
  printf '[Tarnwick\\Qarvo Document Converter COM]\r\nCreate Log File=0\r\nOffice Processes=1\r\n' \
    >"$work/program/set.ini"
  dbus-monitor --address "$address" "type='method_call'" >"$work/calls" 2>/dev/null &
  monitor=$!
  sleep 0.5
  start=$(date +%s.%N)
  XDG_RUNTIME_DIR=$work/runtime "$work/program/qarvo-converter" /f:103 "/d:$work/out" \
    "$work/in/*.doc;*.docx;*.rtf;*.odt" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  sleep 0.5
  kill "$monitor"
  wait "$monitor" 2>/dev/null || true
  awk -v p="$program" -v a="$start" -v b="$end" -v n="$count" -v m="$(ls "$work/out" | wc -l)" \
    -v c="$(grep -c '^method call' "$work/calls" || true)" 'BEGIN {
      printf "  %-40s %d made  %6.2f s  %4.0f ms a file  %d calls on the accessibility bus (%.1f a file)\n",
        p, m, b - a, 1000 * (b - a) / n, c, c / n }'
done
printf 'load average at end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
