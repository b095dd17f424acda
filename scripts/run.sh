#!/usr/bin/env bash
# Installs what is needed, builds the application alone, and runs it on its built-in defaults.
# Arguments are passed to the application (try --help). Only the application writes to stdout:
# installing and building report on stderr, and the build's own lines go to build/run-build.log.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" >&2
mkdir -p "$build"
log="$build/run-build.log"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
if [ ! -x "$build/devizevivod" ]; then
  echo "run.sh: building devizevivod for the first time (a few minutes); its output goes to $log" >&2
fi
if ! { cmake -S "$root" -B "$build" && cmake --build "$build" --target devizevivod -j"$(nproc)"; } \
    >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "run.sh: building devizevivod failed; the whole output is in $log" >&2
  exit 1
fi
exec "$build/devizevivod" "$@"
