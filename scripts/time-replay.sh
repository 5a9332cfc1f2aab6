#!/usr/bin/env bash
# Times how long the real quorl takes to replay each descriptor given, in its
# window on a private Xvfb display: the replay of "file + COLOR 65" (which
# quits) less that of an empty file, best of three runs.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/quorl ] || { echo "build quorl first (scripts/test.sh or cmake)" >&2; exit 2; }

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
read -r -t 20 display_number <&3
export DISPLAY=":$display_number"
tmp=$(mktemp -d)

best_of_three() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    build/quorl "$1" >/dev/null || true
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-999}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
  done
  echo "$best"
}

echo "COLOR 65" > "$tmp/empty.desc"
base=$(best_of_three "$tmp/empty.desc")
for file in "$@"; do
  { sed '/^END$/,$d' "$file"; printf '\nCOLOR 65\n'; } > "$tmp/timed.desc"
  t=$(best_of_three "$tmp/timed.desc")
  echo "$file: $(echo "$t $base" | awk '{printf "%.0f ms", ($1 - $2) * 1000}')"
done
