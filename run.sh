#!/usr/bin/env bash
# Builds the project (release, default compiler) and starts the tuning application.
# "./run.sh mirrun [options]" starts the player daemon instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF -DTESSARO_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ "${1:-}" = mirrun ]; then
  shift
  exec "$build/player/mirrun" "$@"
fi
app="$build/pc/app/tessaro"
if [ ! -x "$app" ]; then
  echo "Built everything; the tuning application is not part of this build yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$app" "$@"
fi
exec "$app" "$@"
