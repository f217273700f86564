#!/usr/bin/env python3
"""Kill -9 durability check of Scarnfold's preference store.

Each worker keeps one data folder and plays rounds in it. A round starts the game, which writes
to the store, and kills it with SIGKILL at a random moment: right after a chosen write was
confirmed, plus a random delay. Two kinds of round:
  writes  a burst of --pref writes of random keys and values, in a known order;
  win     the autopilot wins a level and the script presses Next: "TotalScore" +600, then
          "Level" and "SavedLevel" move on.
A write is confirmed when its `pref` event is in the trace (the game traces a write after it
returned). After each kill the store is opened as the game would open it, and it must hold
every confirmed value, nothing that was never written, and at most the one write that was in
flight when the kill came (and then exactly the value that write had). The file must pass
SQLite's integrity check, and the next start must not find it damaged.

  tools/durability.py --binary build/scarnfold --kills 60 --jobs 2 --time-limit 50
  tools/durability.py --binary build/scarnfold --kills 1000 --jobs 4

Exit status: 0 when every check held, 1 when one did not, 2 for a usage error.
"""

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

INT_MAX = 2**31 - 1
DURABILITY_KEYS = ["dur.%d" % i for i in range(8)] + ["TotalScore", "car2", "Eating"]
WIN_SCRIPT = ("until-active Success 240\nwait 1.5\nclick Nextlevel\n"
              "until-scene LevelSelection 5\nquit\n")


def read_store(folder):
    """The store's values and its integrity verdict, read as the game reads it (WAL and all)."""
    path = os.path.join(folder, "prefs.db")
    if not os.path.exists(path):
        return {}, "ok"
    db = sqlite3.connect(path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        tables = db.execute("SELECT name FROM sqlite_master WHERE name = 'prefs'").fetchall()
        values = dict(db.execute("SELECT key, value FROM prefs").fetchall()) if tables else {}
    finally:
        db.close()
    return values, verdict


def plan_round(rng, state, round_number):
    """The options of a round and the writes it will make, in order."""
    if rng.random() < 0.5:
        writes = [(rng.choice(DURABILITY_KEYS), rng.randrange(-1000000, 1000000))
                  for _ in range(rng.randint(5, 40))]
        options = ["--scene", "Mainmenu", "--seconds", "0.3"]
        for key, value in writes:
            options += ["--pref", "%s=%d" % (key, value)]
        return "writes", options, writes, ""
    level = rng.randrange(0, 9)
    balance = min(INT_MAX, state.get("TotalScore", 0) + 600)
    writes = [("Level", level), ("TotalScore", balance), ("Level", level + 1)]
    if state.get("SavedLevel", 0) < level + 1:
        writes.append(("SavedLevel", level + 1))
    options = ["--scene", "MainScene", "--autopilot", "--ads", "offline", "--seed",
               str(round_number), "--pref", "Level=%d" % level]
    return "win", options, writes, WIN_SCRIPT


def run_round(binary, folder, rng, state, round_number, scratch):
    """One start and kill. Returns (confirmed writes, problem or None, new state)."""
    kind, options, writes, script = plan_round(rng, state, round_number)
    command = [binary, "--headless", "--data-dir", folder, "--trace", "-"] + options
    if script:
        script_path = os.path.join(scratch, "script-%d.txt" % os.getpid())
        with open(script_path, "w") as f:
            f.write(script)
        command += ["--script", script_path]
    # Kill right after write `target` was confirmed (0: counted from the start), plus a delay:
    # mostly a few milliseconds, so the kill lands inside the next write.
    target = rng.randint(0, len(writes))
    if kind == "win" and target >= 1 and rng.random() < 0.5:
        delay = rng.uniform(0, 1.0)  # somewhere in the hunt, before the win's writes
    else:
        delay = rng.choice([0, 0, 0.0001, 0.0005, 0.001, 0.002, 0.005, 0.02])
    stderr_file = tempfile.TemporaryFile(dir=scratch)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=stderr_file, env=env)
    confirmed = []
    killed = threading.Event()

    def kill_after(seconds):
        time.sleep(seconds)
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
        killed.set()

    if target == 0:
        threading.Thread(target=kill_after, args=(delay,), daemon=True).start()
    for raw in process.stdout:
        try:
            event = json.loads(raw)
        except json.JSONDecodeError:
            continue  # a line cut by the kill
        if event.get("ev") != "pref":
            continue
        confirmed.append((event["key"], event["value"]))
        if len(confirmed) == target and not killed.is_set():
            threading.Thread(target=kill_after, args=(delay,), daemon=True).start()
    status = process.wait()
    stderr_file.seek(0)
    stderr_text = stderr_file.read().decode("utf-8", "replace")
    stderr_file.close()

    problem = None
    if kind == "writes" and confirmed != writes[:len(confirmed)]:
        problem = "the writes came in another order: %r" % confirmed[:5]
    for mark in ("is damaged", "is not a database", "moved it to", "runtime error",
                 "AddressSanitizer"):
        if mark in stderr_text:
            problem = "the start said: " + stderr_text.strip().splitlines()[-1]

    expected = dict(state)
    for key, value in confirmed:
        expected[key] = value
    actual, verdict = read_store(folder)
    if verdict != "ok":
        problem = "integrity check: " + verdict
    differing = {k for k in set(expected) | set(actual) if expected.get(k) != actual.get(k)}
    if differing:
        # Allowed: exactly the write that was in flight, with exactly its value. In a hunt the
        # player's eating also writes "Eating" (the character's number) between the planned
        # writes.
        planned_done = [w for w in confirmed if w[0] != "Eating"] if kind == "win" else confirmed
        in_flight = writes[len(planned_done)] if len(planned_done) < len(writes) else None
        allowed = (in_flight is not None and differing == {in_flight[0]}
                   and actual.get(in_flight[0]) == in_flight[1])
        if kind == "win" and differing == {"Eating"} and 0 <= actual.get("Eating", -1) <= 16:
            allowed = True
        if not allowed:
            lost = {k: (expected.get(k), actual.get(k)) for k in sorted(differing)}
            problem = "after %d confirmed writes (%s round): expected/actual %r" % (
                len(confirmed), kind, lost)
    return len(confirmed), problem, actual, status == -signal.SIGKILL


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/scarnfold")
    parser.add_argument("--kills", type=int, default=60,
                        help="rounds whose game was killed (rounds that end first do not count)")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--time-limit", type=float, default=0.0,
                        help="wall seconds; no new round starts after it (0: none)")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        print("durability: no binary at %s" % args.binary, file=sys.stderr)
        return 2
    binary = os.path.abspath(args.binary)
    started = time.monotonic()
    lock = threading.Lock()
    totals = {"kills": 0, "ended": 0, "confirmed": 0, "rounds": 0}
    problems = []

    def worker(number):
        rng = random.Random(args.seed * 7919 + number)
        scratch = tempfile.mkdtemp(prefix="scarnfold-durability-")
        folder = os.path.join(scratch, "data")
        os.makedirs(folder)
        state = {}
        round_number = 0
        while True:
            with lock:
                if totals["kills"] >= args.kills or problems:
                    return
                if args.time_limit and time.monotonic() - started >= args.time_limit:
                    return
                totals["rounds"] += 1
            round_number += 1
            count, problem, state, was_killed = run_round(binary, folder, rng, state,
                                                          round_number, scratch)
            with lock:
                totals["kills"] += 1 if was_killed else 0
                totals["ended"] += 0 if was_killed else 1
                totals["confirmed"] += count
                if problem:
                    problems.append("worker %d round %d: %s (folder %s)" %
                                    (number, round_number, problem, folder))
                if was_killed and totals["kills"] % 100 == 0:
                    print("durability: %d kills, %d confirmed writes checked, %.0f s" %
                          (totals["kills"], totals["confirmed"], time.monotonic() - started),
                          flush=True)

    threads = [threading.Thread(target=worker, args=(n,)) for n in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for p in problems:
        print("durability: FAILED " + p)
    print("durability: %d kills (and %d rounds that ended before their kill), %d confirmed writes "
          "checked, %d lost or torn, %.0f s wall" %
          (totals["kills"], totals["ended"], totals["confirmed"], len(problems),
           time.monotonic() - started))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
