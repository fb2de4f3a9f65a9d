#!/usr/bin/env bash
# The Debian package of this build: packed by cpack from the build as it stands (no
# second build), checked by lintian, installed with dpkg into a scratch root that knows
# this machine's installed packages (so its dependencies are really checked), played
# from there, then removed.
#   debian_package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
. "$(dirname "$0")/common.sh"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v fakeroot >/dev/null || skip "dpkg needs root or fakeroot"
  as_root=(fakeroot)
fi

# gzip rather than xz: the same package, packed in a fraction of the time.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
  >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack failed"; }
version=$(head -n 1 "$build/generated/version.txt")
deb="$scratch/out/bulwark_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$scratch/out")"

# The install layout and nothing else.
dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/contents"
for f in ./usr/games/bulwark ./usr/share/bulwark/data/battle.json ./usr/share/applications/bulwark.desktop \
  ./usr/share/man/man6/bulwark.6.gz ./usr/share/icons/hicolor/48x48/apps/bulwark.png \
  ./usr/share/doc/bulwark/copyright ./usr/share/doc/bulwark/changelog.gz; do
  grep -qxF "$f" "$scratch/contents" || fail "the package has no $f"
done
stray=$(grep -vE '^\./(usr/(games|share/(applications|bulwark|doc|icons|man))?/?.*)?$' "$scratch/contents" || true)
[ -z "$stray" ] || fail "the package holds more than the game: $stray"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libopenal1 libsqlite3-0 libc6; do
  grep -q "$lib" <<<"$depends" || fail "the computed dependencies miss $lib"
done

status=0
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$scratch/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

# dpkg -i into a scratch root whose package database is this machine's.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
# (The copied database lists no files of the machine's packages; dpkg says so for each.)
quiet() { grep -v "files list file for package .* missing" || true; }
"${as_root[@]}" dpkg --root="$root" --log=/dev/null -i "$deb" 2>&1 | quiet || fail "dpkg -i failed"
[ -x "$root/usr/games/bulwark" ] || fail "dpkg -i did not install the game"
version_out=$(play "$root/usr/games/bulwark" --version) || fail "--version failed: $version_out"
echo "$version_out"
grep -qxF "bulwark $version" <<<"$version_out" || fail "the installed program is not version $version"
grep -qxF "content: $root/usr/share/bulwark/data (installed with the program)" <<<"$version_out" ||
  fail "the packaged game does not read its packaged content"
help_and_play "$root/usr/games/bulwark"

"${as_root[@]}" dpkg --root="$root" --log=/dev/null -r bulwark 2>&1 | quiet || fail "dpkg -r failed"
[ ! -e "$root/usr/games/bulwark" ] && [ ! -e "$root/usr/share/bulwark" ] || fail "dpkg -r left the game behind"
