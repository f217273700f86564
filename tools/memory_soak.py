#!/usr/bin/env python3
"""Memory soak: the autopilot plays level after level in one offscreen run, and the resident
memory of the process is read after every play.

Each play ends on the level's end panel; the next starts from it by Restart, Next or Home (and
back through the menus to the level selection), in turn. After each play's end panel the
script writes a `dump`; when that event reaches the trace, this tool reads VmRSS of the game.
It passes when the memory after the last play is within --tolerance (10 %) of the memory after
the first.

    tools/memory_soak.py [--binary build/scarnfold] [--plays 20] [--window 1280x720]
                         [--step 0.05] [--quality high] [--tolerance 0.10]

Exit status 0 when the memory held, 1 when it grew, 2 when the run itself failed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

LEVELS = 10


def build_script(plays):
    """Plays 1..N: the first is the level the run starts in (level 0)."""
    lines = []
    level = 0
    for play in range(plays):
        lines += [f"# play {play + 1}: level {level}",
                  "until-active Success 400",
                  "wait 2",
                  "dump"]
        if play == plays - 1:
            break
        way = ("Restart", "Nextlevel", "Home")[play % 3]
        if way == "Restart":
            lines += ["click Restart"]
        elif way == "Nextlevel":
            # The next level is picked on the level selection.
            level = (level + 1) % LEVELS
            lines += ["click Nextlevel",
                      "until-scene LevelSelection 30", "wait 0.5", f"click PlayLevel {level}"]
        else:
            lines += ["click Home",
                      "until-scene Mainmenu 30", "wait 2.5", "click Play",
                      "until-scene InAppurchase 30", "wait 0.5", "click Play",
                      "until-scene LevelSelection 30", "wait 0.5", f"click PlayLevel {level}"]
        # Every way into a level goes through the loading screen.
        lines += ["until-scene Loading 30", "until-scene MainScene 60", "wait 0.5"]
    lines += ["quit"]
    return "\n".join(lines) + "\n"


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "scarnfold"))
    parser.add_argument("--plays", type=int, default=20)
    parser.add_argument("--window", default="1280x720")
    parser.add_argument("--step", default="0.05", help="game seconds a frame (offscreen)")
    parser.add_argument("--quality", default="high")
    parser.add_argument("--tolerance", type=float, default=0.10)
    args = parser.parse_args()

    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    with tempfile.TemporaryDirectory(prefix="scarnfold-soak-") as data:
        script = os.path.join(data, "soak.script")
        with open(script, "w") as f:
            f.write(build_script(args.plays))
        # Every level unlocked, so Home and the level selection can reach each of them; the
        # first play is level 0.
        command = [args.binary, "--offscreen", "--scene", "MainScene", "--autopilot",
                   "--ads", "offline", "--window", args.window, "--step", args.step,
                   "--quality", args.quality, "--data-dir", data, "--script", script,
                   "--trace", "-", "--pref", "SavedLevel=9", "--pref", "Level=0"]
        game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                env=env, text=True)
        figures = []
        for line in game.stdout:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if event.get("ev") == "dump":
                figures.append(rss_mb(game.pid))
                print(f"play {len(figures):2d}: {figures[-1]:7.1f} MB at {event['t']:.0f} s "
                      f"of game time", flush=True)
            elif event.get("ev") == "error":
                print("script error:", event.get("text"), file=sys.stderr)
        status = game.wait()
    if status != 0 or len(figures) < 2:
        print(f"the run failed (status {status}, {len(figures)} plays)", file=sys.stderr)
        return 2
    first, last = figures[0], figures[-1]
    growth = (last - first) / first
    print(f"after the first play {first:.1f} MB, after the last {last:.1f} MB "
          f"({growth * 100:+.1f} %), highest {max(figures):.1f} MB")
    return 0 if growth <= args.tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
