#!/usr/bin/env bash
# State requests on one TCP connection: the real mirrun (on pseudo-terminals with the simulated DSP) beside
# MPD from Debian's package with its null output, the same client alternating rounds between them.
# Prints both rates and their ratio, and each server's CPU time per request (its main thread's run time,
# which a loaded machine disturbs less than the rates; pinning, e.g. `taskset -c 2,3`, steadies both).
# Run from a release build with the tests enabled:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel
#   bench/player_remote/remote_vs_mpd.sh [build-rel] [rounds] [requests per round]
# Without mpd installed (apt-get install mpd) it says so and measures mirrun alone.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

build=${1:-build-rel}
rounds=${2:-10}
requests=${3:-20000}
rig="$build/bench/player_remote/player_remote_rig"
mirrun="$build/player/app/mirrun"
for program in "$rig" "$mirrun"; do
  if [ ! -x "$program" ]; then
    echo "remote_vs_mpd.sh: $program is not built" >&2
    exit 1
  fi
done

mpd_program=$(command -v mpd || true)
if [ -z "$mpd_program" ] && [ -x /usr/bin/mpd ]; then
  mpd_program=/usr/bin/mpd
fi
if [ -z "$mpd_program" ]; then
  echo "MPD is not installed (apt-get install mpd): measuring mirrun alone."
  exec "$rig" "$mirrun" --rounds "$rounds" --requests "$requests"
fi

work=$(mktemp -d)
mpd_pid=
finish() {
  if [ -n "$mpd_pid" ]; then
    kill "$mpd_pid" 2>/dev/null || true
    wait "$mpd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/music" "$work/playlists"
cat > "$work/mpd.conf" <<CONF
music_directory    "$work/music"
playlist_directory "$work/playlists"
db_file            "$work/database"
state_file         "$work/state"
log_file           "$work/log"
bind_to_address    "127.0.0.1"
port               "$port"
audio_output {
  type "null"
  name "null"
}
CONF
"$mpd_program" --no-daemon "$work/mpd.conf" >/dev/null 2>&1 &
mpd_pid=$!
for _ in $(seq 1 600); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    break
  fi
  sleep 0.1
done
echo "MPD: $("$mpd_program" --version | head -n 1), port $port"
"$rig" "$mirrun" --mpd-port "$port" --mpd-pid "$mpd_pid" --rounds "$rounds" --requests "$requests"
