#!/usr/bin/env bash
# Installs what is needed, checks the layers' includes, builds with warnings as errors, and runs
# every test; then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# each fuzzer for a bounded time (FUZZ_SECONDS, 30 by default). DEVIZE_QUICK=1 stops after the
# plain suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
python3 "$root/scripts/check-layers.py" "$root"
BUILD_DIR="$build" "$root/scripts/build.sh" -DDEVIZE_WERROR=ON
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
if [ "${DEVIZE_QUICK:-0}" = 1 ]; then exit 0; fi
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
