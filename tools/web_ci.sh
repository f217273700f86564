#!/usr/bin/env bash
# CI's browser steps (one line in .ci/run): the browser build, node replays of end-to-end
# scripts against the native build of the same commit (byte-identical traces), the page in
# headless Chromium as a phone and as a desktop window (pictures kept in
# build-web/ci-pictures/), and the web's size and speed against native.
#
#   tools/web_ci.sh [NATIVE_BINARY]      (default build/scarnfold, which CI has built already)
#
# Each step prints its time. The libraries' WebAssembly builds are cached in the user's cache
# folder (see tools/web.sh); a cold cache costs their build once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
native="${1:-build/scarnfold}"
[ -x "$native" ] || { echo "web_ci: no native binary at $native (build it first)" >&2; exit 1; }

start=$SECONDS
step() { echo "== web: $1 ($(date -u +%H:%M:%S), $((SECONDS - start)) s in)"; }

step "build for the browser (tools/web.sh --build-only)"
page="$(tools/web.sh --build-only | tail -n 1)"
build_seconds=$((SECONDS - start))

step "node replays: traces byte-identical to the native build"
python3 web/tests/replay.py --native "$native" --node build-web/scarnfold-node.js

step "headless Chromium and playwright-core"
if ! command -v chromium >/dev/null 2>&1 && [ -z "${SCARNFOLD_CHROMIUM:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    chromium >/dev/null
fi
# playwright-core drives Debian's chromium (it downloads no browser of its own); it lives in
# the cache folder, outside the repository.
npm_prefix="${XDG_CACHE_HOME:-$HOME/.cache}/scarnfold-web/npm"
playwright_version=1.64.1
if [ ! -f "$npm_prefix/node_modules/playwright-core/package.json" ] ||
  ! grep -q "\"version\": \"$playwright_version\"" \
    "$npm_prefix/node_modules/playwright-core/package.json"; then
  mkdir -p "$npm_prefix"
  npm install --prefix "$npm_prefix" --no-save --no-audit --no-fund --loglevel=error \
    "playwright-core@$playwright_version" >/dev/null
fi
export SCARNFOLD_NPM_PREFIX="$npm_prefix"

step "the page as a phone (390x844 at pixel ratio 3) and at 1280x720"
pictures="build-web/ci-pictures"
rm -rf "$pictures"
node web/tests/page_test.mjs "$page" "$pictures"

step "size and speed against native"
node web/tests/page_speed.mjs "$page" >build-web/page-speed.json
python3 web/tests/speed.py --native "$native" --node build-web/scarnfold-node.js \
  --page "$page" --page-speed build-web/page-speed.json

echo "== web: passed in $((SECONDS - start)) s (the build $build_seconds s of it);" \
  "pictures in $pictures/"
