#!/usr/bin/env bash
# Installs the Debian packages Bulwark needs to build, test and run.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  clang lld ninja-build cmake ccache pkg-config make libclang-rt-14-dev
  # libraries
  libsdl2-dev libimgui-dev libglm-dev libbullet-dev libopenal-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev libstb-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the package and its checks: dependencies computed, lintian, the desktop entry, the manual page
  dpkg-dev fakeroot lintian desktop-file-utils man-db
  # run time: SDL loads GL/EGL itself, so the drivers must be named here
  libgl1 libegl1 libegl-mesa0 libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core
  # balance plots (tools/plot_sweep.py)
  python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo)
else
  echo "install-deps: cannot install packages without root. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
