#!/usr/bin/env bash
# The stack of scripts/serve.sh under the faults a studio meets, with two
# headless drivers as two players. Each device starts pointed at a different
# relay node and logs in through the load balancer (HTTPS, the stack's own
# certificate):
#   1. device b quick-matches into a room on node 2; device a, on node 1, is
#      redirected into it; the bots play and both devices record the match.
#   2. a backend copy is killed; the next match records all the same.
#   3. relay node 2 is killed in a match: both devices leave the arena in
#      bounded time; a's next quick match makes a room on node 1, and b, its
#      node gone, comes back through node 1 into that room.
#   4. Redis is stopped (SIGSTOP) for a few seconds in that match, which goes on
#      and records.
# The stack is ranked: the online statistics come from the relays' reports of
# the matches they witness, never from a device. After each match both players'
# wins, losses, streaks, ratings and the boards, read through the load balancer, show it
# once; at the end a player's own post of a win is refused. Every wait is bounded.
#   usage: serve_topology.sh BUILD_DIR [serve.sh options...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=${1:?usage: serve_topology.sh BUILD_DIR [serve options]}
shift
serve_options=("$@")
script_bin="$build/src/driver/duel-script"
for tool in haproxy redis-server openssl curl python3; do
  command -v "$tool" >/dev/null || { echo "serve_topology: $tool is not installed; skipped"; exit 77; }
done
ls /usr/lib/postgresql/*/bin/pg_ctl >/dev/null 2>&1 || { echo "serve_topology: no PostgreSQL; skipped"; exit 77; }

work=$(mktemp -d)
chmod 755 "$work"  # PostgreSQL runs as its own user when this runs as root
serve_pid=""
declare -A driver_pid=()
finish() {
  local status=$?
  for d in "${!driver_pid[@]}"; do kill "${driver_pid[$d]}" 2>/dev/null || true; done
  if [ -n "$serve_pid" ]; then
    kill -TERM "$serve_pid" 2>/dev/null || true
    wait "$serve_pid" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ]; then
    for f in "$work"/*.out "$work"/serve.txt; do
      [ -f "$f" ] && { echo "--- $(basename "$f")"; tail -n 40 "$f"; }
    done
    for f in "$work"/state/logs/*.log; do
      [ -f "$f" ] && { echo "--- $(basename "$f")"; tail -n 15 "$f"; }
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
fail() {
  echo "serve_topology: $*" >&2
  if grep -qs "session token refused" "$work"/state/logs/relay*.log; then
    echo "serve_topology: the relays refused the devices' session tokens (their logins are checked)" >&2
  fi
  exit 1
}

# A port base whose ports nothing holds now (TCP and UDP).
base=$(python3 - <<'EOF'
import random, socket
for _ in range(200):
    base = random.randrange(20000, 60000, 100)
    try:
        for off in (0, 1, 2, 3, 4, 10, 11, 20, 21):
            for kind in (socket.SOCK_STREAM, socket.SOCK_DGRAM):
                s = socket.socket(socket.AF_INET, kind)
                s.bind(("127.0.0.1", base + off))
                s.close()
    except OSError:
        continue
    print(base)
    break
EOF
)

bash "$root/scripts/serve.sh" --dir "$work/state" --build "$build" --port-base "$base" "${serve_options[@]}" \
  >"$work/serve.txt" 2>&1 &
serve_pid=$!
for _ in $(seq 900); do
  grep -q "^serve: ready" "$work/serve.txt" && break
  kill -0 "$serve_pid" 2>/dev/null || fail "serve.sh stopped before it was ready"
  sleep 0.1
done
grep -q "^serve: ready" "$work/serve.txt" || fail "serve.sh was not ready within 90 s"
state() { sed -n "s/^$1=//p" "$work/state/serve.state"; }
backend_url=$(state backend_url)
backend_ca=$(state backend_ca)
metric() {  # metric NODE SERIES: a relay node's value of a series
  curl -s --max-time 5 "$(state "relay$1_metrics")" | awk -v s="$2" '$1 == s {print $2}'
}

# ---- the drivers: commands through a pipe, each answer awaited ----
start_driver() {  # NAME RELAY_ADDRESS
  local name=$1 relay=$2
  rm -f "$work/$name.in"
  mkfifo "$work/$name.in"
  "$script_bin" --data "$work/device-$name" --seed "$RANDOM" --backend "$backend_url" --backend-ca "$backend_ca" \
    --relay "$relay" <"$work/$name.in" >>"$work/$name.out" 2>&1 &
  driver_pid[$name]=$!
  case "$name" in a) exec 7>"$work/$name.in" ;; b) exec 8>"$work/$name.in" ;; esac
  send "$name" "realtime on 3"
}
stop_driver() {
  send "$1" quit
  case "$1" in a) exec 7>&- ;; b) exec 8>&- ;; esac
  wait "${driver_pid[$1]}" || fail "device $1's driver printed errors"
  unset "driver_pid[$1]"
}
send() {  # NAME COMMAND...
  local name=$1
  shift
  case "$name" in a) printf '%s\n' "$@" >&7 ;; b) printf '%s\n' "$@" >&8 ;; esac
}
ended() {
  local status=0
  wait "${driver_pid[$1]}" || status=$?
  unset "driver_pid[$1]"
  fail "device $1's driver ended with status $status"
}
marks=0
# Waits until device NAME has run every command sent so far (the driver's
# own waits are bounded, so this is too); its output since the last call
# lands in $answer. A timeout or error printed on the way fails the test.
answer=""
declare -A seen=([a]=0 [b]=0)  # lines of each device's output already read
settle() {  # NAME SECONDS
  local name=$1 limit=$2 mark at
  marks=$((marks + 1))
  mark="mark-$marks"
  send "$name" "echo $mark"
  for _ in $(seq $((limit * 10))); do
    grep -qx "$mark" "$work/$name.out" && break
    kill -0 "${driver_pid[$name]}" 2>/dev/null || ended "$name"
    sleep 0.1
  done
  grep -qx "$mark" "$work/$name.out" || fail "device $name did not get through its commands in $limit s"
  at=$(grep -nx "$mark" "$work/$name.out" | cut -d: -f1)
  answer=$(sed -n "$((seen[$name] + 1)),$((at - 1))p" "$work/$name.out")
  seen[$name]=$at
  if grep -q '^error:' <<<"$answer"; then fail "device $name: $(grep '^error:' <<<"$answer" | head -n 1)"; fi
}
room=""
room_of() { send "$1" room; settle "$1" 10; room=$(grep '^room ' <<<"$answer" | tail -n 1 || true); }
name_of_room() { cut -d' ' -f2 <<<"$1"; }

# The lobby gives up connecting after 20 s of game time, under 7 s of the wall
# clock at the pace the drivers keep: it is given the wall-clock 20 s a player's has.
lobby_wait="set Online_Launcher connectWaitSeconds 60"
to_lobby() {  # NAME [DISPLAY_NAME for a new account]
  send "$1" "scene OnlinePlayerSelect" "frames 2" "tap hitoriButton" "until scene ConnectMenu 10" "$lobby_wait" \
    "until active quickMatchButton 60"
  if [ -n "${2:-}" ]; then
    send "$1" "until active nameWindow 60" "input nameInput $2" "tap submitButton"
  fi
  send "$1" "until field Online_Launcher loginSuccess true 60"
}
# Waits until device NAME prints TEXT (a line of its own) after what settle
# read, without reading it.
await_line() {  # NAME TEXT SECONDS
  for _ in $(seq $(($3 * 10))); do
    tail -n +"$((seen[$1] + 1))" "$work/$1.out" | grep -qx "$2" && return 0
    kill -0 "${driver_pid[$1]}" 2>/dev/null || ended "$1"
    sleep 0.1
  done
  fail "device $1 did not print '$2' in $3 s"
}

# A driver runs frames only while a command runs, and a device that runs none
# for the relay's peer time-out is gone: whichever device waits is given a
# bounded command to wait in. Game time runs three times the wall clock.

# b quick-matches first into a room of its own; a's quick match, two
# seconds later on the other node, goes to it.
meet() {
  local room_b
  send b "tap quickMatchButton" "wait 6" "room" "until scene OnlineArena 90"
  send a "wait 9" "tap quickMatchButton" "until scene OnlineArena 90"
  settle b 60
  room_b=$(grep '^room ' <<<"$answer" | tail -n 1 || true)
  [[ "$room_b" == *" 1/2 master "* ]] || fail "device b made no room of its own: $room_b"
  settle a 60
  room_of a
  [ "$(name_of_room "$room")" = "$(name_of_room "$room_b")" ] ||
    fail "the devices are in different rooms: '$room' and '$room_b'"
}
# Both bots play to the results; the relay witnesses the match and the
# backend counts it once for both players. Sets $win_a and $win_b.
play_and_record() {
  play
  recorded
}
play() {
  for d in a b; do
    send "$d" "bot on" "until scene OnlineMatchResults 900" "bot off" "print field GameManager win" "wait 9" \
      "print log"
  done
}
recorded() {
  settle a 400
  local out_a=$answer
  settle b 60
  local out_b=$answer
  win_a=$(grep -xE 'true|false' <<<"$out_a" | tail -n 1 || true)
  win_b=$(grep -xE 'true|false' <<<"$out_b" | tail -n 1 || true)
  if [ -z "$win_a" ] || [ -z "$win_b" ] || [ "$win_a" = "$win_b" ]; then
    fail "the devices disagree on the outcome: a '$win_a', b '$win_b'"
  fi
  wins=$((wins + 1))
  local winner=$aki loser=$ben
  [ "$win_a" = true ] || { winner=$ben; loser=$aki; }
  wins_of[$winner]=$((${wins_of[$winner]} + 1))
  losses_of[$loser]=$((${losses_of[$loser]} + 1))
  # The relay's report reaches the backend within moments; the devices' own
  # posts of the same statistics are refused.
  local got=""
  for _ in $(seq 100); do
    got="$(stat_of "$aki" Online_Lifetime_Wins) $(stat_of "$aki" Online_Lifetime_Losses) $(stat_of "$ben" Online_Lifetime_Wins) $(stat_of "$ben" Online_Lifetime_Losses)"
    [ "$got" = "${wins_of[$aki]} ${losses_of[$aki]} ${wins_of[$ben]} ${losses_of[$ben]}" ] && break
    sleep 0.1
  done
  [ "$got" = "${wins_of[$aki]} ${losses_of[$aki]} ${wins_of[$ben]} ${losses_of[$ben]}" ] ||
    fail "after match $wins the boards say wins/losses '$got' for Aki and Ben, not '${wins_of[$aki]} ${losses_of[$aki]} ${wins_of[$ben]} ${losses_of[$ben]}'"
  [ "$(stat_of "$winner" Online_Highest_Win_Streak)" -ge 1 ] || fail "the winner of match $wins has no streak"
  # Ratings: what one gains the other loses, from 1500 each.
  local rw rl
  rw=$(stat_of "$winner" Online_Rating)
  rl=$(stat_of "$loser" Online_Rating)
  [ $((rw + rl)) = 3000 ] && [ "$rw" -gt 0 ] && [ "$rl" -gt 0 ] ||
    fail "after match $wins the ratings are $rw (winner) and $rl (loser)"
  for d in a b; do
    local out
    if [ "$d" = a ]; then out=$out_a; else out=$out_b; fi
    grep -q 'WitnessedStatistic\|recorded from the matches the relay witnesses' <<<"$out" ||
      fail "device $d: its own report of the online statistics was not refused: $(grep -i 'leaderboard\|error' <<<"$out" | head -n 5)"
  done
}
next_match() {  # from the results screen back to the lobby
  for d in a b; do
    send "$d" "tap exitButton" "until scene ConnectMenu 30" "$lobby_wait" "until active quickMatchButton 60"
  done
  settle a 60
  settle b 60
}

# A player's session through the load balancer, and the values the boards hold.
login_as() {  # CUSTOM_ID: prints the session token
  curl -s --max-time 10 --cacert "$backend_ca" -X POST -H 'Content-Type: application/json' \
    -d "{\"customId\":\"$1\",\"createAccount\":true}" "$backend_url/v1/login" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["sessionToken"])'
}
reader=$(login_as board-reader)
stat_of() {  # DISPLAY_NAME STATISTIC: that player's value on the board (0 when none)
  curl -s --max-time 10 --cacert "$backend_ca" -H "Authorization: Bearer $reader" \
    "$backend_url/v1/leaderboards/$2?max=100" |
    python3 -c 'import json,sys; print(next((e["value"] for e in json.load(sys.stdin)["entries"] if e.get("displayName") == sys.argv[1]), 0))' "$1"
}
aki=Aki
ben=Ben
declare -A wins_of=([$aki]=0 [$ben]=0) losses_of=([$aki]=0 [$ben]=0)
wins=0

start_driver a "$(state relay)"
start_driver b "$(state relay2)"
to_lobby a "$aki"
to_lobby b "$ben"
settle a 120
settle b 60

echo "1. a match through the redirect"
meet
[ "$(metric 2 duel_relay_players)" = 2 ] || fail "node 2 does not hold both players: $(metric 2 duel_relay_players)"
play_and_record

echo "2. a backend copy killed"
kill -KILL "$(state backend1_pid)"
next_match
meet
play_and_record

echo "3. relay node 2 killed in a match"
next_match
meet
kill -KILL "$(state relay2_pid)"
# The connection-lost way out, after the rejoin gives up: bounded.
for d in a b; do send "$d" "until scene MainMenu 180"; done
settle a 90
settle b 60
to_lobby a
send a "tap quickMatchButton" "wait 6" "room" "until scene OnlineArena 240"
await_line a "room room-.* 1/2 master .*" 60
[ "$(metric 1 duel_relay_players)" = 1 ] || fail "device a is not on node 1: $(metric 1 duel_relay_players) players there"
# b's node is gone: the device comes back through the one that stays.
stop_driver b
start_driver b "$(state relay)"
to_lobby b
send b "tap quickMatchButton" "until scene OnlineArena 90"
settle b 60
settle a 60
room_a=$(grep '^room ' <<<"$answer" | tail -n 1 || true)
room_of b
[ "$(name_of_room "$room")" = "$(name_of_room "$room_a")" ] || fail "device b did not land in a's room on node 1: $room"

echo "4. Redis stopped in a match"
for d in a b; do send "$d" "bot on" "until field Online_Timer timer05 true 120" "echo counting"; done
await_line a counting 60
await_line b counting 60
redis=$(state redis_pid)
play
kill -STOP "$redis"
sleep 5
kill -CONT "$redis"
recorded
stop_driver a
stop_driver b
# ---- nothing acknowledged is lost ----
token=$reader
board=$(curl -s --max-time 10 --cacert "$backend_ca" -H "Authorization: Bearer $token" \
  "$backend_url/v1/leaderboards/Online_Lifetime_Wins?max=100")
total=$(python3 -c 'import json,sys; print(sum(e["value"] for e in json.load(sys.stdin)["entries"]))' <<<"$board")
[ "$total" = "$wins" ] || fail "the boards hold $total wins of the $wins matches recorded: $board"
echo "serve_topology: $wins matches recorded through the load balancer, every one on the boards"
# A player's own token cannot post an online win on a ranked stack.
refused=$(curl -s --max-time 10 --cacert "$backend_ca" -o /dev/null -w '%{http_code}' -X POST \
  -H "Authorization: Bearer $(login_as cheater)" -H 'Content-Type: application/json' \
  -d '{"statistics":[{"name":"Online_Lifetime_Wins","value":1000}]}' "$backend_url/v1/statistics")
[ "$refused" = 403 ] || fail "a player's own post of a win got HTTP $refused, not 403"
[ "$(stat_of "$aki" Online_Lifetime_Wins) $(stat_of "$ben" Online_Lifetime_Wins)" = "${wins_of[$aki]} ${wins_of[$ben]}" ] ||
  fail "the boards changed after the refused post"
echo "serve_topology: a player's own post of a win is refused"
