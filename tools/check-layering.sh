#!/usr/bin/env bash
# Fails when an include breaks the layering of src/: dependencies point one way,
# app -> scenes -> game -> engine, and game/ uses no outside library but GLM, neither directly
# nor through an engine header that pulls one in (such as the Bullet or GL wrappers).
# Usage: tools/check-layering.sh [SOURCE_ROOT]   (default: the src/ folder of this checkout)
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
cd "$src"
status=0

# Prints "file:line:<target>" or "file:line:"target"" for every #include under a folder.
includes() {
  grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*(<[^>]+>|"[^"]+")' "$1" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' |
    sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*/:/'
}

# Joins file names into one anchored regular expression: a|b -> ^"(a|b)"$
any_of() { printf '%s\n' "$@" | sed 's/[.]/[.]/g' | paste -sd'|' - | sed 's/^/^"(/; s/$/)"$/'; }

report() {  # hits, message
  if [ -n "$1" ]; then
    echo "layering: $2:" >&2
    echo "$1" | sed 's/^/  /' >&2
    status=1
  fi
}

forbid() {  # folder, extended regex of forbidden targets (without the quotes), what it breaks
  report "$(includes "$1" | awk -F: -v re="^[<\"]($2)" '$3 ~ re' || true)" "$1/ must not include $3"
}

forbid engine '(game|scenes|app)/' 'game/, scenes/ or app/ (the engine knows nothing of the game)'
forbid game '(scenes|app)/' 'scenes/ or app/'
forbid scenes 'app/' 'app/'

# An outside library's header: an angle-bracket include that is not a standard C++ header (those
# have neither a dot nor a slash) and not GLM's.
outside='^<([^>/]*[.][^>]*|[^>]*/[^>]*)>$'
is_outside() { awk -F: -v re="$outside" '$3 ~ re && $3 !~ /^<glm\//'; }

# Engine headers that pull in an outside library, directly or through other engine headers.
tainted="$(includes engine | is_outside | cut -d: -f1 | grep -E '[.](h|hpp|inl)$' | sort -u || true)"
while [ -n "$tainted" ]; do
  next="$( (echo "$tainted"
            includes engine | awk -F: -v re="$(any_of $tainted)" '$3 ~ re {print $1}' |
              grep -E '[.](h|hpp|inl)$' || true) | sort -u)"
  [ "$next" = "$tainted" ] && break
  tainted="$next"
done
direct="$(includes game | is_outside || true)"
through=""
[ -z "$tainted" ] || through="$(includes game | awk -F: -v re="$(any_of $tainted)" '$3 ~ re' || true)"
report "$(printf '%s\n%s' "$direct" "$through" | sed '/^$/d')" \
  "game/ must use no outside library but GLM (directly or through these engine headers)"

[ "$status" -eq 0 ] && echo "layering: app -> scenes -> game -> engine holds; game/ uses only GLM"
exit "$status"
