#!/usr/bin/env bash
# Installs what is needed, builds, and runs the application on its built-in defaults.
# Arguments are passed to the application (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/devizevivod" "$@"
