#!/usr/bin/env bash
# The size of the PDF made through Ghostscript (-1) against the office's own
# PDF export (103) for the 40 real-world documents of bench/realworld/: one
# command-line run per format over the set, then per document both sizes,
# their ratio and the font objects of each file, and the totals. The target
# is -1 within 1.3 times 103's size. Not a test: tests/app/realworldpdf_test.cpp
# checks what the two hold.
#
# Usage: bench/pdf_size.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d /tmp/qarvo-pdf-size-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A private copy of the program folder with its own settings and run lock.
cp -r "$build/bin" "$work/program"
printf '[Tarnwick\\Qarvo Document Converter COM]\r\nCreate Log File=0\r\n' >"$work/program/set.ini"
mkdir -p "$work/in" "$work/runtime"
cp "$root"/bench/realworld/*.{doc,docx,rtf,odt} "$work/in/"
for format in 103 -1; do
  XDG_RUNTIME_DIR=$work/runtime "$work/program/qarvo-converter" "/f:$format" "/d:$work/$format" "$work/in/*.*" >/dev/null
done

# Font dictionaries of a PDF, as pdffonts lists them.
fonts() { pdffonts "$1" | tail -n +3 | wc -l; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }

printf '%-18s %10s %10s %6s %9s\n' document 103-bytes -1-bytes ratio fonts
total103=0 total1=0
for direct in "$work"/103/*.pdf; do
  name=$(basename "$direct")
  printed=$work/-1/$name
  a=$(stat -c %s "$direct") b=$(stat -c %s "$printed")
  total103=$((total103 + a)) total1=$((total1 + b))
  printf '%-18s %10d %10d %6s %4d/%-4d\n' "${name%.pdf}" "$a" "$b" "$(ratio "$a" "$b")" \
    "$(fonts "$direct")" "$(fonts "$printed")"
done
printf '%-18s %10d %10d %6s\n' total "$total103" "$total1" "$(ratio "$total103" "$total1")"
