#!/usr/bin/env bash
# Builds the whole test suite with sanitizers and runs it: first with AddressSanitizer and
# UndefinedBehaviorSanitizer, then with ThreadSanitizer (for the work that runs beside the main
# queue, such as the battery drain's load).
#   scripts/sanitize.sh                   # both builds
#   scripts/sanitize.sh address,undefined # one of them
#   scripts/sanitize.sh thread
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
kinds=("$@")
if [ ${#kinds[@]} -eq 0 ]; then kinds=(address,undefined thread); fi
for kind in "${kinds[@]}"; do
  case "$kind" in
    thread) build="${TSAN_BUILD_DIR:-$root/build-tsan}" ;;
    *) build="${SANITIZE_BUILD_DIR:-$root/build-asan}" ;;
  esac
  echo "building the suite with -fsanitize=$kind in $build"
  BUILD_DIR="$build" "$root/scripts/build.sh" -DDEVIZE_WERROR=OFF -DDEVIZE_BENCH=OFF \
    -DDEVIZE_SANITIZE="$kind" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  (
    cd "$build"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    ctest --output-on-failure -j"$(nproc)" --timeout 600
  )
done
