#!/usr/bin/env bash
# Fails when a source folder includes a folder above it: every include must
# point down the order below.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(files state canvas tools commands record descriptor app replay render web)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && echo "$i" && return; done; echo -1; }
bad=0
while IFS=: read -r file _ include; do
  from=$(echo "$file" | cut -d/ -f2)
  to=$(echo "$include" | sed -E 's/.*"([a-z_]+)\/.*/\1/')
  rf=$(rank "$from") rt=$(rank "$to")
  if [ "$rf" -lt 0 ] || [ "$rt" -lt 0 ] || [ "$rt" -gt "$rf" ]; then
    echo "$file includes $to/: it must only include folders below it (${order[*]})" >&2
    bad=1
  fi
done < <(grep -rnE '#include "[a-z_]+/' src)
exit "$bad"
