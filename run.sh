#!/usr/bin/env bash
# Builds the project (release, default compiler) and starts the tuning application.
# "./run.sh mirrun [options]" starts the player daemon instead.
#   TESSARO_BUILD_DIR  the build folder (default build/; a relative path is taken from this folder)
#   TESSARO_NO_BUILD=1 starts what that folder holds, without installing packages or building
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build=${TESSARO_BUILD_DIR:-build}
if [ "${TESSARO_NO_BUILD:-0}" != 1 ]; then
  ./scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF -DTESSARO_FUZZ=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi

if [ "${1:-}" = mirrun ]; then
  shift
  daemon="$build/player/app/mirrun"
  if [ ! -x "$daemon" ]; then
    echo "run.sh: $daemon is not built" >&2
    exit 1
  fi
  exec "$daemon" "$@"
fi
app="$build/pc/app/tessaro"
if [ ! -x "$app" ]; then
  echo "run.sh: $app is not built" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # The search for a free server number starts at a number of this run's own, so two runs started at
  # once (two test suites on one machine) do not both reach for :99.
  exec xvfb-run -n $((100 + $$ % 900)) -a "$app" "$@"
fi
exec "$app" "$@"
