#!/usr/bin/env bash
# Online duels between two headless drivers through a local duel-relay and
# duel-backend, with the bots playing both sides. First, on plain loopback,
# one match for the figures: the time from pressing quick match on both
# devices to the first countdown, and the bytes each device sends and
# receives per second during the match (the relay's byte counters over the
# match, halved). Then MATCHES matches (default 20) under NETSIM (default 25 %
# loss, 250 ms latency, 50 ms jitter): every match must end and the two
# devices must agree on every outcome (one win, one loss).
#   usage: scripts/online_soak.sh [MATCHES] [NETSIM] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
matches=${1:-20}
netsim=${2:-latency=250,jitter=50,loss=0.25}
build=${3:-$root/build/dev}
script_bin="$build/src/driver/duel-script"
relay_bin="$build/src/relay/duel-relay"
backend_bin="$build/src/server/duel-backend"
for b in "$script_bin" "$relay_bin" "$backend_bin"; do
  [ -x "$b" ] || { echo "online_soak: $b is not built" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Loopback ports nothing uses: the kernel's pick for a moment.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
metrics_port=$(free_port)
backend_port=$(free_port)

"$backend_bin" --listen "127.0.0.1:$backend_port" --database "$work/db.sqlite3" >"$work/backend.log" 2>&1 &
pids+=("$!")
# The relay as it ships: its defaults are the ones that must hold on this
# network; it lets in only players the backend signed in. Its hosts take
# several ports: the system picks them, and the ready line names the first.
"$relay_bin" --listen "127.0.0.1:0" --metrics-listen "127.0.0.1:$metrics_port" \
  --backend "http://127.0.0.1:$backend_port" >"$work/relay.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
  grep -q "ready" "$work/relay.log" 2>/dev/null && grep -q "ready" "$work/backend.log" 2>/dev/null && break
  sleep 0.1
done
relay_port=$(sed -n 's|^duel-relay ready on udp://[^ ]*:\([0-9]*\) .*|\1|p' "$work/relay.log")
if [ -z "$relay_port" ]; then
  echo "online_soak: duel-relay did not start:" >&2
  cat "$work/relay.log" >&2
  exit 1
fi

bytes() {  # the relay's byte counter for one direction
  curl -s "http://127.0.0.1:$metrics_port/metrics" | awk -v d="$1" '$1 == "duel_relay_bytes_total{direction=\""d"\"}" {print $2}'
}

lobby() {  # $1: the name typed in the name window; $2: the pace
  printf 'realtime on %s\nscene OnlinePlayerSelect\nframes 2\ntap hitoriButton\nuntil scene ConnectMenu 5\n' "$2"
  printf 'until active quickMatchButton 60\nuntil active nameWindow 60\ninput nameInput %s\ntap submitButton\n' "$1"
  printf 'until field Online_Launcher loginSuccess true 60\n'
}

run() {  # $1 device, $2 script file, extra driver arguments after
  local device=$1 script=$2
  shift 2
  "$script_bin" --data "$work/$device" --seed "$RANDOM" --backend "http://127.0.0.1:$backend_port" \
    --relay "127.0.0.1:$relay_port" "$@" <"$script" >"$work/$device.out" 2>&1
}

# ---- the figures, on loopback ----
for d in a b; do
  {
    lobby "fig$d" 1
    [ "$d" = b ] && printf 'wait 0.5\n'
    printf 'realtime now\ntap quickMatchButton\nuntil field Online_Timer timer05 true 120\nrealtime now\n'
    printf 'print text playerOneText\nbot on\nuntil scene OnlineMatchResults 600\nprint field GameManager win\nwait 3\nquit\n'
  } >"$work/fig_$d.txt"
done
run fa "$work/fig_a.txt" &
fa=$!
run fb "$work/fig_b.txt" &
fb=$!
# The match runs from the first countdown on one device to the first results screen.
in0="" out0="" t0="" in1="" out1="" t1=""
while kill -0 "$fa" 2>/dev/null || kill -0 "$fb" 2>/dev/null; do
  if [ -z "$t0" ] && grep -q "^fig" "$work/fa.out" 2>/dev/null; then
    in0=$(bytes in) out0=$(bytes out) t0=$(date +%s.%N)
  fi
  if [ -n "$t0" ] && [ -z "$t1" ] && grep -qE "^(true|false)$" "$work/fa.out" 2>/dev/null; then
    in1=$(bytes in) out1=$(bytes out) t1=$(date +%s.%N)
  fi
  sleep 0.1
done
wait "$fa" "$fb" || true
for d in a b; do
  awk -v d="$d" 'NR == 1 {start = $1} NR == 2 {printf "device %s: quick match to first countdown %.2f s\n", d, $1 - start}' \
    <(grep -E '^[0-9]+\.[0-9]+$' "$work/f$d.out")
done
if [ -n "$t1" ]; then
  awk -v i0="$in0" -v i1="$in1" -v o0="$out0" -v o1="$out1" -v t0="$t0" -v t1="$t1" 'BEGIN {
    s = t1 - t0
    printf "match of %.1f s: each device sends %.0f B/s and receives %.0f B/s (relay message bytes, halved)\n",
      s, (i1 - i0) / 2 / s, (o1 - o0) / 2 / s }'
else
  echo "figures: the match did not end" >&2
fi

# ---- the soak, under the simulated network ----
# The figures' room outlives its players by the player time-to-live, closed
# and hidden since its match started: the soak's quick matches never land in it.
for d in a b; do
  {
    lobby "soak$d" 2
    printf 'bot on\n'
    for i in $(seq "$matches"); do
      printf 'until scene OnlineMatchResults 1500\nprint field GameManager win\nprint log\nuntil scene ConnectMenu 300\n'
    done
    printf 'print log\nquit\n'
  } >"$work/soak_$d.txt"
done
start=$(date +%s)
run sa "$work/soak_a.txt" --netsim "$netsim" &
sa=$!
run sb "$work/soak_b.txt" --netsim "$netsim" &
sb=$!
wait "$sa" || true
wait "$sb" || true
mapfile -t wa < <(grep -E '^(true|false)$' "$work/sa.out")
mapfile -t wb < <(grep -E '^(true|false)$' "$work/sb.out")
ended=$((${#wa[@]} < ${#wb[@]} ? ${#wa[@]} : ${#wb[@]}))
agree=0
for ((i = 0; i < ended; i++)); do [ "${wa[$i]}" != "${wb[$i]}" ] && agree=$((agree + 1)); done
echo "soak under $netsim: $ended of $matches matches ended on both devices, $agree with one win and one loss," \
  "$(($(date +%s) - start)) s"
# A wait that timed out still prints the stale outcome after it.
errors=$(cat "$work/sa.out" "$work/sb.out" | grep -c '^error:' || true)
[ "$errors" -gt 0 ] && echo "soak: the devices printed $errors errors" >&2
if [ "$ended" -ne "$matches" ] || [ "$agree" -ne "$matches" ] || [ "$errors" -gt 0 ]; then
  grep -h '^error:' "$work/sa.out" "$work/sb.out" | sort | uniq -c >&2 || true
  # Each device's whole output, its log lines included, outlives the run.
  keep=$(mktemp -d "${TMPDIR:-/tmp}/online_soak.XXXXXX")
  cp "$work/sa.out" "$work/sb.out" "$work/relay.log" "$work/backend.log" "$keep/"
  echo "--- device a" >&2; tail -20 "$work/sa.out" >&2
  echo "--- device b" >&2; tail -20 "$work/sb.out" >&2
  echo "soak: both devices' output and the services' logs kept in $keep" >&2
  exit 1
fi
