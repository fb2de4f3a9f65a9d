#!/usr/bin/env bash
# Runs every libFuzzer target of `make fuzz` for RUNS executions (default 1000000), JOBS at a
# time (default 4), each from a seed corpus taken from data/; SECONDS, when given, ends each
# target after that long instead. Prints the executions each target made; a crash leaves
# its input as build/fuzz/crash-* and fails the script.
#   scripts/fuzz.sh [RUNS] [JOBS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-1000000}
JOBS=${2:-4}
SECONDS_EACH=${3:-0}
BIN=build/fuzz/fuzz
OUT=build/fuzz/runs
[ -d "$BIN" ] || { echo "fuzz.sh: run \`make fuzz\` first" >&2; exit 1; }
mkdir -p "$OUT"
# The data-file targets rewrite a file of a scratch content copy on every run: in memory that
# is about twenty times faster than on disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

seeds() {
  case "$1" in
    stored_list) ls fuzz/seeds/stored_list/* ;;
    replay) ls fuzz/seeds/replay/* ;;
    wav) ls data/audio/buttonClick.wav data/audio/shot.wav data/audio/towerHit.wav ;;
    battlefield) ls data/battlefields/*.json ;;
    animator) ls data/animators/*.json ;;
    *) ls "data/$1.json" ;;
  esac
}

run_one() {
  local name=$1 target=${1#fuzz_}
  local corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds "$target" | while read -r f; do cp "$f" "$corpus/seed-$(basename "$f")"; done
  if "$BIN/$name" -runs="$RUNS" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build/fuzz/crash-$target- \
      -print_final_stats=1 "$corpus" >"$OUT/$target.log" 2>&1; then
    echo "$target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/$target.log") executions, no fault"
  else
    echo "$target: FAULT, see $OUT/$target.log"
    return 1
  fi
}
export -f run_one seeds
export BIN OUT RUNS SECONDS_EACH

ls "$BIN" | grep '^fuzz_' | xargs -P "$JOBS" -I{} bash -c 'run_one {}'
