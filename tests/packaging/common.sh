# Shared by the install and package checks: a scratch directory removed on exit, and
# failure with a message.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}
# The program as a player would start it: from a directory of its own, with no content
# or store directory named in the environment and a home of its own.
play() {
  mkdir -p "$scratch/cwd" "$scratch/home"
  (cd "$scratch/cwd" && env -u BULWARK_DATA -u BULWARK_DATA_DIR -u XDG_DATA_HOME HOME="$scratch/home" "$@")
}
# A PNG's width and height from its header.
png_size() {
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
# Runs `PROGRAM --help` and plays stage 1 with seed 1 (the arguments are the program,
# after any command that wraps it), checking that each says what it should.
help_and_play() {
  local out
  out=$(play "$@" --help) || fail "--help exited with status $?"
  grep -q "^Usage: bulwark" <<<"$out" || fail "--help printed no usage: $out"
  out=$(play "$@" sim --stage 1 --seed 1) || fail "bulwark sim exited with status $?: $out"
  echo "$out"
  [[ $out =~ ^stage\ 1\ scene\ 2\ (victory|defeat)\ at ]] || fail "bulwark sim printed no result: $out"
}
