#!/usr/bin/env bash
# Plays the game in a real X window (Xvfb) under a real window manager (openbox, which frames
# windows with a title bar as a desktop does) and checks what only a real window shows:
#   - it opens at the size --window asks for, and a size and place the player gave it come
#     back at the next start;
#   - started four times, it opens in the same place each time (no creeping by a title bar);
#   - F11 and the settings screen's Display choice show and set the same state;
#   - where desktop OpenGL 3.3 is missing (MESA_GL_VERSION_OVERRIDE=3.0, the game falls back
#     to OpenGL ES 3.0) it starts and does not start paused.
# Usage: tools/window_check.sh [BINARY]   (default build/scarnfold; needs xvfb, xdotool, openbox)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/scarnfold}"
work="$(mktemp -d)"
display=":$((50 + RANDOM % 400))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
wm=""
trap 'kill $wm "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
if ! command -v openbox >/dev/null; then
  echo "window_check: openbox is missing (tools/install-deps.sh installs it)" >&2
  exit 1
fi
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

fail() {
  echo "window_check: $*" >&2
  exit 1
}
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
# The last dump's value of a stored key in a trace.
stored() { grep '"ev":"dump"' "$1" | tail -n 1 | grep -o "\"$2\":-\?[0-9]*" | cut -d: -f2; }

# --- Size and place come back ---------------------------------------------------------------
printf 'wait 4\nquit\n' >"$work/play.script"
"$binary" --data-dir "$work/data" --scene Mainmenu --window 900x600 --script "$work/play.script" \
  >"$work/first.log" 2>&1 &
game=$!
id="$(game_window)"
sleep 0.5
first="$(geometry "$id")"
xdotool windowmove "$id" 150 80
xdotool windowsize "$id" 1000 700
sleep 0.5
left="$(geometry "$id")"
wait "$game"
case "$first" in *"Geometry:900x600"*) ;; *) fail "--window 900x600 opened $first" ;; esac

# --- Four starts, one place ---------------------------------------------------------------
places=()
for start in 1 2 3 4; do
  "$binary" --data-dir "$work/data" --scene Mainmenu --script "$work/play.script" \
    >"$work/start$start.log" 2>&1 &
  game=$!
  id="$(game_window)"
  sleep 1
  places+=("$(geometry "$id")")
  wait "$game"
done
echo "window_check: first start: $first; left at: $left; next starts: ${places[*]}"
[ "${places[0]}" = "$left" ] || fail "the window did not come back where the player left it: $left, then ${places[0]}"
for p in "${places[@]}"; do
  [ "$p" = "${places[0]}" ] || fail "the window moves from start to start: ${places[*]}"
done

# --- F11, then the settings screen ----------------------------------------------------------
# F11 at about 1.5 s; the settings screen opens at 2 s and must say fullscreen; its Windowed
# choice then brings the window back at its size.
printf 'wait 2\nclick OpenSettings\nwait 1.5\ndump\nclick SetFullscreen 0\nwait 1.5\ndump\nquit\n' \
  >"$work/display.script"
"$binary" --data-dir "$work/data" --scene Mainmenu --script "$work/display.script" \
  --trace "$work/display.jsonl" >"$work/display.log" 2>&1 &
game=$!
id="$(game_window)"
sleep 1.5
xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
xdotool key --window "$id" F11
sleep 1.5
full="$(geometry "$id")"
sleep 1.8
back="$(geometry "$id")"
wait "$game"
grep '"ev":"dump"' "$work/display.jsonl" | head -n 1 >"$work/dump1.jsonl"
grep '"ev":"dump"' "$work/display.jsonl" | tail -n 1 >"$work/dump2.jsonl"
echo "window_check: after F11: $full (stored $(stored "$work/dump1.jsonl" settings.fullscreen)); after Windowed: $back (stored $(stored "$work/dump2.jsonl" settings.fullscreen))"
case "$full" in *"Geometry:1600x1000"*) ;; *) fail "F11 did not make the window fullscreen: $full" ;; esac
[ "$(stored "$work/dump1.jsonl" settings.fullscreen)" = 1 ] || fail "after F11 the settings do not say fullscreen"
[ "$(stored "$work/dump2.jsonl" settings.fullscreen)" = 0 ] || fail "Windowed did not store windowed"
[ "$back" = "${places[0]}" ] || fail "Windowed did not bring the window back: $back, not ${places[0]}"

# --- No desktop OpenGL 3.3: OpenGL ES, and nothing starts paused ----------------------------
MESA_GL_VERSION_OVERRIDE=3.0 "$binary" --data-dir "$work/gl30" --scene MainScene --seconds 5 \
  --trace "$work/gl30.jsonl" >"$work/gl30.log" 2>&1 || fail "with OpenGL 3.0 the game failed: $(cat "$work/gl30.log")"
grep -q '"ev":"scene","name":"MainScene"' "$work/gl30.jsonl" || fail "with OpenGL 3.0 no level loaded"
if grep '"format":"mrec"' "$work/gl30.jsonl" | grep -q '"op":"show"'; then
  fail "with OpenGL 3.0 the level started paused"
fi
echo "window_check: passed"
