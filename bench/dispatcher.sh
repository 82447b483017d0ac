#!/usr/bin/env bash
# Dispatcher benchmark: ConvertDocument per file for 40 small docx documents
# into PDF through Ghostscript (-1), PNG pages (-6) and docx (12), split into
# office time, Ghostscript time and the dispatcher's own time.
# Usage: bench/dispatcher.sh [BUILD_DIR] [COUNT]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$source_dir/build}"
count="${2:-40}"

cmake -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target qarvo_dispatcher_bench -j2 >/dev/null
bench="$build_dir/bench/qarvo_dispatcher_bench"

work="$(mktemp -d /tmp/qarvo-dispatcher-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
bash "$source_dir/bench/make-documents.sh" "$work/in" "$count" >/dev/null
"$bench" "$work"
