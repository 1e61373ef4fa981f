#!/usr/bin/env bash
# Runs every test of the project from nothing: installs what is missing, builds
# the sanitizer configuration, starts a throw-away PostgreSQL cluster for the
# service tests and runs the whole suite under a virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=deps.sh
source "$root/scripts/deps.sh"
duel_install_packages "${DUEL_BUILD_PACKAGES[@]}" "${DUEL_TEST_PACKAGES[@]}"

build="$root/build/test"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDUEL_SANITIZE=ON -DDUEL_WERROR="$werror" -DDUEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

# A PostgreSQL cluster of our own in a temporary folder, stopped on exit.
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done' EXIT
if [ -x "$root/scripts/pg_cluster.sh" ]; then
  pgdir=$(mktemp -d)
  if url=$("$root/scripts/pg_cluster.sh" start "$pgdir"); then
    export DUEL_TEST_POSTGRES="$url"
    cleanup+=("'$root/scripts/pg_cluster.sh' stop '$pgdir'")
  else
    echo "warning: could not start a PostgreSQL cluster; PostgreSQL tests will be skipped" >&2
  fi
fi

# Window tests draw into a virtual display.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  cleanup+=("kill $xvfb_pid 2>/dev/null || true")
  export DISPLAY="$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export DUEL_SHOTS_DIR="${DUEL_SHOTS_DIR:-$root/build/shots}"

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
