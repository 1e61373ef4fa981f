#!/usr/bin/env bash
# The quest killed with SIGKILL at 20 random moments of a bot-played run, each
# time opened again on its data folder: the CI run does 3 kills, this does 20.
# Usage: bench/quest/kill_resume.sh [BUILD_DIR] [KILLS]   (default build/test, 20)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/test}
export DUEL_QUEST_KILLS=${2:-20}
export DUEL_SCRIPT="$build/src/driver/duel-script"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}"
exec "$build/tests/e2e/quest/quest_e2e_tests" --gtest_filter='QuestKillResume.*'
