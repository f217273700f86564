#!/usr/bin/env python3
"""A keyboard-only player for checking that a person can win level 0 in a real window.

It reads the game's own trace (positions and health bars, as a person reads the screen and
the minimap) and presses keys through the X server with xdotool: Return on the instruction
panel, Escape on a full-screen ad, WASD to steer, J (attack) held when close.

    Xvfb :99 -screen 0 1280x800x24 &
    python3 -c "print('\\n'.join(['wait 0.25', 'dump'] * 240))" > /tmp/dumps.script
    DISPLAY=:99 build/scarnfold --scene MainScene --ads offline --data-dir /tmp/kb \\
        --script /tmp/dumps.script --trace /tmp/kb.jsonl &
    DISPLAY=:99 tools/keyboard_player.py /tmp/kb.jsonl [SECONDS]

Needs xdotool (Debian package xdotool) and an X server (xvfb for none).
"""
import json
import math
import os
import subprocess
import sys
import time

env = dict(os.environ, DISPLAY=os.environ.get("DISPLAY", ":99"))


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


def main(trace_path, seconds=60.0):
    time.sleep(1.5)
    windows = xdotool("search", "--name", "Scarnfold").split()
    if windows:
        xdotool("windowfocus", "--sync", windows[0])  # no window manager under Xvfb
    held = set()

    def hold(keys):
        for k in list(held - keys):
            xdotool("keyup", k)
            held.discard(k)
        for k in keys - held:
            xdotool("keydown", k)
            held.add(k)

    offset, last_return, start = 0, 0.0, time.time()
    while time.time() - start < seconds:
        with open(trace_path) as f:
            f.seek(offset)
            data = f.read()
        # The game may be half-way through writing its last line: read whole lines only.
        data = data[: data.rfind("\n") + 1]
        offset += len(data)
        dumps = [json.loads(l) for l in data.splitlines() if '"ev":"dump"' in l]
        if not dumps:
            time.sleep(0.1)
            continue
        d = dumps[-1]
        if "Success" in d["active"]:
            print("the success panel is up at %.1f s" % d["t"])
            break
        if d.get("controls", {}).get("ad_covers"):
            # A full-screen ad: a person closes it with the back key.
            if time.time() - last_return > 0.5:
                xdotool("key", "Escape")
                last_return = time.time()
            continue
        if "OkButton" in d["active"]:
            # The first Return shows the focused button, the second presses it.
            if time.time() - last_return > 0.5:
                xdotool("key", "Return")
                last_return = time.time()
            continue
        me = next((x for x in d["tagged"] if x["tag"] == "Player"), None)
        # A creature is alive while its health bar shows.
        targets = [x for x in d["tagged"]
                   if x["tag"].startswith("Enemy") and x["name"] + "Life" in d["fills"]]
        if me is None or not targets:
            hold(set())
            continue
        t = min(targets, key=lambda x: math.dist(x["pos"][::2], me["pos"][::2]))
        dx, dz = t["pos"][0] - me["pos"][0], t["pos"][2] - me["pos"][2]
        keys = {k for k, on in (("d", dx > 1), ("a", dx < -1), ("w", dz > 1), ("s", dz < -1)) if on}
        if math.hypot(dx, dz) < 7:
            keys.add("j")
        hold(keys)
    hold(set())


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 60.0)
