#!/usr/bin/env bash
# Soak test under the sanitizer build (`make debug`): plays BATTLES autoplayed battles across
# stages, then KILLS battles SIGKILLed at random moments, checking the store after each kill:
# it must open, pass SQLite's integrity check, keep every key it held before, never lower the
# stage reached and never be set aside. JOBS workers run side by side, each on its own store.
#   scripts/soak.sh [BATTLES=1000] [KILLS=200] [JOBS=4] [MAX_SECONDS=300]
# SOAK_FIRST=N numbers the battles and kills from N (seeds and stages follow), so runs can be split.
set -uo pipefail
cd "$(dirname "$0")/.."
BATTLES=${1:-1000}
KILLS=${2:-200}
JOBS=${3:-4}
MAX_SECONDS=${4:-300}
FIRST=${SOAK_FIRST:-1}
BIN=${BULWARK_BIN:-$PWD/build/debug/src/app/bulwark}  # a copy keeps a long run safe from rebuilds
[ -x "$BIN" ] || { echo "soak.sh: run \`make debug\` first" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/bulwark-soak-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export BIN WORK MAX_SECONDS
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ALSOFT_LOGLEVEL=0

# Stages 1-40 in turn, with now and then one far up the unbounded count.
stage_of() {
  local n=$1
  if [ $((n % 25)) -eq 0 ]; then echo $((2147483647 - n)); else echo $((1 + n % 40)); fi
}

battle() {
  local n=$1 dir=$WORK/battle-$(( $1 % 8 ))
  local stage; stage=$(stage_of "$n")
  exec 9>"$dir.lock" && flock 9  # one game per store at a time, as the game itself insists
  local err=$WORK/battle-$n.err
  if ! "$BIN" --data-dir "$dir" sim --stage "$stage" --seed "$n" --max-seconds "$MAX_SECONDS" --json \
      >"$WORK/battle-$n.out" 2>"$err"; then
    echo "battle $n (stage $stage): exit status $?"; cat "$err"; return 1
  fi
  if grep -q -e 'runtime error' -e 'AddressSanitizer' -e 'LeakSanitizer' "$err"; then
    echo "battle $n (stage $stage): sanitizer report"; cat "$err"; return 1
  fi
  sed -n 's/.*"result":"\([a-z]*\)".*/\1/p' "$WORK/battle-$n.out"
}

store_state() {  # every key; fails when the store does not open
  local listing
  listing=$("$BIN" --data-dir "$1" prefs list 2>>"$1.prefs-err") || return 1
  echo "$listing" | cut -f1 | sort
}

kill_one() {
  local n=$1 dir=$WORK/kill-$(( $1 % 8 ))
  local stage; stage=$(stage_of "$n")
  mkdir -p "$dir"
  exec 9>"$dir.lock" && flock 9
  local before; before=$(store_state "$dir") || { echo "kill $n: the store does not open before the run"; return 1; }
  local reached; reached=$("$BIN" --data-dir "$dir" prefs get fakeLevel 2>/dev/null || echo 0)
  "$BIN" --data-dir "$dir" sim --stage "$stage" --seed "$n" --battles 3 --max-seconds "$MAX_SECONDS" \
    >/dev/null 2>"$WORK/kill-$n.err" &
  local pid=$!
  # Anywhere from start-up (the store being opened and prepared) to deep into a battle.
  sleep "$(awk -v s="$n" 'BEGIN { srand(s); r = rand(); printf "%.3f", r < 0.3 ? r : r * 12 }')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if grep -q -e 'runtime error' -e 'AddressSanitizer' "$WORK/kill-$n.err"; then
    echo "kill $n: sanitizer report before the kill"; cat "$WORK/kill-$n.err"; return 1
  fi
  local after; after=$(store_state "$dir") || { echo "kill $n: the store does not open"; return 1; }
  if ls "$dir" | grep -q unreadable; then echo "kill $n: the store was set aside"; return 1; fi
  local check; check=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('PRAGMA integrity_check').fetchone()[0])" "$dir/prefs.sqlite3")
  [ "$check" = ok ] || { echo "kill $n: integrity check says $check"; return 1; }
  local lost; lost=$(comm -23 <(echo "$before") <(echo "$after") | grep -v '^$')
  [ -z "$lost" ] || { echo "kill $n: keys lost: $lost"; return 1; }
  local now; now=$("$BIN" --data-dir "$dir" prefs get fakeLevel 2>/dev/null || echo 0)
  [ "$now" -ge "$reached" ] || { echo "kill $n: stage reached fell from $reached to $now"; return 1; }
  echo killed
}
export -f stage_of battle store_state kill_one

start=$(date +%s)
battle_log=$WORK/battles.log
seq "$FIRST" $((FIRST + BATTLES - 1)) | xargs -P "$JOBS" -I{} bash -c 'battle {}' >"$battle_log" 2>&1
battle_faults=$(grep -c -v -x -e victory -e defeat -e timeout "$battle_log")
echo "battles: $BATTLES played in $(( $(date +%s) - start )) s:" \
  "$(grep -c -x victory "$battle_log") victories, $(grep -c -x defeat "$battle_log") defeats," \
  "$(grep -c -x timeout "$battle_log") timeouts, $battle_faults lines of faults"
grep -v -x -e victory -e defeat -e timeout "$battle_log" | head -40

start=$(date +%s)
kill_log=$WORK/kills.log
seq "$FIRST" $((FIRST + KILLS - 1)) | xargs -P "$JOBS" -I{} bash -c 'kill_one {}' >"$kill_log" 2>&1
kill_faults=$(grep -c -v -x killed "$kill_log")
echo "kills: $(grep -c -x killed "$kill_log") of $KILLS checked clean in $(( $(date +%s) - start )) s," \
  "$kill_faults lines of faults"
grep -v -x killed "$kill_log" | head -40
[ "$battle_faults" -eq 0 ] && [ "$kill_faults" -eq 0 ]
