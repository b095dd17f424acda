#!/usr/bin/env bash
# Installs what is needed, checks the layers' includes, builds with warnings as errors, and runs
# every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
python3 "$root/scripts/check-layers.py" "$root"
BUILD_DIR="$build" "$root/scripts/build.sh" -DDEVIZE_WERROR=ON
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
