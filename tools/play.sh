#!/usr/bin/env bash
# Builds Scarnfold and starts it: in a window when there is a display; otherwise the built-in
# player plays offscreen from level 0 on, level after level, and saves a few screenshots of its
# first hunt to the data folder. More arguments go to the game (--seconds S stops it sooner).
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
echo "play: no display found; the autopilot plays offscreen instead, from level 0 on (Ctrl-C stops it)"
exec ./build/scarnfold --offscreen --scene MainScene --pref Level=0 --autopilot --shots 5 \
  --data-dir "$shots" "$@"
