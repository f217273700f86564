#!/usr/bin/env python3
"""The balance table of the ten hunts: lets the built-in player (--autopilot) play every level
with every seed, headless, and prints per level how many seeds it won, how much of the
countdown it had used at the win (min / median / max) and how much life it had left.

    tools/hunt_balance.py [--binary build/scarnfold] [--levels 0-9] [--seeds 1-10] [--jobs 6]
                          [--markdown]

A level passes when it is won in at least 9 of the seeds with 25% to 75% of its countdown used
at every win. The exit status is 0 when every level passes, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile

# Each level's time limit (the level catalogue), to turn "N s left" into a share used.
TIME_LIMITS = [180, 180, 180, 180, 240, 180, 210, 240, 240, 300]
RESULT = re.compile(r"(WON|LOST) with (-?\d+) s left and (\d+)% life")


def parse_range(text):
    if "-" in text:
        low, high = text.split("-", 1)
        return list(range(int(low), int(high) + 1))
    return [int(part) for part in text.split(",")]


def play(binary, level, seed):
    with tempfile.TemporaryDirectory(prefix="hunt-balance-") as data:
        run = subprocess.run(
            [binary, "--headless", "--scene", "MainScene", "--autopilot", "--ads", "offline",
             "--seed", str(seed), "--pref", f"Level={level}", "--data-dir", data,
             "--seconds", str(TIME_LIMITS[level] + 60)],
            capture_output=True, text=True, timeout=600)
    match = None
    for line in run.stdout.splitlines():
        match = RESULT.search(line) or match
    if match is None:
        return level, seed, None
    won = match.group(1) == "WON"
    left = float(match.group(2))
    life = int(match.group(3))
    return level, seed, (won, (TIME_LIMITS[level] - left) / TIME_LIMITS[level], life)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join("build", "scarnfold"))
    parser.add_argument("--levels", default="0-9")
    parser.add_argument("--seeds", default="1-10")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    args = parser.parse_args()
    levels = parse_range(args.levels)
    seeds = parse_range(args.seeds)

    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(play, args.binary, level, seed) for level in levels for seed in seeds]
        for job in concurrent.futures.as_completed(jobs):
            level, seed, outcome = job.result()
            results[(level, seed)] = outcome

    if args.markdown:
        print("| level | seeds won | countdown used min / median / max | life left min / median |"
              " verdict |")
        print("| --- | --- | --- | --- | --- |")
    else:
        print(f"{'level':>5}  {'won':>5}  {'used min/median/max':>21}  {'life min/median':>15}"
              "  verdict")
    all_pass = True
    for level in levels:
        wins = [results[(level, s)] for s in seeds if results[(level, s)] and results[(level, s)][0]]
        used = sorted(w[1] for w in wins)
        life = sorted(w[2] for w in wins)
        in_band = all(0.25 <= u <= 0.75 for u in used)
        passed = len(wins) >= len(seeds) - 1 and in_band
        all_pass = all_pass and passed
        if used:
            shares = (f"{used[0] * 100:3.0f}% / {statistics.median(used) * 100:3.0f}% / "
                      f"{used[-1] * 100:3.0f}%")
            lives = f"{life[0]:3d}% / {statistics.median(life):3.0f}%"
        else:
            shares, lives = "-", "-"
        verdict = "ok" if passed else "FAILS"
        if args.markdown:
            print(f"| {level} | {len(wins)} / {len(seeds)} | {shares} | {lives} | {verdict} |")
        else:
            print(f"{level:>5}  {len(wins):>2}/{len(seeds):<2}  {shares:>21}  {lives:>15}  {verdict}")
        lost = [s for s in seeds if not (results[(level, s)] and results[(level, s)][0])]
        out_of_band = [s for s in seeds if results[(level, s)] and results[(level, s)][0]
                       and not 0.25 <= results[(level, s)][1] <= 0.75]
        if (lost or out_of_band) and not args.markdown:
            print(f"       seeds lost: {lost or '-'}; out of the 25-75% band: {out_of_band or '-'}")
    return 0 if all_pass else 1


if __name__ == "__main__":
    sys.exit(main())
