#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the service tests.
#   pg_cluster.sh start DIR   initialises DIR, starts the cluster listening only
#                             on a unix socket inside DIR, creates the database
#                             "duel" and prints its connection URL on stdout
#   pg_cluster.sh stop DIR    stops that cluster and removes DIR
# and a kept one, for the serve command:
#   pg_cluster.sh up DIR      initialises DIR unless it holds a cluster, starts
#                             it with PostgreSQL's durable defaults (unix socket
#                             in DIR only), creates "duel" when missing and
#                             prints the URL
#   pg_cluster.sh down DIR    stops it and keeps DIR
#   pg_cluster.sh crash DIR   stops it at once, as a crash would (its data stays)
#   pg_cluster.sh resume DIR  starts a crashed cluster again, with the same settings
# With PG_CLUSTER_DURABLE=1 at start the cluster syncs every commit (fsync and
# synchronous_commit on, PostgreSQL's defaults): for tests that crash it and
# for load tests compared with a durable store.
# Run as root, the server runs as the "postgres" user, which owns DIR.
set -euo pipefail

usage() { echo "usage: $0 start|stop|up|down|crash|resume DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "pg_cluster: no PostgreSQL server binaries under /usr/lib/postgresql" >&2
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  as_owner() { runuser -u postgres -- "$@"; }
else
  owner=$(id -un)
  as_owner() { "$@"; }
fi

# Only through the unix socket in DIR, which only the owner can reach, so
# trust is no wider than the folder's mode.
init_cluster() {
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  chmod 700 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U "$owner" --auth=trust -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
}
start_cluster() {  # extra server settings after
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=300 $*" \
    start >/dev/null || { tail -n 20 "$dir/server.log" >&2; exit 1; }
}
# The settings of a test cluster's every start: durability is mostly not under
# test, speed is: no fsync unless the cluster was made durable.
run_cluster() {
  local sync="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  if [ -f "$dir/durable" ]; then sync="-c fsync=on -c synchronous_commit=on -c full_page_writes=on"; fi
  start_cluster "$sync"
}

case "$action" in
  start)
    init_cluster
    if [ "${PG_CLUSTER_DURABLE:-0}" = 1 ]; then as_owner touch "$dir/durable"; fi
    run_cluster
    as_owner "$bin/createdb" -h "$dir" -U "$owner" duel >&2
    echo "postgresql:///duel?host=$dir&user=$owner"
    ;;
  up)
    if [ ! -f "$dir/data/PG_VERSION" ]; then init_cluster; fi
    dir=$(cd "$dir" && pwd)
    start_cluster
    if ! as_owner "$bin/psql" -h "$dir" -U "$owner" -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = 'duel'" |
      grep -q 1; then
      as_owner "$bin/createdb" -h "$dir" -U "$owner" duel >&2
    fi
    echo "postgresql:///duel?host=$dir&user=$owner"
    ;;
  down)
    [ -f "$dir/data/PG_VERSION" ] || { echo "pg_cluster: no cluster in $dir" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  stop)
    [ -f "$dir/data/PG_VERSION" ] || { echo "pg_cluster: no cluster in $dir" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    rm -rf "$dir"
    ;;
  crash)
    [ -f "$dir/data/PG_VERSION" ] || { echo "pg_cluster: no cluster in $dir" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    ;;
  resume)
    [ -f "$dir/data/PG_VERSION" ] || { echo "pg_cluster: no cluster in $dir" >&2; exit 1; }
    dir=$(cd "$dir" && pwd)
    run_cluster
    ;;
  *) usage ;;
esac
