#!/usr/bin/env bash
# Fails when the folders of a module include each other in a cycle, printing each cycle with
# the include behind every arrow. A folder is a module's first-level subfolder (its own
# subfolders belong to it); files directly in the module form the module's top, the place of
# its composition roots. On success prints every folder's direct dependencies: the graph the
# design notes draw.
set -euo pipefail
root=${1:?usage: include_cycle_check.sh SOURCE_ROOT MODULE...}
shift
[[ $# -gt 0 ]] || { echo "usage: include_cycle_check.sh SOURCE_ROOT MODULE..." >&2; exit 2; }

status=0
for module in "$@"; do
  [[ -d "$root/$module" ]] || { echo "no folder $root/$module" >&2; exit 2; }
  # One line per include of the module's own headers: "file<TAB>included path".
  includes=$(cd "$root" && grep -rHoE \
      "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$module/[^\"]+\"" "$module" \
      --include='*.h' --include='*.hpp' --include='*.cpp' 2>/dev/null |
    sed -E 's/^([^:]+):.*"([^"]+)"$/\1\t\2/' | sort || true)
  if ! result=$(printf '%s\n' "$includes" | awk -F'\t' -v module="$module" '
    function node(path,   parts, n) {
      n = split(path, parts, "/")
      return n > 2 ? parts[1] "/" parts[2] : parts[1]
    }
    function strongconnect(v,   i, w, members, first) {
      index_of[v] = counter; low[v] = counter; counter++
      stack[++top] = v; on_stack[v] = 1
      for (i = 1; i <= degree[v]; i++) {
        w = adj[v, i]
        if (!(w in index_of)) {
          strongconnect(w)
          if (low[w] < low[v]) low[v] = low[w]
        } else if (on_stack[w] && index_of[w] < low[v]) {
          low[v] = index_of[w]
        }
      }
      if (low[v] == index_of[v]) {
        members = 0; first = v
        do {
          w = stack[top--]; on_stack[w] = 0
          component[w] = v; members++
          if (w < first) first = w
        } while (w != v)
        # Each cycle is printed from its first folder by name, so the output is stable.
        if (members > 1) cyclic[++cyclic_count] = first
      }
    }
    # Shortest way from start back to start inside its strongly connected component.
    function print_cycle(start,   head, tail, queue, seen, from, v, i, w, path, n, k) {
      head = 1; tail = 0; delete seen; delete from
      for (i = 1; i <= degree[start]; i++) {
        w = adj[start, i]
        if (component[w] == component[start] && !(w in seen)) {
          seen[w] = 1; from[w] = start; queue[++tail] = w
        }
      }
      while (head <= tail && !(start in seen)) {
        v = queue[head++]
        for (i = 1; i <= degree[v]; i++) {
          w = adj[v, i]
          if (component[w] == component[start] && !(w in seen)) {
            seen[w] = 1; from[w] = v; queue[++tail] = w
          }
        }
      }
      n = 0; v = start
      do { path[++n] = v; v = from[v] } while (v != start)
      line = start
      for (k = n; k >= 1; k--) line = line " -> " path[k]
      print "include cycle between folders: " line
      for (k = n; k >= 1; k--) {
        w = path[k]; v = (k == n) ? start : path[k + 1]
        print "  " v " -> " w ":  " why[v, w]
      }
    }
    NF == 2 {
      from_node = node($1); to_node = node($2)
      nodes[from_node] = 1; nodes[to_node] = 1
      if (from_node == to_node || (from_node, to_node) in why) next
      why[from_node, to_node] = $1 " includes " $2
      adj[from_node, ++degree[from_node]] = to_node
    }
    END {
      counter = 0; top = 0; cyclic_count = 0
      for (v in nodes) if (!(v in index_of)) strongconnect(v)
      if (cyclic_count > 0) {
        for (i = 1; i <= cyclic_count; i++) print_cycle(cyclic[i])
        exit 1
      }
      for (v in nodes) {
        if (degree[v] == 0) print v
        for (i = 1; i <= degree[v]; i++) print v, adj[v, i]
      }
    }')
  then
    printf '%s\n' "$result"
    status=1
    continue
  fi
  echo "folders of $module include each other without cycles:"
  printf '%s\n' "$result" | sort | awk '
    $1 != last { if (NR > 1) print line; line = "  " $1 " ->"; last = $1 }
    NF > 1 { line = line " " $2 }
    END { if (NR > 0) print line }'

done
exit $status
