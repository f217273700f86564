#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on the C++ files a change touches: the files that
# differ from the merge base with main, or the last commit's files when HEAD is main itself. A
# changed header brings in the source file of the same name. TIDY_ALL=1 checks every file.
# Usage: tools/tidy.sh BUILD_DIR [BASE]   (BUILD_DIR holds compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: tools/tidy.sh BUILD_DIR [BASE]}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing: configure that build first" >&2
  exit 1
fi

cpp_files() { grep -E '^(src|tests|bench)/.*\.(cpp|h)$' || true; }
if [ "${TIDY_ALL:-0}" = 1 ]; then
  changed="$(git ls-files | cpp_files)"
else
  base="${2:-}"
  if [ -z "$base" ]; then
    for candidate in origin/main main; do
      if git rev-parse -q --verify "$candidate^{commit}" >/dev/null; then
        base="$(git merge-base HEAD "$candidate")"
        break
      fi
    done
  fi
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base="$(git rev-parse -q --verify HEAD~1 || true)"
  fi
  if [ -z "$base" ]; then
    changed="$(git ls-files | cpp_files)"
  else
    changed="$(git diff --name-only --diff-filter=d "$base" -- | cpp_files)"
  fi
fi

sources=()
for f in $changed; do
  case "$f" in
    *.cpp) sources+=("$f") ;;
    *.h) [ -f "${f%.h}.cpp" ] && sources+=("${f%.h}.cpp") ;;
  esac
done
if [ ${#sources[@]} -eq 0 ]; then
  echo "tidy: no C++ source changed"
  exit 0
fi
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
echo "tidy: checking ${#sources[@]} file(s)"
# Each file is one clang-tidy run; run them side by side, and fail if any finds something.
# (clang-tidy's count of the compiler warnings it suppressed is noise, so it is filtered out.)
set +e
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2> >(grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated' >&2)
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
  echo "tidy: clang-tidy found problems (above)" >&2
  exit 1
fi
echo "tidy: clean"
