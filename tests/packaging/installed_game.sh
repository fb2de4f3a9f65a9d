#!/usr/bin/env bash
# The installed game on its own: install into a scratch DESTDIR, copy only the installed
# tree somewhere else, and play a battle from there, with the source and build trees
# covered by empty mounts where the system allows it (a mount namespace).
#   installed_game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
. "$(dirname "$0")/common.sh"

DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/bulwark >/dev/null
game="$scratch/elsewhere/bulwark"
mkdir -p "$game"
cp -a "$scratch/stage/opt/bulwark/." "$game/"
rm -rf "$scratch/stage"

for f in bin/bulwark share/bulwark/data/battle.json share/bulwark/data/audio/shot.wav \
  share/applications/bulwark.desktop share/man/man6/bulwark.6 share/icons/hicolor/scalable/apps/bulwark.svg; do
  [ -e "$game/$f" ] || fail "the install has no $f"
done
for s in 16 24 32 48 64 128 256 512; do
  icon="$game/share/icons/hicolor/${s}x${s}/apps/bulwark.png"
  [ -f "$icon" ] || fail "the install has no ${s}x${s} icon"
  [ "$(png_size "$icon")" = "${s}x${s}" ] || fail "$icon is $(png_size "$icon")"
done

# Out of reach: the installed copy, not the trees it came from.
case "$scratch/" in "$source"/* | "$build"/*) fail "the scratch directory $scratch lies inside the trees" ;; esac
hide=()
if unshare -m true 2>/dev/null; then
  hide=(unshare -m --propagation private bash -c \
    'for d in "$1" "$2"; do [ -d "$d" ] && mount -t tmpfs none "$d"; done; shift 2; exec "$@"' hide "$build" "$source")
  echo "source and build trees hidden in a mount namespace"
else
  echo "no mount namespace here: the source and build trees stay visible, the checks below still hold"
fi

version=$(play "${hide[@]}" "$game/bin/bulwark" --version) || fail "--version failed: $version"
echo "$version"
grep -qxF "content: $game/share/bulwark/data (installed with the program)" <<<"$version" ||
  fail "the installed game does not read its installed content"
help_and_play "${hide[@]}" "$game/bin/bulwark"
[ -f "$scratch/home/.local/share/bulwark/prefs.sqlite3" ] || fail "the store is not in ~/.local/share/bulwark"
