#!/usr/bin/env bash
# The folder cycle check itself: it must name a cycle, including one through a module's top
# and one hidden in a subfolder, and must pass a graph that only points one way.
set -euo pipefail
check=${1:?usage: include_cycle_check_test.sh CHECK_SCRIPT}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# tree NAME FILE:INCLUDE... — writes one include per file line into a fresh tree.
tree() {
  local dir="$tmp/$1"; shift
  mkdir -p "$dir"
  for spec in "$@"; do
    local file=${spec%%:*} include=${spec#*:}
    mkdir -p "$dir/$(dirname "$file")"
    [[ -z "$include" ]] || printf '#include "%s"\n' "$include" >>"$dir/$file"
    touch "$dir/$file"
  done
}

# expect NAME EXIT_CODE TEXT — runs the check on tree NAME, module m.
expect() {
  local out code=0
  out=$("$check" "$tmp/$1" m 2>&1) || code=$?
  if [[ $code -ne $2 ]] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: wanted exit $2 and \"$3\", got exit $code:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

tree dag m/a/A.h:m/b/B.h m/b/B.cpp:m/c/C.h m/c/C.h: m/Top.cpp:m/a/A.h 'm/a/A.cpp:<vector>'
expect dag 0 "  m/a -> m/b"
expect dag 0 "  m -> m/a"

tree pair m/a/A.cpp:m/b/B.h m/b/B.h:m/a/A.h m/c/C.h:m/a/A.h
expect pair 1 "include cycle between folders: m/a -> m/b -> m/a"
expect pair 1 "m/b -> m/a:  m/b/B.h includes m/a/A.h"

tree deep m/a/sub/S.cpp:m/b/B.h m/b/B.h:m/c/C.h m/c/C.h:m/a/A.h m/a/A.h:
expect deep 1 "m/a -> m/b -> m/c -> m/a"

tree top m/a/A.cpp:m/Setup.h m/Setup.cpp:m/a/A.h
expect top 1 "include cycle between folders: "
expect top 1 "m/a/A.cpp includes m/Setup.h"

# Two separate cycles are both reported.
tree two m/a/A.h:m/b/B.h m/b/B.h:m/a/A.h m/c/C.h:m/d/D.h m/d/D.h:m/c/C.h
expect two 1 "m/a/A.h includes m/b/B.h"
expect two 1 "m/c/C.h includes m/d/D.h"

[[ $failures -eq 0 ]] && echo "cycle check behaves on every sample tree"
exit $((failures > 0))
