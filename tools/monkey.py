#!/usr/bin/env python3
"""A monkey for Scarnfold: random but plausible play, with hostile values, against a build
(best the sanitizer build), in parallel and under a time limit.

Each run starts the game headless with random options (a scene, extreme --pref values, an odd
frame step, an ad mode and latency, sometimes a damaged or odd store file) and drives it through
standard input a line at a time. Before each move it asks for a `dump` and picks what a person
could do from what the dump says is reachable: the clickable handlers, the hold buttons, the
stick, keys, closing an ad, loading a scene, waiting, and now and then a junk line. The game
runs with --keep-going, so a move that missed (the button went away meanwhile) or a junk line
is a clean script error that the run survives; a run ends with `quit` (status 0, or 2 after
script errors).

A crash, a sanitizer report or a hang is a fault. For each fault the monkey keeps the run's
script and options in the output folder and cuts the script down to a minimal one that still
shows the same fault (replay: the command in its `replay.sh`).

  tools/monkey.py --binary build-sanitize/scarnfold --seed 1 --jobs 2 --time-limit 150
  tools/monkey.py --binary build-asan/scarnfold --jobs 6 --commands 1000000 --time-limit 3000

Exit status: 0 when no fault was found, 1 when one was, 2 for a usage error.
"""

import argparse
import json
import os
import queue
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

INT_MAX = 2**31 - 1
INT_MIN = -(2**31)
KEYS = ["TotalScore", "SavedLevel", "Level", "car1", "car2", "car3", "car4", "Eating",
        "settings.music", "settings.quality", "settings.volume", "settings.left_handed"]
VALUES = [0, 1, 2, 3, 8, 9, 10, -1, 599, 600, 1799, 1800, 2999, 3000, 1000000, INT_MAX,
          INT_MAX - 1, INT_MIN, INT_MIN + 1]
STEPS = ["0.016666666666666666", "0.016666666666666666", "0.033333333333333333", "0.02",
         "0.001", "0.0011", "0.05", "0.1", "0.25", "0.5", "1"]
LATENCIES = ["0", "0.01", "0.5", "1", "1", "3", "600"]
KEY_NAMES = ["Escape", "T", "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "J",
             "K", "L", "C", "P", "V", "Return", "GamepadA", "Tab", "F11", "Q"]
JUNK = [
    "frobnicate 1",
    "wait -1",
    "wait nan",
    "wait 1e300",
    "stick inf 0",
    "click",
    "key T sideways",
    "ad open",
    "until-scene",
    "load",
    "dump extra",
    "\udcff\udcfe\udc80 bytes",
    "click " + "A" * 100000,
    "load " + "\udcc3(" * 1000,
]
SANITIZER_MARKS = ["runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                   "AddressSanitizer:DEADLYSIGNAL", "UndefinedBehaviorSanitizer"]


def sanitizer_report(stderr_text):
    for line in stderr_text.splitlines():
        if any(mark in line for mark in SANITIZER_MARKS):
            return line.strip()
    return None


def fault_kind(status, stderr_text, hung):
    """A short name for what went wrong, or None for a clean end (0, or 2: a script error)."""
    if hung:
        return "hang"
    report = sanitizer_report(stderr_text)
    if report:
        # The place without addresses, so that the same fault matches across runs.
        return "sanitizer: " + report.split(" 0x")[0][:200]
    if status not in (0, 2):
        return "exit status %d" % status
    return None


class Game:
    """One run of the binary, driven a line at a time."""

    def __init__(self, binary, options, data_dir, timeout):
        self.timeout = timeout
        self.lines = queue.Queue()
        self.stderr_file = tempfile.TemporaryFile()
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        env.setdefault("SDL_VIDEODRIVER", "dummy")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.process = subprocess.Popen(
            [binary, "--headless", "--script", "-", "--trace", "-", "--data-dir", data_dir]
            + options,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr_file, env=env)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.last_t = 0.0
        self.ended = False

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw)
        self.lines.put(None)

    def send(self, line):
        """False when the game no longer reads (it ended)."""
        try:
            self.process.stdin.write(line.encode("utf-8", "surrogateescape") + b"\n")
            self.process.stdin.flush()
            return True
        except (BrokenPipeError, OSError):
            return False

    def next_dump(self):
        """The next dump event; None when the game ended first; raises TimeoutError."""
        deadline = time.monotonic() + self.timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError()
            try:
                raw = self.lines.get(timeout=left)
            except queue.Empty:
                raise TimeoutError()
            if raw is None:
                self.ended = True
                return None
            try:
                event = json.loads(raw.decode("utf-8"))
            except (UnicodeDecodeError, json.JSONDecodeError) as e:
                raise ValueError("trace line is not JSON in UTF-8 (%s): %r" % (e, raw[:200]))
            self.last_t = event.get("t", self.last_t)
            if event.get("ev") == "dump":
                return event

    def finish(self, hung):
        if hung and self.process.poll() is None:
            self.process.kill()
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            status = self.process.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
            hung = True
        # Drain what is left of the trace for the game time.
        while not self.ended:
            try:
                raw = self.lines.get(timeout=5)
            except queue.Empty:
                break
            if raw is None:
                self.ended = True
                break
            try:
                self.last_t = json.loads(raw.decode("utf-8")).get("t", self.last_t)
            except (UnicodeDecodeError, json.JSONDecodeError):
                pass
        self.stderr_file.seek(0)
        stderr_text = self.stderr_file.read().decode("utf-8", "replace")
        self.stderr_file.close()
        return (status if status >= 0 else 128 - status), stderr_text, hung


def random_options(rng, scenes):
    # Script errors do not end the run: a move that missed (the button went away meanwhile) or a
    # junk line is reported and the run goes on, so one start-up serves many moves.
    options = ["--keep-going", "--scene", rng.choice(scenes), "--seed", str(rng.randrange(2**32))]
    for _ in range(rng.choice([0, 0, 1, 2, 4])):
        options += ["--pref", "%s=%d" % (rng.choice(KEYS), rng.choice(VALUES))]
    options += ["--step", rng.choice(STEPS)]
    options += ["--ads", rng.choice(["online", "online", "offline", "flaky", "nofill"])]
    options += ["--ad-latency", rng.choice(LATENCIES)]
    return options


def prepare_data_dir(rng, folder):
    """Sometimes the store is damaged or odd: the game must start anyway."""
    store = os.path.join(folder, "prefs.db")
    roll = rng.random()
    if roll < 0.03:
        os.mkfifo(store)
    elif roll < 0.05:
        os.mkdir(store)
    elif roll < 0.08:
        with open(store, "wb") as f:
            f.write(bytes(rng.randrange(256) for _ in range(rng.choice([1, 100, 4096]))))
    elif roll < 0.10:
        with open(store, "wb") as f:
            f.write(b"SQLite format 3\x00" + bytes(rng.randrange(256) for _ in range(2000)))


def choose_move(rng, dump, scenes):
    """One script line a person could send now, from what the dump says is reachable."""
    controls = dump.get("controls", {})
    if rng.random() < 0.03:
        return rng.choice(JUNK)
    if controls.get("ad_covers"):
        return "ad close" if rng.random() < 0.7 else "wait %.3f" % rng.uniform(0, 0.5)
    moves = []
    clicks = controls.get("click", [])
    if clicks:
        moves += [lambda: "click " + rng.choice(clicks)] * 6
    downs = controls.get("down", [])
    ups = controls.get("up", [])
    if downs:
        moves += [lambda: "down " + rng.choice(downs)] * 2
    if ups:
        moves += [lambda: "up " + rng.choice(ups)] * 2
    if controls.get("stick"):
        def stick():
            if rng.random() < 0.05:
                return "stick %s %s" % (rng.choice(["1e308", "-1e308", "5", "-3"]),
                                        rng.choice(["1e-300", "0", "-2"]))
            return "stick %.4f %.4f" % (rng.uniform(-1.2, 1.2), rng.uniform(-1.2, 1.2))
        moves += [stick] * 4
    moves += [lambda: "key %s %s" % (rng.choice(KEY_NAMES), rng.choice(["down", "up", "tap"]))] * 2
    moves += [lambda: "wait %s" % rng.choice(["0", "0.016", "0.05", "0.1", "0.3", "0.7", "1.5",
                                              "1e-9"])] * 4
    active = [name for name in dump.get("active", []) if name and not any(c.isspace() for c in name)]
    if active:
        moves.append(lambda: "until-active %s 1" % rng.choice(active))
    if rng.random() < 0.1:
        # Mostly the scene that is up (at once); another one only when a load is likely.
        here = dump.get("scene", "")
        moves.append(lambda: "until-scene %s 2" % (here if rng.random() < 0.8 else rng.choice(scenes)))
    if rng.random() < 0.2:
        moves.append(lambda: "load " + rng.choice(scenes))
    return rng.choice(moves)()


def play(binary, run_seed, scenes, budget, timeout):
    """One run. Returns a dict: commands sent, game seconds, fault (or None), options, script."""
    rng = random.Random(run_seed)
    options = random_options(rng, scenes)
    folder = tempfile.mkdtemp(prefix="scarnfold-monkey-")
    try:
        prepare_data_dir(rng, folder)
        game = Game(binary, options, folder, timeout)
        script = []
        sent = 0
        hung = False
        protocol_problem = None
        try:
            while sent < budget:
                if not game.send("dump"):
                    break
                script.append("dump")
                dump = game.next_dump()
                if dump is None:
                    break
                # A few moves from one look: actions first, a wait (if any) last, as a person
                # taps a couple of things and then watches.
                moves = [choose_move(rng, dump, scenes) for _ in range(rng.choice([1, 2, 3, 4]))]
                moves.sort(key=lambda m: m.startswith(("wait", "until-")))
                alive = True
                for line in moves:
                    script.append(line)
                    sent += 1
                    if not game.send(line):
                        alive = False
                        break
                if not alive:
                    break
            else:
                script.append("quit")
                game.send("quit")
        except TimeoutError:
            hung = True
        except ValueError as e:
            protocol_problem = str(e)
        status, stderr_text, hung = game.finish(hung)
        fault = fault_kind(status, stderr_text, hung) or protocol_problem
        return {"sent": sent, "seconds": game.last_t, "fault": fault, "options": options,
                "script": script, "stderr": stderr_text, "status": status,
                "store": sorted(os.listdir(folder))}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def replay(binary, options, script, timeout, store_maker=None):
    """Runs `script` through standard input as the monkey did; returns the fault or None."""
    folder = tempfile.mkdtemp(prefix="scarnfold-monkey-replay-")
    try:
        if store_maker:
            store_maker(folder)
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        text = ("\n".join(script) + "\n").encode("utf-8", "surrogateescape")
        try:
            done = subprocess.run(
                [binary, "--headless", "--script", "-", "--data-dir", folder] + options,
                input=text, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                timeout=timeout)
        except subprocess.TimeoutExpired:
            return "hang"
        return fault_kind(done.returncode if done.returncode >= 0 else 128 - done.returncode,
                          done.stderr.decode("utf-8", "replace"), False)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def minimise(binary, options, script, fault, timeout, time_budget, store_maker):
    """Delta debugging over the script's lines: the smallest script that shows the same fault."""
    deadline = time.monotonic() + time_budget
    same = lambda candidate: replay(binary, options, candidate, timeout, store_maker) == fault
    if not same(script):
        return script, False
    chunks = 2
    while len(script) >= 2 and time.monotonic() < deadline:
        size = max(1, len(script) // chunks)
        reduced = False
        for start in range(0, len(script), size):
            if time.monotonic() >= deadline:
                break
            candidate = script[:start] + script[start + size:]
            if candidate and same(candidate):
                script = candidate
                chunks = max(chunks - 1, 2)
                reduced = True
                break
        if not reduced:
            if size == 1:
                break
            chunks = min(len(script), chunks * 2)
    return script, True


def store_maker_for(run_seed, scenes):
    """Makes the store of run `run_seed` again: the same draws as the run, up to its store."""
    def make(folder):
        rng = random.Random(run_seed)
        random_options(rng, scenes)
        prepare_data_dir(rng, folder)
    return make


def keep_fault(out, number, binary, result, timeout, minimise_seconds, run_seed, scenes):
    folder = os.path.join(out, "fault-%03d" % number)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "full-script.txt"), "w", encoding="utf-8",
              errors="surrogateescape") as f:
        f.write("\n".join(result["script"]) + "\n")
    with open(os.path.join(folder, "stderr.txt"), "w") as f:
        f.write(result["stderr"])
    store_maker = store_maker_for(run_seed, scenes)
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    store_maker(data)
    minimal, reproduced = minimise(binary, result["options"], result["script"], result["fault"],
                                   timeout, minimise_seconds, store_maker)
    with open(os.path.join(folder, "minimal-script.txt"), "w", encoding="utf-8",
              errors="surrogateescape") as f:
        f.write("\n".join(minimal) + "\n")
    command = " ".join([binary, "--headless", "--script", "-", "--data-dir", "DATA"] +
                       ["'%s'" % o for o in result["options"]])
    with open(os.path.join(folder, "replay.sh"), "w") as f:
        f.write("#!/bin/sh\n# %s\n# the minimal script shows it again: %s\n"
                "# the run's data folder (its store) is in data/\n"
                "cd \"$(dirname \"$0\")\" && rm -rf DATA && cp -a data DATA && "
                "%s < minimal-script.txt\n"
                % (result["fault"], "yes" if reproduced else "no (see full-script.txt)", command))
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build-sanitize/scarnfold")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--time-limit", type=float, default=150.0,
                        help="wall seconds; no new run starts after it")
    parser.add_argument("--commands", type=int, default=0,
                        help="stop once this many input commands were sent (0: time only)")
    parser.add_argument("--runs", type=int, default=0, help="stop after this many runs")
    parser.add_argument("--per-run", type=int, default=800, help="most input commands a run")
    parser.add_argument("--hang-seconds", type=float, default=90.0,
                        help="a run that does not answer for this long has hung")
    parser.add_argument("--minimise-seconds", type=float, default=300.0)
    parser.add_argument("--out", default="monkey-out")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        print("monkey: no binary at %s" % args.binary, file=sys.stderr)
        return 2
    binary = os.path.abspath(args.binary)
    os.makedirs(args.out, exist_ok=True)
    scenes_out = subprocess.run([binary, "--headless", "--scene", "?", "--data-dir",
                                 tempfile.mkdtemp(prefix="scarnfold-monkey-")],
                                stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    scenes = scenes_out.stderr.decode().strip().split("the scenes are:")[-1].split()
    if not scenes:
        print("monkey: the binary named no scenes", file=sys.stderr)
        return 2

    started = time.monotonic()
    lock = threading.Lock()
    totals = {"runs": 0, "sent": 0, "seconds": 0.0, "faults": 0}
    faults = []
    next_run = [0]

    def worker():
        while True:
            with lock:
                if time.monotonic() - started >= args.time_limit:
                    return
                if args.commands and totals["sent"] >= args.commands:
                    return
                if args.runs and next_run[0] >= args.runs:
                    return
                index = next_run[0]
                next_run[0] += 1
            run_seed = args.seed * 1_000_003 + index
            budget = random.Random(run_seed ^ 0x5EED).randint(args.per_run // 8, args.per_run)
            result = play(binary, run_seed, scenes, budget, args.hang_seconds)
            with lock:
                totals["runs"] += 1
                totals["sent"] += result["sent"]
                totals["seconds"] += result["seconds"]
                if result["fault"]:
                    totals["faults"] += 1
                    faults.append((index, run_seed, result))
                    print("monkey: run %d (seed %d): %s" % (index, run_seed, result["fault"]),
                          flush=True)
                if totals["runs"] % 200 == 0:
                    print("monkey: %d runs, %d input commands, %.0f game-seconds, %.0f s" %
                          (totals["runs"], totals["sent"], totals["seconds"],
                           time.monotonic() - started), flush=True)

    threads = [threading.Thread(target=worker) for _ in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    wall = time.monotonic() - started

    for number, (index, run_seed, result) in enumerate(faults):
        folder = keep_fault(args.out, number, binary, result, args.hang_seconds,
                            args.minimise_seconds, run_seed, scenes)
        print("monkey: fault of run %d kept in %s" % (index, folder), flush=True)

    summary = {"runs": totals["runs"], "input_commands": totals["sent"],
               "game_seconds": round(totals["seconds"], 1), "wall_seconds": round(wall, 1),
               "faults": totals["faults"], "seed": args.seed, "jobs": args.jobs}
    with open(os.path.join(args.out, "summary.json"), "w") as f:
        json.dump(summary, f, indent=1)
    print("monkey: %d runs, %d input commands, %.0f game-seconds in %.0f s wall, %d faults" %
          (summary["runs"], summary["input_commands"], summary["game_seconds"], wall,
           summary["faults"]))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
