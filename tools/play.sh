#!/usr/bin/env bash
# Builds Scarnfold and starts it: in a window when there is a display; otherwise the built-in
# player plays level 0 offscreen and saves a few screenshots to the data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target scarnfold
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/scarnfold "$@"
fi
# The autopilot keeps its own store (a folder inside the data folder), so its coins and its
# level choice never touch the player's progress.
shots="${XDG_DATA_HOME:-$HOME/.local/share}/scarnfold/autopilot"
echo "play: no display found; the autopilot plays level 0 offscreen instead"
exec ./build/scarnfold --offscreen --scene MainScene --pref Level=0 --autopilot --shots 5 \
  --data-dir "$shots" "$@"
