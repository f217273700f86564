#!/usr/bin/env python3
"""A keyboard-only player for checking that a person can win level 0 in a real window.

It reads the game's own trace (positions and health bars, as a person reads the screen and
the minimap) and presses keys through the X server with xdotool: Return on the instruction
panel, Escape on a full-screen ad, W held to run (the keys go by the camera, which follows the
run) with A or D to steer towards the nearest target, J (attack) held when close.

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

# The keys that run the way so many eighths of a turn to the right of the view (4: back).
KEYS_BY_EIGHTH = [{"w"}, {"w", "d"}, {"d"}, {"s", "d"}, {"s"}, {"s", "a"}, {"a"}, {"w", "a"}]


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
    last_pos, travel, moved_at, changed_at, steer_keys = None, None, 0.0, -10.0, set()
    pending = None  # keys to press again after letting go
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
        # WASD go by the camera, which swings round to look along the run, and the run keeps
        # the view's heading from the moment the keys change: as a person does, it holds the
        # keys that point the run at the target, and changes them only once the view has
        # caught up with the last change (about a second), never for a small error.
        if last_pos is not None:
            vx, vz = me["pos"][0] - last_pos[0], me["pos"][2] - last_pos[1]
            if math.hypot(vx, vz) > 0.2:
                travel, moved_at = (vx, vz), d["t"]
        last_pos = (me["pos"][0], me["pos"][2])
        keys = steer_keys
        if pending is not None:
            keys, pending = pending, None
        elif travel is None or d["t"] - moved_at > 1.0:
            # Standing (at the start, or against the map's edge): on along the view, or back.
            keys = {"s"} if "w" in steer_keys else {"w"}
            moved_at = changed_at = d["t"]
        elif math.hypot(dx, dz) < 14:
            # In a fight the view turns to keep the creature in frame: forward, taken afresh
            # twice a second, runs at it.
            if d["t"] - changed_at > 0.5:
                keys, pending, changed_at = set(), {"w"}, d["t"]
        elif d["t"] - changed_at > 1.0:
            vx, vz = travel
            # The angle from the run to the target, positive to the right (on the map +x is
            # right of a run towards +z), in eighths of a turn.
            angle = math.degrees(math.atan2(dx * vz - dz * vx, dx * vx + dz * vz))
            eighth = round(angle / 45.0)
            if abs(angle) > 20 and eighth != 0:
                keys = KEYS_BY_EIGHTH[eighth % 8]
                # The same keys again would not take the view's new heading: let go first.
                if keys == steer_keys:
                    keys, pending = set(), keys
                changed_at = d["t"]
        steer_keys = keys
        keys = set(keys)
        if math.hypot(dx, dz) < 7:
            keys.add("j")
        hold(keys)
    hold(set())


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 60.0)
