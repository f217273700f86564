#!/usr/bin/env python3
"""Kill -9 durability check of Scarnfold's preference store.

Each worker keeps one data folder and plays rounds in it. A round starts the game, which writes
to the store, and kills it with SIGKILL at a random moment: right after a chosen write was
confirmed, plus a random delay. Four kinds of round:
  writes    a burst of --pref writes of random keys and values, in a known order;
  win       the autopilot wins a level and the script presses Next: "TotalScore" +600, then
            "Level" and "SavedLevel" move on (one transaction);
  purchase  the shop unlocks a character: the character and its price are one transaction;
  settings  the settings screen changes volumes, quality, the layout and a reset (which
            changes many keys at once), each change one transaction;
  window    the window's size and place saved as the game saves them when the player moves
            or resizes the window (the tests' window_saver program, next to the binary under
            tests/, runs the game's own code: a headless game has no window to move), all
            four values from one counter, so a store holding two saves' values is torn.
A write is confirmed when its `pref` event is in the trace (the game traces a write after it
returned). After each kill the store is opened as the game would open it, and it must hold
every confirmed value, nothing that was never written, and at most the one write that was in
flight when the kill came (and then exactly the value that write had). The file must pass
SQLite's integrity check, and the next start must not find it damaged.

A purchase or settings round is first played to its end in a copy of the data folder: its
trace gives the operations it makes (the `pref` events of one frame are one operation, the
rounds wait between clicks). After the kill the store must hold every operation confirmed
before the one in flight, and that one wholly or not at all: a store holding part of an
operation is "torn".

  tools/durability.py --binary build/scarnfold --kills 60 --jobs 2 --time-limit 50
  tools/durability.py --binary build/scarnfold --kills 1000 --jobs 4

Exit status: 0 when every check held, 1 when one did not, 2 for a usage error.
"""

import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

DURABILITY_KEYS = ["dur.%d" % i for i in range(8)] + ["TotalScore", "car2", "Eating"]
WIN_SCRIPT = ("until-active Success 240\nwait 1.5\nclick Nextlevel\n"
              "until-scene LevelSelection 5\nquit\n")
# The shop opens on character 0; each Next moves on one, and Unlock buys the one shown.
PURCHASE_STEPS = ["click UnLock", "click UnLockCars"]
SETTINGS_CLICKS = ["click MasterVolumeDown", "click MusicVolumeDown", "click EffectsVolumeDown",
                   "click SetQuality 0", "click SetQuality 2", "click SetLeftHanded 1",
                   "click SetLeftHanded 0", "click ResetSettings"]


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
    """The options of a round and the writes it will make, in order (None: a reference run
    tells them)."""
    pick = rng.random()
    if pick < 0.2:
        # Enough coins for the dearest character, and the character back on sale, so every
        # round can buy one.
        character = rng.randint(1, 3)
        script = "wait 0.3\n" + "\nwait 0.05\n".join(
            ["click NextPlayer"] * character + PURCHASE_STEPS) + "\nwait 0.3\nquit\n"
        options = ["--scene", "InAppurchase", "--ads", "offline", "--pref",
                   "TotalScore=%d" % rng.randint(3000, 90000), "--pref",
                   "car%d=0" % (character + 1)]
        return "purchase", options, None, script
    if pick < 0.4:
        clicks = [rng.choice(SETTINGS_CLICKS) for _ in range(rng.randint(3, 10))]
        script = ("wait 2.5\nclick OpenSettings\nwait 0.05\n" + "\nwait 0.05\n".join(clicks) +
                  "\nwait 0.05\nclick CloseSettings\nwait 0.1\nquit\n")
        return "settings", ["--scene", "Mainmenu", "--ads", "offline"], None, script
    if pick < 0.7:
        writes = [(rng.choice(DURABILITY_KEYS), rng.randrange(-1000000, 1000000))
                  for _ in range(rng.randint(5, 40))]
        options = ["--scene", "Mainmenu", "--seconds", "0.3"]
        for key, value in writes:
            options += ["--pref", "%s=%d" % (key, value)]
        return "writes", options, writes, ""
    # "Level" at the start, "TotalScore" +600 a second after the win, then "Level" and
    # "SavedLevel" moving on together (with the player's eating in between).
    level = rng.randrange(0, 9)
    options = ["--scene", "MainScene", "--autopilot", "--ads", "offline", "--seed",
               str(round_number), "--pref", "Level=%d" % level]
    return "win", options, None, WIN_SCRIPT


def operations_of(trace_lines):
    """The `pref` writes of a trace grouped into operations: those of one frame. Before the
    first frame (the --pref values, what the first scene writes as it starts) each write is
    its own."""
    operations = []
    last_frame = None
    for raw in trace_lines:
        try:
            event = json.loads(raw)
        except json.JSONDecodeError:
            continue
        if event.get("ev") != "pref":
            continue
        if event["frame"] != last_frame or event["frame"] == 0:
            operations.append([])
            last_frame = event["frame"]
        operations[-1].append((event["key"], event["value"]))
    return operations


def reference_operations(binary, folder, options, script_path, scratch, env):
    """The operations the round makes when nothing stops it, from a copy of the store."""
    copy = tempfile.mkdtemp(prefix="reference-", dir=scratch)
    for name in os.listdir(folder):
        if name.startswith("prefs.db"):
            shutil.copy2(os.path.join(folder, name), os.path.join(copy, name))
    command = [binary, "--headless", "--data-dir", copy, "--trace", "-", "--script",
               script_path] + options
    out = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                         check=False).stdout.decode("utf-8", "replace").splitlines()
    shutil.rmtree(copy, ignore_errors=True)
    return operations_of(out)


def check_operations(state, operations, confirmed, actual):
    """None when `actual` is `state` after whole operations only, as `confirmed` allows."""
    done = dict(state)
    count = 0
    for number, operation in enumerate(operations):
        if count + len(operation) <= len(confirmed):
            if confirmed[count:count + len(operation)] != operation:
                return "the round wrote %r where its reference wrote %r" % (
                    confirmed[count:count + len(operation)], operation)
            count += len(operation)
            done.update(operation)
            continue
        # The operation in flight: on disk wholly or not at all (wholly when some of its
        # events made it to the trace before the kill).
        whole = dict(done)
        whole.update(operation)
        if actual == whole or (actual == done and count == len(confirmed)):
            return None
        return "operation %d %r in flight: the store holds %r, not all or nothing of it" % (
            number, operation, {k: actual.get(k) for k in sorted(set(whole) | set(actual))
                                if actual.get(k) != done.get(k)})
    if len(confirmed) != count:
        return "more writes than the reference: %r" % confirmed[count:]
    if actual != done:
        return "after the whole round the store holds %r, not %r" % (actual, done)
    return None


WINDOW_KEYS = ("settings.window.width", "settings.window.height", "settings.window.x",
               "settings.window.y")


def window_of(n):
    return dict(zip(WINDOW_KEYS, (640 + n, 400 + n, n, 2 * n)))


def run_window_round(saver, folder, rng, state):
    """Window saves, killed mid-save. Returns what run_round returns."""
    process = subprocess.Popen([saver, folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    target = rng.randint(1, 12)
    saved = []
    for raw in process.stdout:
        if raw.startswith(b"saved "):
            saved.append(int(raw.split()[1]))
        if len(saved) == target:
            time.sleep(rng.choice([0, 0, 0.0001, 0.0002, 0.0005, 0.001]))
            process.send_signal(signal.SIGKILL)
            break
    process.wait()
    saved += [int(raw.split()[1]) for raw in process.stdout.read().splitlines()
              if raw.startswith(b"saved ")]
    process.stdout.close()
    actual, verdict = read_store(folder)
    problem = None if verdict == "ok" else "integrity check: " + verdict
    # A save writes the other settings too (their values as loaded); progress stays.
    others = {k: v for k, v in actual.items() if not k.startswith("settings.")}
    before = {k: v for k, v in state.items() if not k.startswith("settings.")}
    if others != before:
        problem = "window round: progress changed: %r" % others
    last = saved[-1] if saved else state.get("settings.window.x", 0)
    # The last confirmed save, or the one in flight when the kill came; all four of one save.
    x = actual.get("settings.window.x", 0)
    window = {k: actual.get(k) for k in WINDOW_KEYS}
    if window != window_of(x):
        problem = "window round: a size and a place of different saves: %r" % window
    elif x not in (last, (last + 1) % 4000):
        problem = "window round: the store holds save %d after save %d was confirmed" % (x, last)
    return len(saved) * len(WINDOW_KEYS), problem, actual, True, "window"


def run_round(binary, folder, rng, state, round_number, scratch, saver=None):
    """One start and kill. Returns (confirmed writes, problem or None, new state)."""
    if saver and rng.random() < 0.15:
        return run_window_round(saver, folder, rng, state)
    kind, options, writes, script = plan_round(rng, state, round_number)
    command = [binary, "--headless", "--data-dir", folder, "--trace", "-"] + options
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    operations = None
    if script:
        script_path = os.path.join(scratch, "script-%d.txt" % threading.get_ident())
        with open(script_path, "w") as f:
            f.write(script)
        command += ["--script", script_path]
        if writes is None:
            operations = reference_operations(binary, folder, options, script_path, scratch, env)
            writes = [w for operation in operations for w in operation]
    # Kill right after write `target` was confirmed (0: counted from the start), plus a delay:
    # mostly a few milliseconds, so the kill lands inside the next write.
    target = rng.randint(0, len(writes))
    if kind == "win" and target >= 1 and rng.random() < 0.5:
        delay = rng.uniform(0, 1.0)  # somewhere in the hunt, before the win's writes
    else:
        delay = rng.choice([0, 0, 0.0001, 0.0005, 0.001, 0.002, 0.005, 0.02])
    stderr_file = tempfile.TemporaryFile(dir=scratch)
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
    if operations is not None:
        differing = set()
        torn = check_operations(state, operations, confirmed, actual)
        if torn:
            problem = "%s round: %s" % (kind, torn)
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
    return len(confirmed), problem, actual, status == -signal.SIGKILL, kind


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
    saver = os.path.join(os.path.dirname(binary), "tests", "window_saver")
    if not os.access(saver, os.X_OK):
        print("durability: no %s, so no window rounds" % saver, file=sys.stderr)
        saver = None
    started = time.monotonic()
    lock = threading.Lock()
    totals = {"kills": 0, "ended": 0, "confirmed": 0, "rounds": 0}
    problems = []
    by_kind = {}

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
            count, problem, state, was_killed, kind = run_round(binary, folder, rng, state,
                                                                round_number, scratch, saver)
            with lock:
                totals["kills"] += 1 if was_killed else 0
                if was_killed:
                    by_kind[kind] = by_kind.get(kind, 0) + 1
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
    print("durability: kills by round: " +
          ", ".join("%s %d" % (k, by_kind[k]) for k in sorted(by_kind)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
