#!/usr/bin/env bash
# The online stack as a studio runs it, on one machine: PostgreSQL, Redis, two
# duel-backend copies behind HAProxy (which ends TLS and health-checks them),
# and two duel-relay nodes sharing their room directory through Redis and
# checking logins through the load balancer. Prints the backend URL and the
# relay address a game needs, then runs until Ctrl+C or SIGTERM, which stop
# everything it started. docs/deploy.md draws the picture.
#   usage: scripts/serve.sh [--dir DIR] [--build DIR] [--host ADDRESS] [--port-base N]
#                           [--tls-cert FILE --tls-key FILE] [--no-login-check]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() {  # [STATUS]
  cat >&2 <<'EOF'
usage: scripts/serve.sh [--dir DIR] [--build DIR] [--host ADDRESS] [--port-base N]
                        [--tls-cert FILE --tls-key FILE] [--no-login-check]
  --dir DIR        what the stack keeps (database, certificate, logs, serve.state);
                   default /var/lib/sword-duel/serve as root, else
                   $XDG_DATA_HOME/sword-duel/serve (~/.local/share/sword-duel/serve)
  --build DIR      take duel-backend and duel-relay from this build folder;
                   default build/play, built here when out of date
  --host ADDRESS   where the load balancer and the relays listen and what they
                   give out (default 127.0.0.1); the rest stays on loopback
  --port-base N    N: HTTPS; N+1, N+2: the backend copies; N+3: the load balancer's
                   metrics; N+4: Redis; N+10, N+20: the relay nodes (UDP) and N+11,
                   N+21 their metrics (default 8500)
  --tls-cert FILE, --tls-key FILE
                   the load balancer's certificate chain and key (PEM); default a
                   self-signed one made in DIR/tls for --host
  --no-login-check the relays let in players the backend has not vouched for
EOF
  exit "${1:-2}"
}

if [ "$(id -u)" -eq 0 ]; then
  state=/var/lib/sword-duel/serve
else
  state="${XDG_DATA_HOME:-$HOME/.local/share}/sword-duel/serve"
fi
build=""
host=127.0.0.1
base=8500
tls_cert=""
tls_key=""
login_check=1
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) state=${2:?--dir needs a folder}; shift 2 ;;
    --build) build=${2:?--build needs a folder}; shift 2 ;;
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --port-base) base=${2:?--port-base needs a port}; shift 2 ;;
    --tls-cert) tls_cert=${2:?--tls-cert needs a file}; shift 2 ;;
    --tls-key) tls_key=${2:?--tls-key needs a file}; shift 2 ;;
    --no-login-check) login_check=0; shift ;;
    -h | --help) usage 0 ;;
    *) echo "serve: unknown option $1" >&2; usage ;;
  esac
done
if ! [[ "$base" =~ ^[0-9]+$ ]] || [ "$base" -lt 1 ] || [ "$base" -gt 65500 ]; then
  echo "serve: --port-base needs a port from 1 to 65500" >&2
  exit 2
fi
if { [ -n "$tls_cert" ] && [ -z "$tls_key" ]; } || { [ -z "$tls_cert" ] && [ -n "$tls_key" ]; }; then
  echo "serve: --tls-cert and --tls-key go together" >&2
  exit 2
fi

# shellcheck source=deps.sh
source "$root/scripts/deps.sh"
if [ -z "$build" ]; then
  duel_install_packages "${DUEL_BUILD_PACKAGES[@]}" "${DUEL_SERVE_PACKAGES[@]}"
  build="$root/build/play"
  mkdir -p "$build"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "serve: first run: configuring build/play" >&2
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUEL_BUILD_TESTS=OFF >"$build/build.log" 2>&1 ||
      { cat "$build/build.log" >&2; exit 1; }
  fi
  if ! cmake --build "$build" -j"$(nproc)" --target duel-backend duel-relay >"$build/build.log" 2>&1; then
    tail -n 40 "$build/build.log" >&2
    echo "serve: the build failed (the whole output is in $build/build.log)" >&2
    exit 1
  fi
else
  duel_install_packages "${DUEL_SERVE_PACKAGES[@]}"
fi
backend_bin="$build/src/server/duel-backend"
relay_bin="$build/src/relay/duel-relay"
for b in "$backend_bin" "$relay_bin"; do
  [ -x "$b" ] || { echo "serve: $b is not built" >&2; exit 1; }
done

mkdir -p "$state"
state=$(cd "$state" && pwd)
logs="$state/logs"
mkdir -p "$logs" "$state/tls" "$state/redis"
chmod 700 "$state/tls"
if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$state"; then
  echo "serve: PostgreSQL runs as the postgres user, which cannot reach $state: give a --dir it can reach" >&2
  exit 1
fi

https_port=$base
backend_ports=($((base + 1)) $((base + 2)))
lb_metrics_port=$((base + 3))
redis_port=$((base + 4))
relay_ports=($((base + 10)) $((base + 20)))
relay_metrics_ports=($((base + 11)) $((base + 21)))
backend_url="https://$host:$https_port"

# ---- what was started, stopped in the reverse order ----
names=()
pids=()
pg_up=0
stop_all() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[$i]}" 2>/dev/null || true
    # Each gets 10 s to finish cleanly (a relay tells its peers and leaves the directory).
    for _ in $(seq 100); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  if [ "$pg_up" -eq 1 ]; then "$root/scripts/pg_cluster.sh" down "$state/postgres" || true; fi
  rm -f "$state/serve.state"
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts a piece in the background, its output in logs/NAME.log.
launch() {
  local name=$1
  shift
  "$@" >>"$logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
}
# Waits up to 30 s for the command after NAME to succeed while NAME's process lives.
await() {
  local name=$1 pid=${pids[-1]}
  shift
  for _ in $(seq 300); do
    if "$@" 2>/dev/null; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "serve: $name did not start; the end of $logs/$name.log:" >&2
  tail -n 20 "$logs/$name.log" >&2
  exit 1
}
logged() { grep -q "$2" "$logs/$1.log"; }
# An HTTP GET of /healthz with bash alone: true on 200.
healthy() (
  exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
  printf 'GET /healthz HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
  IFS= read -r -t 2 status <&3 || true
  [[ "$status" == "HTTP/1."?" 200"* ]]
)
listening() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }
for log in "$logs"/*.log; do [ -f "$log" ] && : >"$log"; done

# ---- PostgreSQL: the store of accounts, sessions and boards ----
database=$("$root/scripts/pg_cluster.sh" up "$state/postgres")
pg_up=1

# ---- Redis: the relays' shared room directory, which lives seconds; nothing on disk ----
launch redis redis-server --bind 127.0.0.1 --port "$redis_port" --dir "$state/redis" --save "" --appendonly no
await redis logged redis "Ready to accept connections"

# ---- the backend copies, plain HTTP on loopback behind the load balancer ----
# The load balancer limits logins per player address (the copies would see only
# its own), and holds fewer connections to a copy than the copy allows one address.
# Both copies sign relay tickets with one key, kept between starts, so that a
# ticket from one checks on the other.
ticket_key="$state/relay-ticket.key"
[ -s "$ticket_key" ] || (umask 077 && openssl rand -out "$ticket_key" 48)
# With logins checked, the online results come from the relays alone: they
# report the matches they witness with a credential both programs are given.
ranked=()
if [ "$login_check" -eq 1 ]; then
  credential="$state/service-credential"
  [ -s "$credential" ] || (umask 077 && openssl rand -hex 32 >"$credential")
  ranked=(--service-credential-file "$credential")
fi
for i in 0 1; do
  launch "backend$((i + 1))" "$backend_bin" --listen "127.0.0.1:${backend_ports[$i]}" --database "$database" \
    --logins-per-minute 0 --relay-ticket-key-file "$ticket_key" "${ranked[@]}"
  await "backend$((i + 1))" healthy "${backend_ports[$i]}"
done

# ---- TLS: a real certificate by path, or one of our own for --host ----
pem="$state/tls/haproxy.pem"
ca=""
if [ -n "$tls_cert" ]; then
  (umask 077 && cat "$tls_cert" "$tls_key" >"$pem")
else
  ca="$state/tls/cert.pem"
  if [ ! -f "$ca" ] || [ "$(cat "$state/tls/host" 2>/dev/null)" != "$host" ]; then
    if [[ "$host" =~ ^[0-9.]+$|: ]]; then san="IP:$host"; else san="DNS:$host"; fi
    [ "$host" = 127.0.0.1 ] || san="$san,IP:127.0.0.1"
    (umask 077 && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 825 \
      -subj "/CN=$host" -addext "subjectAltName=$san,DNS:localhost" \
      -keyout "$state/tls/key.pem" -out "$ca" >"$logs/openssl.log" 2>&1) ||
      { cat "$logs/openssl.log" >&2; exit 1; }
    echo "$host" >"$state/tls/host"
  fi
  (umask 077 && cat "$ca" "$state/tls/key.pem" >"$pem")
fi

# ---- HAProxy: TLS, health checks of /healthz, the copies in turn ----
cat >"$state/haproxy.cfg" <<EOF
global
  # No maxconn: HAProxy takes it from the descriptor limit it finds.
  log stderr format short local0 notice

defaults
  mode http
  log global
  option dontlognull
  timeout connect 2s
  timeout client 30s
  timeout server 10s
  timeout http-request 5s
  timeout http-keep-alive 10s
  # A copy that refuses the connection (stopped, killed) is skipped at once;
  # a request it has begun to serve is never sent twice.
  retries 2
  retry-on conn-failure
  option redispatch

frontend duel_backend
  bind $host:$https_port ssl crt $pem alpn http/1.1
  # 30 logins a minute per player address, as a copy alone would allow.
  stick-table type ip size 1m expire 1m store http_req_rate(1m)
  http-request track-sc0 src if { path /v1/login }
  http-request return status 429 content-type application/json hdr Retry-After 60 string '{"error":{"code":1050,"name":"TooManyRequests","message":"too many logins from this address; try again shortly"}}' if { path /v1/login } { sc_http_req_rate(0) gt 30 }
  default_backend duel_backend_copies

backend duel_backend_copies
  balance roundrobin
  option httpchk
  http-check send meth GET uri /healthz ver HTTP/1.1 hdr Host duel-backend
  http-check expect status 200
  default-server check inter 1s fall 2 rise 2 maxconn 100
  server copy1 127.0.0.1:${backend_ports[0]}
  server copy2 127.0.0.1:${backend_ports[1]}

frontend metrics
  bind 127.0.0.1:$lb_metrics_port
  http-request use-service prometheus-exporter if { path /metrics }
  stats enable
  stats uri /stats
EOF
haproxy -c -q -f "$state/haproxy.cfg" >"$logs/haproxy.log" 2>&1 || { cat "$logs/haproxy.log" >&2; exit 1; }
launch haproxy haproxy -db -f "$state/haproxy.cfg"
await haproxy listening "$host" "$https_port"

# ---- the relay nodes, one room directory through Redis ----
check=()
if [ "$login_check" -eq 1 ]; then
  check=(--backend "$backend_url")
  [ -z "$ca" ] || check+=(--backend-ca "$ca")
fi
for i in 0 1; do
  launch "relay$((i + 1))" "$relay_bin" --listen "$host:${relay_ports[$i]}" \
    --metrics-listen "127.0.0.1:${relay_metrics_ports[$i]}" --directory "redis://127.0.0.1:$redis_port" \
    "${check[@]}" "${ranked[@]}"
  await "relay$((i + 1))" logged "relay$((i + 1))" "duel-relay ready"
done

{
  echo "backend_url=$backend_url"
  echo "backend_ca=$ca"
  echo "relay=$host:${relay_ports[0]}"
  echo "relay2=$host:${relay_ports[1]}"
  echo "login_check=$login_check"
  echo "database=$database"
  echo "postgres_pid=$(head -n 1 "$state/postgres/data/postmaster.pid")"
  for i in "${!names[@]}"; do echo "${names[$i]}_pid=${pids[$i]}"; done
  echo "backend1_url=http://127.0.0.1:${backend_ports[0]}"
  echo "backend2_url=http://127.0.0.1:${backend_ports[1]}"
  echo "haproxy_metrics=http://127.0.0.1:$lb_metrics_port/metrics"
  echo "relay1_metrics=http://127.0.0.1:${relay_metrics_ports[0]}/metrics"
  echo "relay2_metrics=http://127.0.0.1:${relay_metrics_ports[1]}/metrics"
} >"$state/serve.state.new"
mv "$state/serve.state.new" "$state/serve.state"

ca_option=""
[ -z "$ca" ] || ca_option=" --backend-ca $ca"
echo "serve: ready"
echo "  backend URL:   $backend_url${ca:+ (self-signed: its certificate is $ca)}"
echo "  relay address: $host:${relay_ports[0]}"
echo "  a game:        duel --backend $backend_url$ca_option --relay $host:${relay_ports[0]}"
[ "$login_check" -eq 1 ] || echo "  the relays let in players without asking the backend (--no-login-check)"
echo "  logs in $logs, pids and metrics in $state/serve.state; Ctrl+C stops everything"

# Says once when a piece ends on its own; what stays up goes on serving.
declare -A gone=()
while :; do
  sleep 1 &
  wait $! || true
  for i in "${!pids[@]}"; do
    if [ -z "${gone[$i]:-}" ] && ! kill -0 "${pids[$i]}" 2>/dev/null; then
      gone[$i]=1
      echo "serve: ${names[$i]} (pid ${pids[$i]}) ended; see $logs/${names[$i]}.log" >&2
    fi
  done
done
