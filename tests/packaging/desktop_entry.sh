#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate and the manual page renders without a
# warning from man.
#   desktop_entry.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
. "$(dirname "$0")/common.sh"
command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is not installed (scripts/install-deps.sh installs it)"
command -v man >/dev/null || skip "man is not installed"

desktop-file-validate "$source/packaging/bulwark.desktop" || fail "the desktop entry is not valid"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$build/man/bulwark.6" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about bulwark.6: $warnings"
