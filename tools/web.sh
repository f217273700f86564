#!/usr/bin/env bash
# Builds Scarnfold for the browser and serves it on this machine.
#
#   tools/web.sh                 build, then serve the page on http://127.0.0.1:PORT/
#   tools/web.sh --build-only    build; the last line printed is the page's folder
#   tools/web.sh --port 9000     serve on another port (default 8765)
#
# It installs Debian's emscripten and binaryen with apt (through tools/install-deps.sh's way of
# reaching apt), then builds SDL2, Bullet, Recast/Detour and SQLite for WebAssembly from
# Debian's source packages of exactly the versions the native build links. Those builds are
# kept in the user's cache folder ($XDG_CACHE_HOME/scarnfold-web, or ~/.cache/scarnfold-web),
# one folder per library and version, so only the first run pays for them; nothing of them
# enters the repository. The game is built in build-web/: the page's folder is build-web/page,
# and build-web/scarnfold-node.js is the same game for node (CI replays scripts with it).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_only=0
port=8765
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port)
      port="${2:?--port needs a number}"
      shift
      ;;
    -h | --help)
      sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown option $1 (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

log() { echo "web.sh: $*" >&2; }

# --- Packages -------------------------------------------------------------------------------
# The native -dev packages tell which library versions to build; the font is embedded as in
# the native game.
"$root/tools/install-deps.sh"
web_packages=(emscripten binaryen dpkg-dev tcl python3)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    log "these packages are missing: ${missing[*]}; as root: apt-get install ${missing[*]}"
    exit 1
  fi
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq \
      --no-install-recommends "${missing[@]}" >/dev/null; }
fi
# Debian's emcc finds its JavaScript optimizer's parser (acorn) only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# --- Library sources, of the native build's versions ----------------------------------------
# source package and the -dev package whose installed version the native build links
libraries=("libsdl2 libsdl2-dev" "bullet libbullet-dev" "recastnavigation librecast-dev"
  "sqlite3 libsqlite3-dev")
cache="${XDG_CACHE_HOME:-$HOME/.cache}/scarnfold-web"
emcc_version="$(emcc -dumpversion)"
# Everything that changes a library's code is part of its folder's name. SQLite is built for
# size: its bytecode engine is one very large function that runs at every open and write, and
# the browser's optimizing compiler takes about half as long over it at -Os (and the wasm is
# 0.37 MB smaller); the store's few statements a frame do not notice the difference.
library_cflags() {
  case "$1" in
    sqlite3) echo "-Os -msimd128" ;;
    *) echo "-O2 -msimd128" ;;
  esac
}
mkdir -p "$cache"

source_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# Debian's source packages through apt, without touching the machine's own lists: a deb-src
# copy of its sources and a list folder of our own inside the cache.
fetch_sources() {
  local spec="$1" into="$2"
  local apt_dir="$cache/apt"
  local apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
    -o "APT::Sandbox::User=$(id -un)")
  if [ ! -f "$apt_dir/updated" ]; then
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed 's/^Types:.*/Types: deb-src/' "$f" >>"$apt_dir/parts/debian-src.sources"
      echo >>"$apt_dir/parts/debian-src.sources"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/parts/debian-src.list"
    fi
    apt-get -qq "${apt_opts[@]}" update
    touch "$apt_dir/updated"
  fi
  mkdir -p "$into"
  (cd "$into" && apt-get -qq "${apt_opts[@]}" source --download-only "$spec" >/dev/null &&
    dpkg-source -q --no-check -x ./*.dsc src >/dev/null)
}

# Compiles the listed sources into one static library, in parallel.
compile_archive() {
  local archive="$1" objdir="$2"
  shift 2
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'emcc '"$lib_cflags"' $WEB_LIB_DEFS -c "$1" -o "$0/$(echo "$1" | md5sum | cut -c1-16).o"' \
    "$objdir" {}
  rm -f "$archive"
  emar rcs "$archive" "$objdir"/*.o
}

build_library() {
  local name="$1" src="$2" prefix="$3"
  mkdir -p "$prefix/include" "$prefix/lib"
  case "$name" in
    libsdl2)
      # SDL's configure spends minutes on its checks of the C library, one compile and link
      # each; their answers for this SDL, emcc and flags are known (web/sdl2-configure-checks.cmake).
      local checks=()
      if grep -qxF "# --- made for: libsdl2 $version, emcc $emcc_version, $lib_cflags" \
        "$root/web/sdl2-configure-checks.cmake"; then
        checks=(-C "$root/web/sdl2-configure-checks.cmake")
      fi
      # No threads (a page has no shared memory without special headers), static only.
      emcmake cmake "${checks[@]}" -S "$src" -B "$prefix/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$lib_cflags" -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_STATIC=ON \
        -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$prefix/configure.log" 2>&1
      cmake --build "$prefix/build" -j "$jobs" >"$prefix/build.log" 2>&1
      cmake --install "$prefix/build" >/dev/null
      rm -rf "$prefix/build"
      ;;
    bullet)
      # The float build, as libbullet-dev's pkg-config file names; the unity files of its
      # three libraries.
      WEB_LIB_DEFS="-I$src/src" compile_archive "$prefix/lib/libbullet.a" "$prefix/obj" \
        "$src/src/btLinearMathAll.cpp" "$src/src/btBulletCollisionAll.cpp" \
        "$src/src/btBulletDynamicsAll.cpp"
      (cd "$src/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' \
        -exec cp --parents {} "$prefix/include/" \;)
      cp "$src/src/btBulletCollisionCommon.h" "$src/src/btBulletDynamicsCommon.h" \
        "$prefix/include/"
      ;;
    recastnavigation)
      local dir files=()
      for dir in Recast Detour DetourCrowd; do
        files+=("$src/$dir/Source/"*.cpp)
      done
      WEB_LIB_DEFS="-I$src/Recast/Include -I$src/Detour/Include -I$src/DetourCrowd/Include" \
        compile_archive "$prefix/lib/librecastnavigation.a" "$prefix/obj" "${files[@]}"
      mkdir -p "$prefix/include/recastnavigation"
      cp "$src"/Recast/Include/*.h "$src"/Detour/Include/*.h "$src"/DetourCrowd/Include/*.h \
        "$prefix/include/recastnavigation/"
      ;;
    sqlite3)
      # The amalgamation, made by SQLite's own build with the host compiler and tclsh.
      mkdir -p "$prefix/amalgamation"
      (cd "$prefix/amalgamation" && "$src/configure" --disable-tcl >/dev/null &&
        make -j "$jobs" sqlite3.c >/dev/null)
      WEB_LIB_DEFS="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION" \
        compile_archive "$prefix/lib/libsqlite3.a" "$prefix/obj" \
        "$prefix/amalgamation/sqlite3.c"
      cp "$prefix/amalgamation/sqlite3.h" "$prefix/amalgamation/sqlite3ext.h" "$prefix/include/"
      rm -rf "$prefix/amalgamation"
      ;;
  esac
  rm -rf "$prefix/obj"
}

prefixes=()
for entry in "${libraries[@]}"; do
  read -r name dev <<<"$entry"
  version="$(source_version "$dev")"
  if [ -z "$version" ]; then
    log "$dev is not installed: tools/install-deps.sh should have installed it"
    exit 1
  fi
  lib_cflags="$(library_cflags "$name")"
  prefix="$cache/$name-$version-emcc$emcc_version-$(echo "$lib_cflags" | md5sum | cut -c1-8)"
  prefixes+=("$prefix")
  [ -f "$prefix/done" ] && continue
  log "building $name $version for WebAssembly into $prefix (once per version)"
  rm -rf "$prefix" "$prefix.src"
  start=$SECONDS
  fetch_sources "$name=$version" "$prefix.src"
  build_library "$name" "$prefix.src/src" "$prefix"
  rm -rf "$prefix.src"
  touch "$prefix/done"
  log "built $name in $((SECONDS - start)) s"
done

# --- The game -------------------------------------------------------------------------------
build="$root/build-web"
prefix_path="$(
  IFS=';'
  echo "${prefixes[*]}"
)"
mkdir -p "$build"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSCARNFOLD_WEB_LIBRARIES="$prefix_path" -DSCARNFOLD_TESTS=OFF -DSCARNFOLD_BENCHMARKS=OFF \
  >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  exit 1
}
cmake --build "$build" -j "$jobs" --target scarnfold_page scarnfold_node
page="$build/page"

if [ "$build_only" -eq 1 ]; then
  echo "$page"
  exit 0
fi
echo "Scarnfold in the browser: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
