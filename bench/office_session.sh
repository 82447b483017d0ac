#!/usr/bin/env bash
# Office session benchmark: start-to-ready time of the session (best of 3
# cold starts), then 40 small docx saved as ODT and printed to PDF through the
# warm session, beside `soffice --headless --convert-to odt` and `pdf` of the
# same files in one invocation each, in the same run.
# Usage: bench/office_session.sh [BUILD_DIR] [COUNT]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$source_dir/build}"
count="${2:-40}"

cmake -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target qarvo_office_session_bench -j2 >/dev/null
bench="$build_dir/bench/qarvo_office_session_bench"

work="$(mktemp -d /tmp/qarvo-office-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

results=$("$bench" "$work" "$count")
start=$(awk '/^start_to_ready_seconds/ { print $2 }' <<<"$results")
warm=$(awk '/^warm_seconds/ { print $2 }' <<<"$results")
phases=$(awk '/^(open|save|print)_seconds/ { sub("_seconds", ""); printf "%s %s s  ", $1, $2 }' <<<"$results")

seconds() {
  local begin=$(date +%s%N)
  "$@" >/dev/null 2>&1
  awk -v a="$begin" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}
# A profile used once before, so that neither side pays the first-start work.
profile="$work/soffice-profile"
soffice -env:UserInstallation="file://$profile" --headless --convert-to odt --outdir "$work/warm-up" \
  "$(ls "$work"/in/*.docx | head -1)" >/dev/null 2>&1 || true
odt=$(seconds soffice -env:UserInstallation="file://$profile" --headless --convert-to odt --outdir "$work/so-odt" "$work"/in/*.docx)
pdf=$(seconds soffice -env:UserInstallation="file://$profile" --headless --convert-to pdf --outdir "$work/so-pdf" "$work"/in/*.docx)

made() { ls "$1" 2>/dev/null | wc -l; }
awk -v n="$count" -v start="$start" -v warm="$warm" -v odt="$odt" -v pdf="$pdf" \
    -v phases="$phases" -v qo="$(made "$work/odt")" -v qp="$(made "$work/pdf")" -v so="$(made "$work/so-odt")" -v sp="$(made "$work/so-pdf")" 'BEGIN {
  printf "session start to ready (best of 3):   %8.3f s\n", start
  printf "warm session, ODT + PDF per file:     %8.3f s  %6.2f files/s  (%d odt, %d pdf)\n", warm, n / warm, qo, qp
  printf "  of which: %s\n", phases
  printf "soffice --convert-to odt:             %8.3f s  %6.2f files/s  (%d odt)\n", odt, n / odt, so
  printf "soffice --convert-to pdf:             %8.3f s  %6.2f files/s  (%d pdf)\n", pdf, n / pdf, sp
  printf "ratio session / (soffice odt + pdf):  %8.2f\n", warm / (odt + pdf)
}'
