#!/usr/bin/env bash
# Plays the game: installs what is missing, builds the Release configuration
# in build/play when needed, starts a local duel-backend (unless one already
# answers there) and a local duel-relay on loopback, opens the game window,
# and stops what it started when the game ends. Extra arguments go to the game (e.g. --fullscreen).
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
if [[ "$known" == *"duel-relay"* ]]; then targets+=(duel-relay); fi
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
relay_bin="$build/src/relay/duel-relay"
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

# Waits up to 10 s for the command after `pid` to succeed; false when the process ended first.
await_start() {
  local pid=$1
  shift
  for _ in $(seq 100); do
    if "$@" 2>/dev/null; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    sleep 0.1
  done
}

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

# The relay lets in only players this backend signed in, when there is one.
relay_checks=()
if backend_healthy 2>/dev/null; then
  echo "play: using the duel-backend already running at $url"
  relay_checks=(--backend "$url")
elif port_taken; then
  echo "play: port $port is taken by something that is not duel-backend; leaderboards will be unavailable" >&2
elif [ -x "$backend_bin" ]; then
  "$backend_bin" --listen "$host:$port" --database "$data/backend.sqlite3" >>"$data/backend.log" 2>&1 &
  started+=("$!")
  if await_start "$!" backend_healthy; then
    relay_checks=(--backend "$url")
  else
    echo "play: duel-backend did not start (see $data/backend.log); playing without leaderboards" >&2
  fi
else
  echo "play: duel-backend is not built; playing without leaderboards" >&2
fi

# The multiplayer relay: UDP, so nothing to ask whether one already runs; a
# second one cannot take the port and says so in its log.
relay_port=8450
if [ -x "$relay_bin" ]; then
  relay_log="$data/relay.log"
  log_start=$(($(stat -c %s "$relay_log" 2>/dev/null || echo 0) + 1))
  "$relay_bin" --listen "$host:$relay_port" "${relay_checks[@]}" >>"$relay_log" 2>&1 &
  started+=("$!")
  relay_ready() { tail -c +"$log_start" "$relay_log" | grep -q "duel-relay ready"; }
  if ! await_start "$!" relay_ready; then
    echo "play: duel-relay did not start (see $relay_log); online play uses whatever serves udp://$host:$relay_port" >&2
  elif [ ${#relay_checks[@]} -eq 0 ]; then
    echo "play: no duel-backend, so the local relay lets in anyone on this machine" >&2
  fi
else
  echo "play: duel-relay is not built; playing without online duels" >&2
fi

"$game" --backend "$url" "$@"
