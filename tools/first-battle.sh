#!/usr/bin/env bash
# A newcomer's first battle, ten times: `sim --stage 1 --tutorial --player novice` with the
# seeds that `--battles 10 --seed 1` would use, each on a fresh data directory. Checks that at
# least 9 are won and that after each won battle the store holds the tutorial as done and the
# trace shows the tutorial's steps 0 to 5 in order. Exit status 1 when a check fails.
#   tools/first-battle.sh [BULWARK]
set -euo pipefail
bin=${1:-build/release/src/app/bulwark}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wins=0 taught=0
for i in $(seq 0 9); do
  dir="$work/$i"
  line=$("$bin" sim --stage 1 --tutorial --player novice --battles 1 --seed $((1 + i)) --json \
           --trace "$dir.trace" --data-dir "$dir" 2>/dev/null)
  steps=$(grep '"ev":"tutorial"' "$dir.trace" | grep -v '"lesson"' | sed 's/.*"state":\([0-9]*\).*/\1/' | tr -d '\n')
  done=$("$bin" --data-dir "$dir" prefs get Tutorial 2>/dev/null || echo 0)
  echo "seed $((1 + i)): $line steps $steps tutorial-done $done"
  if [[ $line == *'"victory"'* ]]; then
    wins=$((wins + 1))
    [[ $steps == 012345 && $done == 1 ]] && taught=$((taught + 1))
  fi
done
echo "$wins/10 victories, $taught of them with the tutorial done (steps 0-5 in order)"
[[ $wins -ge 9 && $taught -eq $wins ]]
