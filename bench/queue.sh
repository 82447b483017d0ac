#!/usr/bin/env bash
# The conversion queue against soffice, side by side in one run: the 40
# generated documents of bench/commandline.sh and the 40 real-world documents
# of bench/realworld/, each converted to docx (12), doc (0), the office's own
# PDF export (103) and PDF through Ghostscript (-1), by the command line with
# "Office Processes" at its default and at 1 (and by an earlier build, when
# given), and by one `soffice --headless --convert-to` invocation over the
# same files with a new profile of its own. Prints files per second, the
# ratio to soffice, the CPU time of the whole run (the program, its offices
# and Ghostscript), the program's own CPU time (beyond the office's and
# Ghostscript's work) as a share of the wall time and of that whole CPU
# time, and the largest memory of
# each office process (an office that starts on a new profile ends once and
# starts again, so it shows twice: the earlier build's offices, and the first
# run's on a machine without a profile template). Not a test: the figures
# depend on the machine's load, which is printed with them.
#
# Usage: bench/queue.sh [BUILD_DIR] [EARLIER_PROGRAM_DIR]
#   FORMATS="12 0 103 -1"  SETS="generated realworld"  narrow a run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
earlier=${2:-}
formats=${FORMATS:-12 0 103 -1}
sets=${SETS:-generated realworld}
work=$(mktemp -d /tmp/qarvo-queue-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Reads a run's CPU times as it ends (bench/owncpu.cpp).
cmake --build "$build" --target qarvo_owncpu >/dev/null
owncpu=$build/bench/qarvo_owncpu

# A private copy of a program folder with its own settings and run lock.
program_copy() { # FOLDER SOURCE_BIN OFFICE_PROCESSES
  cp -r "$2" "$1"
  if [ -n "$3" ]; then
    printf '[Tarnwick\\Qarvo Document Converter COM]\r\nCreate Log File=0\r\nOffice Processes=%s\r\n' "$3" >"$1/set.ini"
  else
    printf '[Tarnwick\\Qarvo Document Converter COM]\r\nCreate Log File=0\r\n' >"$1/set.ini"
  fi
}

# Runs a command, sampling every half second the resident memory of each
# office process below it. Prints: wall seconds, the CPU seconds of the
# process itself (its children not counted, read as it ends), CPU seconds of
# the whole run (the process and everything it started: offices,
# Ghostscript), office MiB list.
measure() {
  local start end runner pid="" parent samples=$work/samples own children
  : >"$samples"
  start=$(date +%s.%N)
  XDG_RUNTIME_DIR=$work/runtime "$owncpu" "$work/cpu" "$@" >/dev/null 2>&1 &
  runner=$!
  while kill -0 "$runner" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -P "$runner" | head -1 || true)
    if [ -n "$pid" ]; then
      for office in $(pgrep -x soffice.bin); do
        # An office may end between the listing and the look: that is no error.
        parent=$(ps -o ppid= -p "$office" | tr -d ' ') || continue
        if [ "$parent" = "$pid" ] || [ "$(ps -o ppid= -p "$parent" | tr -d ' ' || true)" = "$pid" ]; then
          awk -v p="$office" '/^VmRSS:/ { print "rss", p, $2 }' /proc/$office/status >>"$samples" 2>/dev/null || true
        fi
      done
    fi
    sleep 0.5
  done
  wait "$runner" || true
  end=$(date +%s.%N)
  read -r own children <"$work/cpu"
  awk -v a="$start" -v b="$end" -v own="$own" -v children="$children" '
    $1 == "rss" && $3 > rss[$2] { rss[$2] = $3 }
    END {
      list = ""
      for (p in rss) list = list sprintf("%s%d", list == "" ? "" : ",", rss[p] / 1024)
      printf "%.2f %.2f %.2f %s\n", b - a, own, own + children, list == "" ? "-" : list
    }' "$samples"
}

# The program and soffice name formats differently.
soffice_format() {
  case $1 in
    12) echo docx ;;
    0) echo doc ;;
    103 | -1) echo pdf ;;
  esac
}

documents() { # SET FOLDER
  mkdir -p "$2"
  if [ "$1" = generated ]; then
    bash "$root/bench/make-documents.sh" "$2" 40 >/dev/null
  else
    cp "$root"/bench/realworld/*.{doc,docx,rtf,odt} "$2"/
  fi
}

made() { find "$1" -type f 2>/dev/null | wc -l; }

row() { # LABEL COUNT WALL CPU ALL_CPU RSS SOFFICE_WALL
  awk -v l="$1" -v n="$2" -v t="$3" -v c="$4" -v a="$5" -v m="$6" -v s="$7" 'BEGIN {
    ratio = s > 0 ? sprintf("%.2f", s / t) : "-"
    own = c >= 0 ? sprintf("%.1f%% of wall, %.1f%% of all CPU", 100 * c / t, 100 * c / a) : "-"
    printf "  %-34s %7.1f s %6.2f files/s  x soffice %5s  all CPU %5.1f s  own CPU %s  office MiB %s\n",
      l, t, n / t, ratio, a, own, m }'
}

printf 'cores: %s   load average at start: %s\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
default_workers=$(awk -v c="$(nproc)" 'BEGIN { print (c < 4 ? c : 4) }')
for set in $sets; do
  documents "$set" "$work/$set/in"
  count=$(ls "$work/$set/in" | wc -l)
  masks='*.doc;*.docx;*.rtf;*.odt'
  for format in $formats; do
    out=$work/$set/$format
    printf '%s set (%d files) to %s:\n' "$set" "$count" "$format"
    read -r s_wall _ s_all s_rss < <(measure soffice -env:UserInstallation="file://$out/so-profile" --headless \
      --convert-to "$(soffice_format "$format")" --outdir "$out/soffice" "$work/$set/in"/*)
    for workers in "$default_workers" 1; do
      rm -rf "$out/program"
      program_copy "$out/program" "$build/bin" "$workers"
      read -r wall cpu all rss < <(measure "$out/program/qarvo-converter" "/f:$format" "/d:$out/w$workers" \
        "$work/$set/in/$masks")
      row "queue, $workers office(s), $(made "$out/w$workers") made" "$count" "$wall" "$cpu" "$all" "$rss" "$s_wall"
    done
    if [ -n "$earlier" ]; then
      rm -rf "$out/program"
      program_copy "$out/program" "$earlier" ""
      read -r wall cpu all rss < <(measure "$out/program/qarvo-converter" "/f:$format" "/d:$out/earlier" \
        "$work/$set/in/$masks")
      row "earlier build, $(made "$out/earlier") made" "$count" "$wall" "$cpu" "$all" "$rss" "$s_wall"
    fi
    row "soffice --convert-to, $(made "$out/soffice") made" "$count" "$s_wall" -1 "$s_all" "$s_rss" "$s_wall"
  done
done
printf 'load average at end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
