#!/usr/bin/env bash
# Installs what is needed, checks the layers' includes, builds with warnings as errors, and runs
# every test. With DEVIZE_FULL=1 (as CI runs it) it then runs the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, again built with ThreadSanitizer, and each
# fuzzer for a bounded time (FUZZ_SECONDS, 30 by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
python3 "$root/scripts/check-layers.py" "$root"
BUILD_DIR="$build" "$root/scripts/build.sh" -DDEVIZE_WERROR=ON
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
if [ "${DEVIZE_FULL:-0}" != 1 ]; then exit 0; fi
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
