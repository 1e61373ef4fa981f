#!/usr/bin/env bash
# Plays the game: installs what is missing, builds the Release configuration
# in build/play when needed, starts a local duel-backend on loopback (unless
# one already answers there), opens the game window, and stops what it
# started when the game ends. Extra arguments go to the game (e.g. --fullscreen).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=deps.sh
source "$root/scripts/deps.sh"
duel_install_packages "${DUEL_BUILD_PACKAGES[@]}"

build="$root/build/play"
log="$build/build.log"
mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "play: first run: building the game in build/play (about 3 CPU-minutes; later runs start at once)" >&2
  if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUEL_BUILD_TESTS=OFF \
    >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
fi
targets=(duel duel-script)
known=$(cmake --build "$build" --target help 2>/dev/null || true)
if [[ "$known" == *"duel-backend"* ]]; then targets+=(duel-backend); fi
# Quiet when nothing needs building; the whole output is kept in build.log
# and shown only if the build fails.
if ! cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" 2>&1 |
  awk -v logfile="$log" 'BEGIN { printf "" > logfile }
       { print >> logfile }
       !said && /Building|Linking/ { print "play: building what changed (output in build/play/build.log)" > "/dev/stderr"; said = 1 }'
then
  tail -n 40 "$log" >&2
  echo "play: the build failed (the whole output is in $log)" >&2
  exit 1
fi
game="$build/src/client/duel"
backend_bin="$build/src/server/duel-backend"
if [ ! -x "$game" ]; then
  echo "play: the game window was not built (see $log for what is missing)" >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display to open the game window on; try the headless demo instead: $game --headless" >&2
  exit 1
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/sword-duel"
mkdir -p "$data"
host=127.0.0.1
port=8440
url="http://$host:$port"

# An HTTP GET of /healthz with bash alone: true when the backend answers 200.
backend_healthy() (
  status=""
  exec 3<>"/dev/tcp/$host/$port" || exit 1
  printf 'GET /healthz HTTP/1.0\r\nHost: %s\r\n\r\n' "$host" >&3
  IFS= read -r -t 2 status <&3 || true
  [[ "$status" == "HTTP/1."?" 200"* ]]
)
port_taken() { (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; }

started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if backend_healthy 2>/dev/null; then
  echo "play: using the duel-backend already running at $url"
elif port_taken; then
  echo "play: port $port is taken by something that is not duel-backend; leaderboards will be unavailable" >&2
elif [ -x "$backend_bin" ]; then
  "$backend_bin" --listen "$host:$port" --database "$data/backend.sqlite3" >>"$data/backend.log" 2>&1 &
  started+=("$!")
  for _ in $(seq 100); do
    if backend_healthy 2>/dev/null; then break; fi
    if ! kill -0 "${started[0]}" 2>/dev/null; then
      echo "play: duel-backend did not start (see $data/backend.log); playing without leaderboards" >&2
      break
    fi
    sleep 0.1
  done
else
  echo "play: duel-backend is not built; playing without leaderboards" >&2
fi
# The multiplayer relay is not part of the game yet: nothing to start for it.

"$game" --backend "$url" "$@"
