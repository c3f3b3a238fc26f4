#!/bin/sh
# The one-definition check must find a planted clash and pass its two halves apart.
# usage: odr_check_test.sh CHECK_SCRIPT CXX
set -eu
check=$1
cxx=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b"
cat > "$work/a/one.cpp" <<'CPP'
namespace t { struct Base { virtual ~Base() = default; virtual int F() { return 1; } };
struct Helper : Base { int F() override { return 2; } }; }
int One() { t::Base* h = new t::Helper; int r = h->F(); delete h; return r; }
CPP
cat > "$work/b/two.cpp" <<'CPP'
namespace t { struct Other { virtual ~Other() = default; virtual int G() { return 3; } virtual int H() { return 4; } };
struct Helper : Other { int G() override { return 5; } }; }
int Two() { t::Other* h = new t::Helper; int r = h->G() + h->H(); delete h; return r; }
CPP
"$cxx" -c -O0 "$work/a/one.cpp" -o "$work/a/one.o"
"$cxx" -c -O0 "$work/b/two.cpp" -o "$work/b/two.o"
"$check" "$work/a" > /dev/null || { echo "a single definition was reported"; exit 1; }
if "$check" "$work/a" "$work/b" > "$work/out"; then
    echo "the planted clash of t::Helper was not found"
    exit 1
fi
grep -q "t::Helper" "$work/out" || { echo "the report does not name t::Helper:"; cat "$work/out"; exit 1; }
echo "planted clash found"
