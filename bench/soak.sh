#!/usr/bin/env bash
# A long run of the command line under trouble, not part of the tests: COUNT
# sources of mixed kinds (the real-world documents, text, web pages, PDF and
# PostScript) into PDF through Ghostscript with "Delete Source File After
# Conversion" on, a few damaged sources among them, one PostScript job that
# loops for ever, and the offices killed at random moments. Prints our
# memory and the offices' over time, then the accounting: every source is
# either deleted with its own valid output, or still there with exactly one
# error line; no process and no temporary file is left. Exits 1 when the
# accounting finds a fault.
#
# Usage: bench/soak.sh [BUILD_DIR] [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-2000}
source "$root/bench/process-memory.sh"
work=$(mktemp -d /tmp/qarvo-soak.XXXXXX)
in=$work/in
out=$work/out
program=$work/program
mkdir -p "$in" "$out" "$work/tmp" "$work/kinds"
# The run lock lives in the runtime folder, outside the temporary one.
mkdir -m 700 "$work/runtime"

# One sample of each kind; the sources are copies under numbered names, so
# that no two share an output name.
cp "$root"/bench/realworld/*.{doc,docx,rtf,odt} "$work/kinds/"
for n in 1 2 3; do
  printf 'Soak text %s\nA second line of plain text.\n' "$n" >"$work/kinds/text$n.txt"
  printf '<html><body><h1>Soak page %s</h1><p>A paragraph.</p></body></html>\n' "$n" >"$work/kinds/page$n.html"
  printf '%%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Soak %s) show showpage\n' "$n" \
    >"$work/kinds/print$n.ps"
  ps2pdf "$work/kinds/print$n.ps" "$work/kinds/print$n.pdf"
done
kinds=("$work"/kinds/*)
for ((i = 0; i < count; ++i)); do
  kind=${kinds[i % ${#kinds[@]}]}
  printf -v number '%05d' "$i"
  cp "$kind" "$in/$number-${kind##*/}"
done
# Damaged sources, one in about two hundred, and the job that loops.
docx=$(ls "$work"/kinds/*.docx | head -1)
for ((i = 0; i < (count + 199) / 200; ++i)); do
  head -c 2000 "$docx" >"$in/damaged$i-cut.docx"
  head -c 4096 /dev/urandom >"$in/damaged$i-noise.doc"
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%%%EOF\n' \
    >"$in/damaged$i-empty.pdf"
done
printf '%%!PS\n{ } loop\n' >"$in/loops.ps"
ls "$in" >"$work/sources"
total=$(wc -l <"$work/sources")

program_with_settings "$program" "$build/bin" "Delete Source File After Conversion=1" "Create Log File=1" \
  "Program Timeout Seconds=20" "Office Timeout Seconds=30"
printf 'sources: %d (%d damaged, 1 looping)   cores: %s   load average at start: %s\n' "$total" \
  $((3 * ((count + 199) / 200))) "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"

start=$(date +%s)
TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime "$program/qarvo-converter" /f:-1 "/d:$out" "$in/*.*" \
  >"$work/stdout" 2>&1 &
pid=$!

# The offices killed at random moments, one at a time.
(
  while sleep $((5 + RANDOM % 20)); do
    victims=($(offices_of "$pid"))
    if [ ${#victims[@]} -gt 0 ]; then
      kill -KILL "${victims[RANDOM % ${#victims[@]}]}" 2>/dev/null && echo kill >>"$work/kills"
    fi
  done
) &
killer=$!

echo '  seconds  sources left  our MiB  offices MiB'
while kill -0 "$pid" 2>/dev/null; do
  printf '  %7d  %12d  %7d  %11d\n' $(($(date +%s) - start)) "$(ls "$in" | wc -l)" "$(resident_mib "$pid")" \
    "$(offices_mib "$pid")"
  sleep 10
done
set +e
wait "$pid"
code=$?
set -e
kill "$killer" 2>/dev/null || true
wait "$killer" 2>/dev/null || true
printf 'ended after %d s with exit code %d; offices killed: %d\n' $(($(date +%s) - start)) "$code" \
  "$(wc -l <"$work/kills" 2>/dev/null || echo 0)"

# The accounting. An output counts only when it is a readable PDF with pages
# whose first page reads like the other outputs of the same kind (the sources
# are numbered copies of a few samples): a valid file of another source, or
# an empty one, is a fault.
errors=$program/error.log
touch "$errors"
fingerprint() { # PDF
  local pages
  pages=$(pdfinfo "$1" 2>/dev/null | awk '$1 == "Pages:" { print $2 }')
  [ "${pages:-0}" -gt 0 ] || return 1
  printf '%s pages, text %s' "$pages" "$(pdftotext -l 1 "$1" - 2>/dev/null | md5sum | cut -c1-12)"
}
declare -A kind_print kind_first expected_outputs
converted=0 kept=0
faults=()
while read -r name; do
  output=$out/${name%.*}.pdf
  kind=${name#[0-9][0-9][0-9][0-9][0-9]-}
  lines=$(grep -cF "$in/$name" "$errors" || true)
  if [ -e "$in/$name" ]; then
    if [ "$lines" != 1 ]; then
      faults+=("$name kept with $lines error lines")
    elif [ -e "$output" ] && ! grep -F "$in/$name" "$errors" | grep -q 'deleted'; then
      faults+=("$name kept with an error, yet its output is there: $(grep -F "$in/$name" "$errors")")
    else
      kept=$((kept + 1))
    fi
    [ -e "$output" ] && expected_outputs[$output]=1
    continue
  fi
  expected_outputs[$output]=1
  if ! print=$(fingerprint "$output"); then
    faults+=("$name deleted, but its output is $([ -e "$output" ] && echo 'not a PDF with pages' || echo missing)")
  elif [ "$lines" != 0 ]; then
    faults+=("$name deleted and converted, yet with $lines error lines")
  elif [ -z "${kind_print[$kind]:-}" ]; then
    kind_print[$kind]=$print kind_first[$kind]=$name
    converted=$((converted + 1))
  elif [ "${kind_print[$kind]}" != "$print" ]; then
    faults+=("$name deleted; its output ($print) differs from that of ${kind_first[$kind]} (${kind_print[$kind]})")
  else
    converted=$((converted + 1))
  fi
done <"$work/sources"

# Outputs nobody asked for (doubles, renamed copies) and error lines that
# name no source.
stray_outputs=()
while IFS= read -r -d '' file; do
  [ -n "${expected_outputs[$file]:-}" ] || stray_outputs+=("${file#"$out"/}")
done < <(find "$out" -mindepth 1 -maxdepth 1 -type f -not -name '.*' -print0)
[ ${#stray_outputs[@]} -eq 0 ] || faults+=("outputs of no source: ${stray_outputs[*]:0:10}")
error_lines=$(grep -c . "$errors" || true)
[ "$error_lines" = "$kept" ] || faults+=("error.log holds $error_lines lines for $kept kept sources")
# The exit code is the number of errors.
[ "$code" = "$kept" ] || faults+=("exit code $code for $kept kept sources")

sleep 1
# A process is ours when its command line or its TMPDIR names the work folder.
left_processes=$(
  for process in /proc/[0-9]*; do
    [ "${process#/proc/}" = "$$" ] && continue
    if tr '\0' ' ' 2>/dev/null <"$process/cmdline" | grep -qF "$work" \
      || tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "TMPDIR=$work/tmp"; then
      printf '%s(%s) ' "${process#/proc/}" "$(cat "$process/comm" 2>/dev/null)"
    fi
  done
)
# Every place the program and its offices write temporary files: the
# temporary folder (ours, the offices' profiles and their TMPDIR, the
# Ghostscript runs'), hidden staging folders beside the outputs, lock files
# beside the sources, the offices' pipes, and the program folder (anything
# beyond its copy, the logs and the settings).
left_files=$(
  find "$work/tmp" -mindepth 1
  find "$out" -mindepth 1 -name '.*'
  find "$in" -mindepth 1 | while read -r file; do grep -qxF "${file#"$in"/}" "$work/sources" || echo "$file"; done
  ls -d /tmp/OSL_PIPE_"$(id -u)"_qarvo-"$pid"-* 2>/dev/null || true
  (cd "$program" && find . -type f | sort) | comm -13 <(cd "$build/bin" && find . -type f | sort) - \
    | { grep -vxE '\./(error\.log|set\.ini|[0-9]{2}\.log)' || true; } | sed "s|^\.|$program|"
)

printf 'accounting of %d sources:\n' "$total"
printf '  deleted with their own valid output:  %d\n' "$converted"
printf '  still there with one error line:      %d\n' "$kept"
printf '  kinds of output compared:             %d\n' "${#kind_print[@]}"
printf '  error lines in error.log:             %d\n' "$error_lines"
printf '  faults:                               %d\n' "${#faults[@]}"
for fault in "${faults[@]}"; do printf '    %s\n' "$fault"; done
printf '  processes left:                       %s\n' "${left_processes:-none}"
printf '  temporary files left:                 %s\n' "$(if [ -n "$left_files" ]; then echo "$left_files" | wc -l; else echo none; fi)"
[ -z "$left_files" ] || echo "$left_files" | head -20 | sed 's/^/    /'
printf 'load average at end: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
if [ ${#faults[@]} -gt 0 ] || [ -n "$left_processes" ] || [ -n "$left_files" ] \
  || [ $((converted + kept)) -ne "$total" ]; then
  echo "work folder kept for inspection: $work"
  exit 1
fi
rm -rf "$work"
