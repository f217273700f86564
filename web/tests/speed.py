#!/usr/bin/env python3
"""The browser build's size and speed against the native build of the same commit, measured in
one run (CI runs it: tools/web_ci.sh). Prints a table and writes build-web/speed.json.

  speed.py --native build/scarnfold --node build-web/scarnfold-node.js --page build-web/page \\
           --page-speed build-web/page-speed.json

- size: the wasm gzipped (at most 2 MB), and what the two embedded fonts weigh of it;
- CPU: the CPU time (user + system, of the process and its threads) of the autopilot's 60 s
  run, headless, under node against native; the least of five runs each, taken in turn; also
  the same without the start-up (a 0.1 s run), which is mostly compiling the wasm;
- first frame: native offscreen (from starting the process to its first frame finished, as
  its first_frame event tells on the same monotonic clock) against the page (navigation to
  the first frame shown, from page_speed.mjs), both at 1280x720 at the splash screen;
- frames per second at 1280x720, low quality: the page in headless Chromium (software WebGL)
  against native offscreen on llvmpipe (frames of 4 s of game time over the wall time they
  took beyond a 2 s run)."""
import argparse
import gzip
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# The fonts the game embeds: the text face and the titles' display face.
FONTS = [Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
         Path("/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf")]
AUTOPILOT = ["--headless", "--seed", "3", "--scene", "MainScene", "--autopilot"]


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def timed(command, data):
    """(CPU seconds, wall seconds) of one run in a fresh data folder."""
    if data.exists():
        shutil.rmtree(data)
    data.mkdir(parents=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    cpu, wall = children_cpu(), time.monotonic()
    subprocess.run(command + ["--data-dir", str(data)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=env, check=True, timeout=900)
    return children_cpu() - cpu, time.monotonic() - wall


def first_frame_seconds(command, data):
    """Seconds from starting the process to its first frame finished, in a fresh data folder."""
    if data.exists():
        shutil.rmtree(data)
    data.mkdir(parents=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    begun = time.monotonic()  # CLOCK_MONOTONIC, the game's steady clock
    out = subprocess.run(command + ["--data-dir", str(data), "--render-stats", "--trace", "-"],
                         capture_output=True, text=True, env=env, check=True, timeout=300).stdout
    for line in out.splitlines():
        event = json.loads(line)
        if event.get("ev") == "first_frame":
            return event["finished_clock"] - begun
    raise RuntimeError("the native run traced no first frame")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native", required=True)
    parser.add_argument("--node", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--page-speed", required=True)
    parser.add_argument("--out", default="build-web/speed.json")
    o = parser.parse_args()
    native, node = [o.native], ["node", o.node]
    page = json.loads(Path(o.page_speed).read_text())
    result = {}
    with tempfile.TemporaryDirectory(prefix="scarnfold-speed-") as tmp:
        data = Path(tmp) / "data"

        wasm = (Path(o.page) / "scarnfold.wasm").read_bytes()
        result["wasm_bytes"] = len(wasm)
        result["wasm_gzip_bytes"] = len(gzip.compress(wasm, 9))
        result["font_gzip_bytes"] = sum(len(gzip.compress(f.read_bytes(), 9)) for f in FONTS)
        result["code_and_data_gzip_bytes"] = result["wasm_gzip_bytes"] - result["font_gzip_bytes"]

        runs = {"native": [], "node": [], "native_start": [], "node_start": []}
        for _ in range(5):
            runs["native"].append(timed(native + AUTOPILOT + ["--seconds", "60"], data)[0])
            runs["node"].append(timed(node + AUTOPILOT + ["--seconds", "60"], data)[0])
            runs["native_start"].append(timed(native + AUTOPILOT + ["--seconds", "0.1"], data)[0])
            runs["node_start"].append(timed(node + AUTOPILOT + ["--seconds", "0.1"], data)[0])
        best = {k: min(v) for k, v in runs.items()}
        result["cpu_seconds"] = best
        result["cpu_ratio"] = best["node"] / best["native"]
        result["cpu_ratio_without_start"] = ((best["node"] - best["node_start"]) /
                                             (best["native"] - best["native_start"]))

        offscreen = native + ["--offscreen", "--window", "1280x720", "--ads", "offline"]
        firsts = [first_frame_seconds(offscreen + ["--seconds", "0.016"], data) for _ in range(3)]
        result["first_frame_native_ms"] = statistics.median(firsts) * 1000
        result["first_frame_page_ms"] = page["first_frame_ms"]
        result["first_frame_ratio"] = result["first_frame_page_ms"] / result["first_frame_native_ms"]

        level = offscreen + ["--scene", "MainScene", "--quality", "low", "--seed", "3"]
        short = timed(level + ["--seconds", "2"], data)[1]
        long = timed(level + ["--seconds", "6"], data)[1]
        result["fps_native_offscreen_llvmpipe"] = 240 / max(long - short, 1e-3)
        result["fps_page_chromium"] = page["fps"]
        result["fps_ratio"] = result["fps_page_chromium"] / result["fps_native_offscreen_llvmpipe"]

    Path(o.out).write_text(json.dumps(result, indent=2) + "\n")
    mb = 1024 * 1024
    print(f"size:  wasm {result['wasm_bytes'] / mb:.2f} MB, gzipped {result['wasm_gzip_bytes'] / mb:.2f}"
          f" MB (limit 2 MB): the two fonts {result['font_gzip_bytes'] / mb:.2f} MB, the rest (code and"
          f" data) {result['code_and_data_gzip_bytes'] / mb:.2f} MB")
    print(f"CPU:   autopilot 60 s: native {best['native']:.2f} s, node {best['node']:.2f} s:"
          f" {result['cpu_ratio']:.2f}x (limit 2x); without the start-up"
          f" ({best['native_start']:.2f} s, {best['node_start']:.2f} s):"
          f" {result['cpu_ratio_without_start']:.2f}x")
    print(f"first frame: native offscreen {result['first_frame_native_ms']:.0f} ms, page"
          f" {result['first_frame_page_ms']:.0f} ms: {result['first_frame_ratio']:.2f}x")
    print(f"fps 1280x720 low: native offscreen llvmpipe {result['fps_native_offscreen_llvmpipe']:.1f},"
          f" page in headless Chromium {result['fps_page_chromium']:.1f}:"
          f" {result['fps_ratio']:.2f}x")
    ok = result["wasm_gzip_bytes"] <= 2 * mb
    if not ok:
        print("speed: the wasm is over 2 MB gzipped")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
