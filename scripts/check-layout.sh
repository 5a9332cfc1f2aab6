#!/usr/bin/env bash
# Fails when a folder reaches up the house: every C++ include and every
# import of the page's modules must point down the orders below, and
# nothing imports the page's app.js, which only wires the modules together.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=0

rank() {  # rank NAME ORDER...
  local name=$1 i=0
  shift
  for folder in "$@"; do
    [ "$folder" = "$name" ] && echo "$i" && return
    i=$((i + 1))
  done
  echo -1
}

order=(files state canvas tools commands record descriptor app replay compare render web)
while IFS=: read -r file _ include; do
  from=$(echo "$file" | cut -d/ -f2)
  to=$(echo "$include" | sed -E 's/.*"([a-z_]+)\/.*/\1/')
  rf=$(rank "$from" "${order[@]}") rt=$(rank "$to" "${order[@]}")
  if [ "$rf" -lt 0 ] || [ "$rt" -lt 0 ] || [ "$rt" -gt "$rf" ]; then
    echo "$file includes $to/: it must only include folders below it (${order[*]})" >&2
    bad=1
  fi
done < <(grep -rnE '#include "[a-z_]+/' src)

# The page: small utilities first, then the program, the canvas, learning,
# the panels, keeping and the teacher's tools; app.js above them all.
page=(common program canvas learning panels keeping teacher)
while IFS=: read -r file _ line; do
  from=$(echo "$file" | cut -d/ -f2)
  target=$(echo "$line" | sed -nE "s/.*(from|import) +'([^']+)'.*/\2/p")
  [ -n "$target" ] || continue
  resolved=$(realpath -m --relative-to=web "$(dirname "$file")/$target")
  if [ "$resolved" = app.js ]; then
    echo "$file imports app.js: nothing may, it only wires the page together" >&2
    bad=1
    continue
  fi
  [ "$file" = web/app.js ] && continue
  case "$from" in tests|tools) continue ;; esac
  to=${resolved%%/*}
  rf=$(rank "$from" "${page[@]}") rt=$(rank "$to" "${page[@]}")
  if [ "$rf" -lt 0 ] || [ "$rt" -lt 0 ] || [ "$rt" -gt "$rf" ]; then
    echo "$file imports $resolved: a module only imports its own folder or those below it (${page[*]})" >&2
    bad=1
  fi
done < <(grep -rnE "^(import|export) .*from '\.|^import '\." web --include='*.js' --include='*.mjs' --exclude-dir=node_modules)
exit "$bad"
