#!/usr/bin/env bash
# The engine knows no game: no file under src/engine names the game (its name, in any case).
# The game's words reach the engine through engine::Identity (src/game/game_identity.cpp).
# Usage: tools/check-engine-words.sh
set -euo pipefail
cd "$(dirname "$0")/.."
words='scarnfold'
if found="$(grep -rniE "$words" src/engine)"; then
  echo "$found"
  echo "engine-words: the files above name the game; give the engine the word through" \
       "engine::Identity (game/game_identity.cpp) instead" >&2
  exit 1
fi
echo "engine-words: src/engine names no game"
