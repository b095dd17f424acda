#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and runs each
# for a bounded time, starting from its seed corpus in fuzz/corpus/NAME. A finding stops the run
# with the fuzzer's report and the input that caused it (in the fuzz build folder).
#   scripts/fuzz.sh            # each fuzzer for 30 s
#   scripts/fuzz.sh 3600       # each for an hour
#   scripts/fuzz.sh 600 frame_reader_fuzz
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ BUILD_DIR="$build" "$root/scripts/build.sh" -DDEVIZE_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*_fuzz.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
for name in "${names[@]}"; do
  seeds="$root/fuzz/corpus/${name%_fuzz}"
  work="$build/corpus/$name"
  mkdir -p "$work" "$build/findings"
  echo "fuzzing $name for $seconds s"
  (cd "$build/findings" && "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work" "$seeds" 2>&1 | tail -n 12)
done
