#!/usr/bin/env bash
# Builds the sanitizer configuration (clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, preset "sanitize") into build-sanitize, runs the
# unit tests there, then gives each fuzz target FUZZ_SECONDS (default 30) two
# at a time. A fuzz target that breaks its property or trips a sanitizer fails
# the script and leaves its input in build-sanitize/fuzz/crashes/.
# The fuzzers start from FUZZ_SEED (default 1) so that a failing run can be
# repeated; FUZZ_SEED=0 draws a new seed each time for longer exploration.
set -euo pipefail
cd "$(dirname "$0")/.."
export FUZZ_SECONDS=${FUZZ_SECONDS:-30} FUZZ_SEED=${FUZZ_SEED:-1}

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$(nproc)"
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --preset sanitize-unit

fuzz_dir=build-sanitize/fuzz
mkdir -p "$fuzz_dir/crashes" "$fuzz_dir/logs"
run_fuzzer() {
  local name=$1 dir=build-sanitize/fuzz
  # New inputs go to a corpus of the build; the checked-in seeds stay as they are.
  mkdir -p "$dir/corpus/$name"
  if "$dir/$name" -seed="$FUZZ_SEED" -max_total_time="$FUZZ_SECONDS" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$name-" "$dir/corpus/$name" "tests/fuzz/corpus/$name" \
      >"$dir/logs/$name.log" 2>&1; then
    echo "$name: $(grep -m1 '^stat::number_of_executed_units' "$dir/logs/$name.log" | awk '{print $2}') runs, clean"
  else
    echo "$name: FAILED, input kept in $dir/crashes/"
    tail -n 40 "$dir/logs/$name.log"
    return 1
  fi
}
export -f run_fuzzer
find "$fuzz_dir" -maxdepth 1 -type f -name '*_fuzzer' -printf '%f\n' | sort | xargs -P 2 -n 1 bash -c 'run_fuzzer "$0"'
