#!/bin/sh
# Fails when one test binary's object files define a class twice with different layouts.
# Classes defined in headers leave weak copies of their vtable and typeinfo in every object
# that uses them; the linker keeps one and drops the rest without a word, so two different
# test helpers of the same name end up sharing the first one's vtable. Copies of one
# definition have the same size; copies whose sizes differ come from different definitions.
#
# usage: odr_check.sh OBJECT_FILE_OR_DIR...  (the binary's own objects: a folder may hold stale ones)
set -eu
NM=${NM:-nm}
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find "$@" -name '*.o' | sort | while read -r object; do
    # weak (V) and unique (u) data objects: vtables (_ZTV), typeinfo (_ZTI) and the like
    "$NM" -S --defined-only "$object" | awk -v o="$object" 'NF == 4 && ($3 == "V" || $3 == "u") { print $4, $2, o }'
done > "$list"
clashes=$(sort "$list" | awk '
    { if ($1 != name) { if (n > 1) print name; name = $1; n = 0; delete seen }
      if (!($2 in seen)) { seen[$2] = 1; n++ } }
    END { if (n > 1) print name }')
if [ -n "$clashes" ]; then
    echo "one name, two definitions in one test binary (give test helpers unique names or an anonymous namespace):"
    for symbol in $clashes; do
        echo "  $(echo "$symbol" | c++filt)"
        grep "^$symbol " "$list" | awk '{ print "    size " $2 " in " $3 }'
    done
    exit 1
fi
echo "no clashing definitions in $(sort -u -k3,3 "$list" | wc -l) objects"
