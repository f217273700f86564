#!/usr/bin/env python3
"""Memory soak: the autopilot plays level after level in one run (offscreen, or --headless),
and the resident memory of the process is read at the start and after every play.

Each play ends on the level's end panel; the next starts from it by Restart, Next or Home (and
back through the menus to the level selection), in turn. The script writes a `dump` once the
first level has loaded (the start) and after each play's end panel; when that event reaches the
trace, this tool reads VmRSS of the game.

It prints the memory at the start, after the first play and after the last, and the steady
growth: the least-squares slope of the memory over plays 3 to the last (the first plays fill
the caches, the allocator's pools and the driver's buffers, and vary from run to run). It fails
when that slope reaches --max-growth (1 MB a play).

    tools/memory_soak.py [--binary build/scarnfold] [--plays 20] [--headless]
                         [--window 1280x720] [--step 0.05] [--quality high] [--max-growth 1.0]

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
    lines = ["until-scene MainScene 60", "wait 0.5", "# the start", "dump"]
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


def memory_mb(pid):
    """The game's own memory (RssAnon: what it allocated) and its whole resident size (VmRSS,
    which also counts the pages of the program and its libraries as new code paths run them
    in: not memory the game keeps)."""
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("RssAnon", "VmRSS"):
                figures[key] = int(value.split()[0]) / 1024.0
    return figures.get("RssAnon", 0.0), figures.get("VmRSS", 0.0)


def slope(values, first_index):
    """The least-squares slope of values[first_index:] against their play numbers."""
    points = list(enumerate(values))[first_index:]
    if len(points) < 2:
        return 0.0
    n = len(points)
    mean_x = sum(x for x, _ in points) / n
    mean_y = sum(y for _, y in points) / n
    sxx = sum((x - mean_x) ** 2 for x, _ in points)
    sxy = sum((x - mean_x) * (y - mean_y) for x, y in points)
    return sxy / sxx


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "scarnfold"))
    parser.add_argument("--plays", type=int, default=20)
    parser.add_argument("--headless", action="store_true",
                        help="no window, no GPU: the game's own memory alone")
    parser.add_argument("--window", default="1280x720")
    parser.add_argument("--step", default="0.05", help="game seconds a frame")
    parser.add_argument("--quality", default="high")
    parser.add_argument("--max-growth", type=float, default=1.0,
                        help="MB a play, from play 3 on, at which the soak fails")
    parser.add_argument("--steady-from", type=int, default=3,
                        help="the first play of the steady growth")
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
        mode = ["--headless"] if args.headless else [
            "--offscreen", "--window", args.window, "--quality", args.quality]
        command = [args.binary, *mode, "--scene", "MainScene", "--autopilot",
                   "--ads", "offline", "--step", args.step, "--data-dir", data,
                   "--script", script, "--trace", "-", "--pref", "SavedLevel=9",
                   "--pref", "Level=0"]
        game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                env=env, text=True)
        start = None
        figures = []
        resident = []
        for line in game.stdout:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if event.get("ev") == "dump":
                mb, rss = memory_mb(game.pid)
                if start is None:
                    start = mb
                    print(f"start  : {mb:7.1f} MB (resident {rss:.1f} MB)", flush=True)
                    continue
                figures.append(mb)
                resident.append(rss)
                print(f"play {len(figures):2d}: {mb:7.1f} MB (resident {rss:.1f} MB) at "
                      f"{event['t']:.0f} s of game time", flush=True)
            elif event.get("ev") == "error":
                print("script error:", event.get("text"), file=sys.stderr)
        status = game.wait()
    if status != 0 or start is None or len(figures) < args.plays:
        print(f"the run failed (status {status}, {len(figures)} of {args.plays} plays)",
              file=sys.stderr)
        return 2
    growth = slope(figures, args.steady_from - 1)
    print(f"the game's own memory: start {start:.1f} MB, after the first play {figures[0]:.1f} "
          f"MB, after the last {figures[-1]:.1f} MB, highest {max(figures):.1f} MB; from play "
          f"{args.steady_from} on {growth:+.3f} MB a play (fails at {args.max_growth:.1f}); "
          f"resident in all {resident[0]:.1f} -> {resident[-1]:.1f} MB "
          f"({slope(resident, args.steady_from - 1):+.3f} MB a play)")
    return 0 if growth < args.max_growth else 1


if __name__ == "__main__":
    sys.exit(main())
