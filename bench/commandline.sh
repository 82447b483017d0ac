#!/usr/bin/env bash
# Converts the same 40 documents with the command line (to PDF and to DOC) and
# with `soffice --headless --convert-to` in one invocation, in the same run,
# and prints files per second for each and the ratios.
# Usage: bench/commandline.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
program=$build/bin/qarvo-converter
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=40
bash "$root/bench/make-documents.sh" "$work/in" "$count" >/dev/null

seconds() { local start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }
rate() { awk -v n="$count" -v t="$1" 'BEGIN { printf "%.2f", n / t }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

t_pdf=$(seconds "$program" /f:-1 "/d:$work/pdf" "$work/in/*.docx")
t_doc=$(seconds "$program" /f:0 "/d:$work/doc" "$work/in/*.docx")
t_so_pdf=$(seconds soffice -env:UserInstallation="file://$work/so-profile" --headless --convert-to pdf --outdir "$work/so-pdf" "$work"/in/*.docx)
t_so_doc=$(seconds soffice -env:UserInstallation="file://$work/so-profile" --headless --convert-to doc --outdir "$work/so-doc" "$work"/in/*.docx)

printf 'files: %d (pdf made: %d, doc made: %d)\n' "$count" "$(ls "$work"/pdf/*.pdf 2>/dev/null | wc -l)" "$(ls "$work"/doc/*.doc 2>/dev/null | wc -l)"
printf '%-34s %8s s %8s files/s\n' "qarvo-converter /f:-1 (PDF)" "$t_pdf" "$(rate "$t_pdf")"
printf '%-34s %8s s %8s files/s\n' "soffice --convert-to pdf" "$t_so_pdf" "$(rate "$t_so_pdf")"
printf '%-34s %8s s %8s files/s\n' "qarvo-converter /f:0 (DOC)" "$t_doc" "$(rate "$t_doc")"
printf '%-34s %8s s %8s files/s\n' "soffice --convert-to doc" "$t_so_doc" "$(rate "$t_so_doc")"
printf 'ratio PDF (qarvo time / soffice time): %s\n' "$(ratio "$t_pdf" "$t_so_pdf")"
printf 'ratio DOC (qarvo time / soffice time): %s\n' "$(ratio "$t_doc" "$t_so_doc")"
