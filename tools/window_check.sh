#!/usr/bin/env bash
# Plays the game in a real X window (Xvfb) and checks what only a real window shows: it opens
# at the size --window asks for, and a size and place the player gave it come back at the next
# start. Usage: tools/window_check.sh [BINARY]   (default build/scarnfold; needs xvfb, xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/scarnfold}"
work="$(mktemp -d)"
display=":$((50 + RANDOM % 400))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

# Waits for the game's window and prints its id.
game_window() {
  for _ in $(seq 100); do
    id="$(xdotool search --name Scarnfold 2>/dev/null | head -n 1 || true)"
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "window_check: the game's window never appeared" >&2
  cat "$work"/*.log >&2
  return 1
}
geometry() { xdotool getwindowgeometry "$1" | tr -d ' ' | grep -E '^(Position|Geometry)' | sed 's/(screen:0)//' | tr '\n' ' '; }

printf 'wait 4\nquit\n' >"$work/play.script"
"$binary" --data-dir "$work/data" --scene Mainmenu --window 900x600 --script "$work/play.script" \
  >"$work/first.log" 2>&1 &
game=$!
id="$(game_window)"
sleep 0.5
first="$(geometry "$id")"
xdotool windowmove "$id" 150 80
xdotool windowsize "$id" 1000 700
wait "$game"

"$binary" --data-dir "$work/data" --scene Mainmenu --script "$work/play.script" \
  >"$work/second.log" 2>&1 &
game=$!
id="$(game_window)"
sleep 0.5
second="$(geometry "$id")"
wait "$game"

echo "window_check: first start: $first; next start: $second"
case "$first" in *"Geometry:900x600"*) ;; *)
  echo "window_check: --window 900x600 opened $first" >&2
  exit 1
  ;;
esac
case "$second" in *"Position:150,80"*"Geometry:1000x700"*) ;; *)
  echo "window_check: the window did not come back where the player left it: $second" >&2
  exit 1
  ;;
esac
echo "window_check: passed"
