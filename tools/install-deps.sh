#!/usr/bin/env bash
# Installs the Debian packages Scarnfold builds and runs with, when they are missing.
# Runs apt-get as root, or through sudo; says clearly what to do when neither works.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev librecast-dev libsqlite3-dev libglm-dev libstb-dev
  fonts-dejavu-core
  fonts-leckerli-one
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev  # the tests' strict reader of the trace
  libgl1-mesa-dri libegl-mesa0 clang clang-format clang-tidy
  python3  # tools/monkey.py and tools/durability.py (standard library only)
  xvfb xdotool openbox  # a real X window under a window manager: tools/window_check.sh, tools/keyboard_player.py
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
elif command -v sudo >/dev/null 2>&1; then
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: asking sudo for your password to install them" >&2
  run=(sudo)
else
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: run this script as root (or install sudo) to install them:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
