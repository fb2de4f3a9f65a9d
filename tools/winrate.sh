#!/usr/bin/env bash
# Win rate of a sim player on some stages, each battle on a fresh data directory (a new
# player's store), so nothing carries over between battles.
#   tools/winrate.sh [-b BULWARK] [-p PLAYER] [-n SEEDS] [-t] STAGE...
# -t keeps the tutorials (a first-time player). Prints "stage N: W/SEEDS victories".
set -euo pipefail
bin=build/release/src/app/bulwark player=auto seeds=20 tutorial=()
while getopts "b:p:n:t" o; do
  case $o in
    b) bin=$OPTARG ;; p) player=$OPTARG ;; n) seeds=$OPTARG ;; t) tutorial=(--tutorial) ;;
    *) echo "usage: $0 [-b BULWARK] [-p PLAYER] [-n SEEDS] [-t] STAGE..." >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-b BULWARK] [-p PLAYER] [-n SEEDS] [-t] STAGE..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for stage in "$@"; do
  for seed in $(seq 1 "$seeds"); do
    (dir="$work/$stage-$seed"
     "$bin" --data-dir "$dir" sim --stage "$stage" --seed "$seed" --player "$player" "${tutorial[@]}" --json \
       >"$dir.out" 2>"$dir.err") &
    while [ "$(jobs -r | wc -l)" -ge "${JOBS:-4}" ]; do wait -n; done
  done
  wait
  for out in "$work/$stage"-*.out; do
    if ! grep -q '"result"' "$out"; then
      echo "a battle did not run (${out##*/}):" >&2
      cat "${out%.out}.err" >&2
      exit 1
    fi
  done
  wins=$(cat "$work/$stage"-*.out | grep -c '"victory"' || true)
  echo "stage $stage: $wins/$seeds victories"
done
