#!/usr/bin/env bash
# Checks the layers of src/: each folder includes only folders of the layers below it, and each
# subfolder of src/ui/ includes, of src/ui/, only itself and ui/controls/ (ui/controls/ only
# itself). Reads the '#include "folder/..."' lines, needs no compiler, and names the file and the
# line of every include the order does not allow. Tests may include anything and are not read.
#
# Usage: scripts/check-layers.sh [source folder]   (default: src/ of this checkout)
set -euo pipefail

root="${1:-$(dirname "$0")/../src}"

# The layers from the ground up. Folders on one line are side by side: they may not include
# each other. Files directly in src/ (main.cpp) stand above every layer.
layers=(
  "platform graphic"
  "dbf"
  "store"
  "referees"
  "bracket"
  "exchange"
  "bracket_pages"
  "output maintenance config calling views seeding"
  "participants"
  "federation"
  "doubles"
  "ui"
  "shell demo"
)

order=""
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do order+="$folder=$i "; done
done

cd "$root"
find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | LC_ALL=C sort | sed 's#^\./##' |
  xargs awk -v order="$order" '
    BEGIN {
      n = split(order, pairs, " ")
      for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); level[kv[1]] = kv[2] + 0 }
      bad = 0
    }
    FNR == 1 {
      parts = split(FILENAME, p, "/")
      folder = (parts > 1) ? p[1] : ""
      sub_ = (folder == "ui" && parts > 2) ? p[2] : ""
      if (folder != "" && !(folder in level) && !(folder in told)) {
        told[folder] = 1
        printf "src/%s: the folder %s is not in the layer order of scripts/check-layers.sh\n", FILENAME, folder
        bad = 1
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      target = $0
      sub(/^[^"]*"/, "", target)
      sub(/".*$/, "", target)
      where = sprintf("src/%s:%d", FILENAME, FNR)
      if (target ~ /^\.\.\//) {
        printf "%s: #include \"%s\" climbs out of its folder; name the folder from src/\n", where, target
        bad = 1
        next
      }
      if (folder == "" || index(target, "/") == 0) next
      split(target, t, "/")
      to = t[1]
      if (!(to in level)) {
        printf "%s: #include \"%s\": the folder %s is not in the layer order\n", where, target, to
        bad = 1
      } else if (to == folder) {
        if (folder == "ui") {
          tsub = (split(target, u, "/") > 2) ? u[2] : ""
          if (tsub != sub_ && sub_ == "controls") {
            printf "%s: #include \"%s\": ui/controls may include no other ui folder\n", where, target
            bad = 1
          } else if (tsub != sub_ && tsub != "controls") {
            printf "%s: #include \"%s\": of the other ui folders, ui/%s may include only ui/controls/\n", where, target, sub_
            bad = 1
          }
        }
      } else if (folder in level && level[to] >= level[folder]) {
        how = (level[to] == level[folder]) ? "beside" : "above"
        printf "%s: #include \"%s\": %s may not include %s (%s it in the layer order)\n", where, target, folder, to, how
        bad = 1
      }
    }
    END { exit bad }
  ' || { echo "check-layers: includes out of the layer order (see above)" >&2; exit 1; }

echo "check-layers: all includes follow the layer order"
