#!/usr/bin/env python3
"""Replays end-to-end scripts with the native binary and the node build of the same commit and
checks that their traces are the same, byte for byte.

  replay.py --native build/scarnfold --node build-web/scarnfold-node.js [--scripts DIR]

Each script in DIR (web/tests/replay/*.script) names its options on a first line
"# args: ...". The autopilot's 60 s run is replayed too. Both runs of a case use the same
fresh data folder path, so paths in the trace are the same. A script that fails natively
(an "error" event) is a fault of the script, reported as such."""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

AUTOPILOT = ["--headless", "--seed", "3", "--scene", "MainScene", "--autopilot", "--seconds", "60"]


def cases(scripts_dir):
    found = [("autopilot-60s", AUTOPILOT, None)]
    for script in sorted(Path(scripts_dir).glob("*.script")):
        first = script.read_text().splitlines()[0]
        if not first.startswith("# args:"):
            sys.exit(f"replay: {script} does not start with '# args: ...'")
        found.append((script.stem, shlex.split(first[len("# args:"):]), script))
    return found


def run(command, args, script, data, trace):
    if data.exists():
        shutil.rmtree(data)
    data.mkdir(parents=True)
    full = command + args + ["--data-dir", str(data), "--trace", str(trace)]
    if script is not None:
        full += ["--script", str(script)]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SCARNFOLD_NO_CACHE="1")
    result = subprocess.run(full, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                            timeout=600)
    return result.returncode, result.stderr.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native", required=True)
    parser.add_argument("--node", required=True)
    parser.add_argument("--scripts", default=str(Path(__file__).parent / "replay"))
    o = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory(prefix="scarnfold-replay-") as tmp:
        tmp = Path(tmp)
        data = tmp / "data"
        for name, args, script in cases(o.scripts):
            native_trace = tmp / f"{name}.native.jsonl"
            node_trace = tmp / f"{name}.node.jsonl"
            native_status, native_err = run([o.native], args, script, data, native_trace)
            node_status, node_err = run(["node", o.node], args, script, data, node_trace)
            a = native_trace.read_bytes() if native_trace.exists() else b""
            b = node_trace.read_bytes() if node_trace.exists() else b""
            lines = a.count(b"\n")
            if b'"ev":"error"' in a:
                print(f"FAIL {name}: the script fails natively: {native_err.strip()[:300]}")
                failures += 1
            elif native_status != node_status:
                print(f"FAIL {name}: exit status {native_status} natively, {node_status} under node"
                      f" ({node_err.strip()[:300]})")
                failures += 1
            elif a != b:
                al, bl = a.splitlines(), b.splitlines()
                at = next((i for i in range(min(len(al), len(bl))) if al[i] != bl[i]),
                          min(len(al), len(bl)))
                print(f"FAIL {name}: traces differ at line {at + 1}")
                print(f"  native: {al[at][:300] if at < len(al) else '(end)'}")
                print(f"  node:   {bl[at][:300] if at < len(bl) else '(end)'}")
                failures += 1
            elif lines < 10:
                print(f"FAIL {name}: only {lines} trace lines")
                failures += 1
            else:
                print(f"ok   {name}: {lines} trace lines, {len(a)} bytes, byte-identical")
    print("replay: all identical" if failures == 0 else f"replay: {failures} failed")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
