#!/usr/bin/env python3
"""The balance table of the ten hunts: lets both built-in players (--autopilot careful and
--autopilot reckless) play every level with every seed, headless, and prints per level and
player how many seeds it won, how much of the countdown it used (min / median / max), how much
life it had left (min / median), how long it spent within 24 units of a live target (median
seconds, and as a share of the hunt), and what ended the runs it lost. It also prints, for
every two seeds, in how many levels the first target hunted differs.

    tools/hunt_balance.py [--binary build/scarnfold] [--levels 0-9] [--seeds 1-10] [--jobs 6]
                          [--players careful,reckless] [--markdown]

The targets it checks: the careful player wins at least 9 of 10 seeds in every level, with a
median life left of at least 80% in level 0 and at most 60% in level 9; the reckless player
wins levels 0 and 1 at least 8 times in 10 and loses at least 3 of 10 in each of levels 7 to 9;
at least 35% of the careful player's hunts is spent within 24 units of a live target; between
any two seeds the first target differs in at least half the levels. The exit status is 0 when
all of them hold, 1 otherwise.
"""

import argparse
import concurrent.futures
import itertools
import os
import re
import statistics
import subprocess
import sys
import tempfile

# Each level's time limit (the level records), to turn "N s left" into a share used.
TIME_LIMITS = [180, 180, 180, 180, 240, 180, 210, 240, 240, 300]
RESULT = re.compile(r"(WON|LOST) with (-?\d+) s left and (\d+)% life"
                    r"(?:, (\d+(?:\.\d+)?) s near a target)?(?: \(([^)]*)\))?")
FIRST = re.compile(r"hunting (\S+) \(")


def parse_range(text):
    if "-" in text:
        low, high = text.split("-", 1)
        return list(range(int(low), int(high) + 1))
    return [int(part) for part in text.split(",")]


def play(binary, player, level, seed):
    with tempfile.TemporaryDirectory(prefix="hunt-balance-") as data:
        run = subprocess.run(
            [binary, "--headless", "--scene", "MainScene", "--autopilot", player, "--ads",
             "offline", "--seed", str(seed), "--pref", f"Level={level}", "--data-dir", data,
             "--seconds", str(TIME_LIMITS[level] + 60)],
            capture_output=True, text=True, timeout=900)
    match = None
    first = None
    for line in run.stdout.splitlines():
        # The first result is this level's (a player with no script goes on to the next).
        match = match or RESULT.search(line)
        if first is None:
            hunted = FIRST.search(line)
            if hunted:
                first = hunted.group(1)
    if match is None:
        return player, level, seed, None
    left = max(0.0, float(match.group(2)))
    used = (TIME_LIMITS[level] - left) / TIME_LIMITS[level]
    near = float(match.group(4)) if match.group(4) else 0.0
    elapsed = max(1.0, TIME_LIMITS[level] - left)
    return player, level, seed, {
        "won": match.group(1) == "WON", "used": used, "life": int(match.group(3)),
        "near": near, "near_share": near / elapsed, "cause": match.group(5) or "",
        "first": first}


def summarise(runs):
    wins = [r for r in runs if r and r["won"]]
    used = sorted(r["used"] for r in runs if r)
    life = sorted(r["life"] for r in runs if r)
    near = sorted(r["near"] for r in runs if r)
    share = sum(r["near"] for r in runs if r) / max(
        1e-9, sum(r["used"] * 1.0 for r in runs if r) * 1.0)
    causes = {}
    for r in runs:
        if r and not r["won"]:
            causes[r["cause"] or "?"] = causes.get(r["cause"] or "?", 0) + 1
    return wins, used, life, near, causes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join("build", "scarnfold"))
    parser.add_argument("--levels", default="0-9")
    parser.add_argument("--seeds", default="1-10")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--players", default="careful,reckless")
    parser.add_argument("--markdown", action="store_true", help="print Markdown tables")
    args = parser.parse_args()
    levels = parse_range(args.levels)
    seeds = parse_range(args.seeds)
    players = args.players.split(",")

    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(play, args.binary, p, level, seed)
                for p in players for level in levels for seed in seeds]
        for job in concurrent.futures.as_completed(jobs):
            player, level, seed, outcome = job.result()
            results[(player, level, seed)] = outcome

    ok = True
    for player in players:
        print(f"\n{player}")
        print("| level | won | countdown used min / median / max | life left min / median |"
              " s within 24 u of a live target (median) | share of the hunt | losses |")
        print("| --- | --- | --- | --- | --- | --- | --- |")
        for level in levels:
            runs = [results[(player, level, s)] for s in seeds]
            wins, used, life, near, causes = summarise(runs)
            total_near = sum(r["near"] for r in runs if r)
            total_time = sum(r["used"] * TIME_LIMITS[level] for r in runs if r)
            share = total_near / total_time if total_time > 0 else 0.0
            shares = (f"{used[0] * 100:.0f}% / {statistics.median(used) * 100:.0f}% / "
                      f"{used[-1] * 100:.0f}%") if used else "-"
            lives = f"{life[0]}% / {statistics.median(life):.0f}%" if life else "-"
            nears = f"{statistics.median(near):.1f}" if near else "-"
            lost = ", ".join(f"{n} {c}" for c, n in sorted(causes.items())) or "-"
            print(f"| {level} | {len(wins)} / {len(seeds)} | {shares} | {lives} | {nears} |"
                  f" {share * 100:.0f}% | {lost} |")
            n = len(seeds)
            med_life = statistics.median(life) if life else 0
            if player == "careful":
                ok &= len(wins) >= n - n // 10
                ok &= share >= 0.35
                if level == 0:
                    ok &= med_life >= 80
                if level == 9:
                    ok &= med_life <= 60
            if player == "reckless":
                if level in (0, 1):
                    ok &= len(wins) >= 0.8 * n
                if level in (7, 8, 9):
                    ok &= n - len(wins) >= 0.3 * n
            if any("church" in c for c in causes) and player == "careful":
                ok = False

    if "careful" in players and len(seeds) > 1:
        worst = None
        for a, b in itertools.combinations(seeds, 2):
            differ = sum(1 for level in levels
                         if (results[("careful", level, a)] or {}).get("first") !=
                         (results[("careful", level, b)] or {}).get("first"))
            if worst is None or differ < worst[0]:
                worst = (differ, a, b)
        print(f"\nfirst target hunted (careful): the two seeds most alike are {worst[1]} and "
              f"{worst[2]}, differing in {worst[0]} of {len(levels)} levels")
        ok &= worst[0] * 2 >= len(levels)
    print("\nall targets hold" if ok else "\nsome targets do not hold")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
