#!/usr/bin/env python3
"""Pictures of every front-end screen and dialog at the window shapes players have (a laptop,
a phone held upright and sideways, an ultra-wide monitor, an old 4:3 screen), so a person can
look at each and see that nothing overlaps, clips or runs off the screen.

A journey is one offscreen run of the real binary with ads offline, driven a few lines at a
time through standard input (--script -, --trace -). At each stop the T key saves the game's own
screenshot, which is copied to OUT/<stop>-<W>x<H>.png.

  tools/front_end_pictures.py                         # everything, into /tmp/front-end-pics
  tools/front_end_pictures.py --only menu --sizes 1170x2532
  tools/front_end_pictures.py --binary build-release/scarnfold --jobs 2

The win panel comes after the built-in player's hunt of level 0, the fail panel after a time-out
at a coarse frame step: those journeys take a few minutes at the large shapes.

Exit status: 0 when every picture was taken, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import shutil
import sys
import tempfile

from offscreen_game import OffscreenGame

SIZES = ["1280x720", "720x1280", "1170x2532", "2532x1170", "2560x1080", "1024x768"]
TO_LEVEL = "until-active Instruction 10\nwait 0.6\n"

# Each journey: name, the binary's options, and its stops as (picture name, commands).
JOURNEYS = [
    ("splash", ["--scene", "Splash"], [("splash", "wait 1.5\n")]),
    ("loading", ["--scene", "Loading"], [("loading", "wait 2.2\n")]),
    ("menu", ["--scene", "Mainmenu"], [
        ("menu", "wait 2.6\n"),
        ("menu-settings", "click OpenSettings\nwait 0.6\n"),
        ("menu-settings-keys", "click ShowKeys\nwait 0.6\n"),
        ("menu-rate-us", "click HideKeys\nclick CloseSettings\nwait 0.3\nkey Escape tap\n"
         "wait 0.6\n"),
        ("menu-exit", "click RateusNo\nwait 0.6\n"),
        ("menu-reset", "click No\nwait 0.3\nclick AskReset\nwait 0.6\n"),
    ]),
    ("shop", ["--scene", "InAppurchase", "--pref", "TotalScore=2000"], [
        ("shop", "wait 1.5\n"),
        ("shop-price", "click NextPlayer\nwait 0.5\n"),
        ("shop-unlock", "click UnLock\nwait 0.6\n"),
        ("shop-watch-video", "click No\nclick NextPlayer\nwait 0.3\nclick UnLock\nwait 0.6\n"),
        ("shop-no-video", "click WatchVideo\nwait 0.6\n"),
    ]),
    ("levels", ["--scene", "LevelSelection", "--pref", "SavedLevel=3"], [("levels", "wait 1.2\n")]),
    ("level", ["--scene", "MainScene"], [
        ("level-mission", TO_LEVEL),
        ("level-hud", "click StartOk\nwait 1.0\n"),
        ("level-pause", "key P tap\nwait 0.6\n"),
    ]),
    ("level4", ["--scene", "MainScene", "--pref", "Level=4"], [("level4-mission", TO_LEVEL)]),
    ("win", ["--scene", "MainScene", "--autopilot"], [
        ("win", "until-active Success 200\nwait 1.2\n"),
    ]),
    ("fail", ["--scene", "MainScene", "--step", "0.2"], [
        ("fail", TO_LEVEL + "click StartOk\nuntil-active Fail 300\nwait 1.0\n"),
        ("skip", "load MainScene\n" + TO_LEVEL + "click StartOk\nuntil-active Fail 300\n"
         "load MainScene\n" + TO_LEVEL + "click StartOk\nuntil-active Skip 300\nwait 1.0\n"),
        ("skip-video", "click Skiplevel\nwait 0.6\n"),
        ("skip-no-video", "click WatchVideo\nwait 0.6\n"),
    ]),
]



def run_journey(binary, out, journey, size):
    name, args, stops = journey
    lines = []
    with tempfile.TemporaryDirectory(prefix="front-end-pic-") as tmp:
        game = OffscreenGame(binary, ["--window", size, "--ads", "offline"] + args,
                             os.path.join(tmp, "data"))
        for stop, commands in stops:
            seen = len(game.events)
            game.send(commands + "key T tap\nwait 0.3\ndump\n")
            e = game.until("dump")
            shots = [x for x in game.events[seen:] if x.get("ev") == "screenshot"]
            if e is None or e.get("ev") != "dump" or not shots:
                why = e.get("text", "") if e else "the run ended"
                lines.append("BAD %-20s %-10s %s" % (stop, size, why or "no capture"))
                break
            picture = os.path.join(out, "%s-%s.png" % (stop, size))
            shutil.copyfile(shots[-1]["path"], picture)
            lines.append("ok  %-20s %-10s %s" % (stop, size, picture))
        game.end()
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--binary", default=os.path.join(here, "..", "build", "scarnfold"))
    p.add_argument("--out", default="/tmp/front-end-pics")
    p.add_argument("--sizes", default=",".join(SIZES), help="comma-separated WxH list")
    p.add_argument("--only", default="", help="journeys whose name contains this")
    p.add_argument("--jobs", type=int, default=3)
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    work = [(j, s) for j in JOURNEYS if a.only in j[0] for s in a.sizes.split(",") if s]
    # The long journeys first, so they do not end the run alone.
    work.sort(key=lambda w: w[0][0] not in ("win", "fail"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(run_journey, a.binary, a.out, j, s) for j, s in work]
        lines = [line for f in futures for line in f.result()]
    for line in sorted(lines, key=lambda l: l.split()[1:3]):
        print(line)
    return 1 if any(line.startswith("BAD") for line in lines) else 0


if __name__ == "__main__":
    sys.exit(main())
