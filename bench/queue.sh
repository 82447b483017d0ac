#!/usr/bin/env bash
# The conversion queue against soffice, side by side in one run: the 40
# generated documents of bench/commandline.sh, the 40 real-world documents of
# bench/realworld/ and those repeated to 200 files, each converted to docx
# (12), doc (0), the office's own PDF export (103) and PDF through
# Ghostscript (-1), by the command line with the default settings (and with
# "Office Processes" at 1, and by an earlier build, when asked), against one
# `soffice --headless --convert-to` over all the files and against P of them
# side by side, each on its own slice of the list with its own profile (P =
# the cores this run may use). Prints files per second, the ratio to P
# soffice and to one soffice, the CPU time of the whole run (the program, its
# offices and Ghostscript), the program's own CPU time as a share of the wall
# time and of that whole CPU time, the largest memory of each office process
# and of the program itself (an office that starts on a new profile ends once
# and starts again, so it shows twice), and for each set the time of -1 over
# that of 103. Not a test: the figures depend on the machine's load, which is
# printed with them.
#
# The cores are those of the run's affinity: `taskset -c 0,1 bench/queue.sh`
# measures a 2-core machine on a bigger one.
#
# Usage: bench/queue.sh [BUILD_DIR] [EARLIER_PROGRAM_DIR]
#   FORMATS="12 0 103 -1"  SETS="generated realworld realworld200"
#   ONE_OFFICE=1 (add the row with "Office Processes" at 1)  narrow or widen a run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
earlier=${2:-}
formats=${FORMATS:-12 0 103 -1}
sets=${SETS:-generated realworld realworld200}
one_office=${ONE_OFFICE:-0}
work=$(mktemp -d /tmp/qarvo-queue-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Reads a run's CPU times as it ends (bench/owncpu.cpp).
cmake --build "$build" --target qarvo_owncpu >/dev/null
owncpu=$build/bench/qarvo_owncpu
cores=$(nproc)

# A private copy of a program folder with its own settings and run lock; no
# "Office Processes" line leaves the program its own default.
program_copy() { # FOLDER SOURCE_BIN OFFICE_PROCESSES
  cp -r "$2" "$1"
  printf '[Tarnwick\\Qarvo Document Converter COM]\r\nCreate Log File=0\r\n' >"$1/set.ini"
  if [ -n "$3" ]; then
    printf 'Office Processes=%s\r\n' "$3" >>"$1/set.ini"
  fi
}

# The program's own default, as it computes it: a core each, 400 MiB each
# beyond 1 GiB of the available memory, 1 to 32.
default_offices() {
  awk -v c="$cores" '/^MemAvailable:/ {
      m = int(($2 * 1024 - 1024 * 1048576) / (400 * 1048576))
      n = c < m ? c : m
      print n < 1 ? 1 : (n > 32 ? 32 : n) }' /proc/meminfo
}

# Runs a command, sampling every half second the resident memory of each
# office process below it and of the process itself. Prints: wall seconds,
# the CPU seconds of the process itself (its children not counted, read as it
# ends), CPU seconds of the whole run (the process and everything it started:
# offices, Ghostscript), office MiB list, the process's own largest MiB.
measure() {
  local start end runner pid="" parent samples=$work/samples own children
  : >"$samples"
  start=$(date +%s.%N)
  XDG_RUNTIME_DIR=$work/runtime "$owncpu" "$work/cpu" "$@" >/dev/null 2>&1 &
  runner=$!
  while kill -0 "$runner" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -P "$runner" | head -1 || true)
    if [ -n "$pid" ]; then
      awk '/^VmRSS:/ { print "own", $2 }' /proc/$pid/status >>"$samples" 2>/dev/null || true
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
    $1 == "own" && $2 > self { self = $2 }
    END {
      list = ""
      for (p in rss) list = list sprintf("%s%d", list == "" ? "" : ",", rss[p] / 1024)
      printf "%.2f %.2f %.2f %s %d\n", b - a, own, own + children, list == "" ? "-" : list, self / 1024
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
  case $1 in
    generated) bash "$root/bench/make-documents.sh" "$2" 40 >/dev/null ;;
    realworld) cp "$root"/bench/realworld/*.{doc,docx,rtf,odt} "$2"/ ;;
    realworld200)
      # Five copies of each, under names of their own.
      for copy in 1 2 3 4 5; do
        for file in "$root"/bench/realworld/*.{doc,docx,rtf,odt}; do
          name=$(basename "$file")
          cp "$file" "$2/${name%.*}-$copy.${name##*.}"
        done
      done ;;
  esac
}

# P soffice processes side by side, each on every P-th file of the list with
# a profile of its own: a shell loop's best use of the same cores.
cat >"$work/soffice-slices.sh" <<'EOF'
#!/usr/bin/env bash
# Usage: soffice-slices.sh P FORMAT OUTDIR PROFILE_BASE FILE...
slices=$1 format=$2 outdir=$3 profiles=$4
shift 4
files=("$@")
for ((slice = 0; slice < slices; slice++)); do
  mine=()
  for ((index = slice; index < ${#files[@]}; index += slices)); do mine+=("${files[index]}"); done
  [ ${#mine[@]} -gt 0 ] || continue
  soffice -env:UserInstallation="file://$profiles-$slice" --headless --convert-to "$format" \
    --outdir "$outdir" "${mine[@]}" >/dev/null 2>&1 &
done
wait
EOF
chmod +x "$work/soffice-slices.sh"

made() { find "$1" -type f 2>/dev/null | wc -l; }

row() { # LABEL COUNT WALL CPU ALL_CPU RSS OWN_RSS P_SOFFICE_WALL ONE_SOFFICE_WALL
  awk -v l="$1" -v n="$2" -v t="$3" -v c="$4" -v a="$5" -v m="$6" -v r="$7" -v p="$8" -v s="$9" 'BEGIN {
    ratio = sprintf("x P soffice %5.2f  x one %5.2f", p / t, s / t)
    own = c >= 0 ? sprintf("own CPU %.1f%% of wall, %.1f%% of all CPU, own MiB %d", 100 * c / t, 100 * c / a, r) : "-"
    printf "  %-36s %7.1f s %6.2f files/s  %s  all CPU %6.1f s  %s  office MiB %s\n",
      l, t, n / t, ratio, a, own, m }'
}

offices=$(default_offices)
printf 'cores: %s   default offices: %s   load average at start: %s\n' "$cores" "$offices" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
for set in $sets; do
  documents "$set" "$work/$set/in"
  count=$(ls "$work/$set/in" | wc -l)
  masks='*.doc;*.docx;*.rtf;*.odt'
  declare -A ours=()
  for format in $formats; do
    out=$work/$set/$format
    printf '%s set (%d files) to %s, %s cores, load %s:\n' "$set" "$count" "$format" "$cores" \
      "$(cut -d' ' -f1 /proc/loadavg)"
    read -r one_wall _ one_all one_rss _ < <(measure soffice -env:UserInstallation="file://$out/so-profile" \
      --headless --convert-to "$(soffice_format "$format")" --outdir "$out/soffice" "$work/$set/in"/*)
    read -r p_wall _ p_all p_rss _ < <(measure "$work/soffice-slices.sh" "$cores" "$(soffice_format "$format")" \
      "$out/soffices" "$out/so-profile-slice" "$work/$set/in"/*)
    labels=("default settings")
    [ "$one_office" = 1 ] && labels+=("1 office")
    for label in "${labels[@]}"; do
      setting=""
      [ "$label" = "1 office" ] && setting=1
      rm -rf "$out/program"
      program_copy "$out/program" "$build/bin" "$setting"
      read -r wall cpu all rss own_rss < <(measure "$out/program/qarvo-converter" "/f:$format" "/d:$out/ours" \
        "$work/$set/in/$masks")
      row "queue, $label, $(made "$out/ours") made" "$count" "$wall" "$cpu" "$all" "$rss" "$own_rss" "$p_wall" \
        "$one_wall"
      [ "$label" = "default settings" ] && ours[$format]=$wall
      rm -rf "$out/ours"
    done
    if [ -n "$earlier" ]; then
      rm -rf "$out/program"
      program_copy "$out/program" "$earlier" ""
      read -r wall cpu all rss own_rss < <(measure "$out/program/qarvo-converter" "/f:$format" "/d:$out/earlier" \
        "$work/$set/in/$masks")
      row "earlier build, $(made "$out/earlier") made" "$count" "$wall" "$cpu" "$all" "$rss" "$own_rss" "$p_wall" \
        "$one_wall"
    fi
    row "$cores soffice side by side, $(made "$out/soffices") made" "$count" "$p_wall" -1 "$p_all" "$p_rss" 0 \
      "$p_wall" "$one_wall"
    row "one soffice --convert-to, $(made "$out/soffice") made" "$count" "$one_wall" -1 "$one_all" "$one_rss" 0 \
      "$p_wall" "$one_wall"
    rm -rf "$out"
  done
  if [ -n "${ours[103]:-}" ] && [ -n "${ours[-1]:-}" ]; then
    awk -v a="${ours[-1]}" -v b="${ours[103]}" -v s="$set" \
      'BEGIN { printf "  %s: -1 takes %.2f times the time of 103 (default settings)\n", s, a / b }'
  fi
  unset ours
  rm -rf "$work/$set"
done
printf 'load average at end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
