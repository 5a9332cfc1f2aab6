#!/usr/bin/env bash
# Times quorl-render's animations against its plain PNG render, and gives
# their sizes: every example, and a fill of the whole canvas at both pixel
# sizes. Best of three runs each.
set -euo pipefail
cd "$(dirname "$0")/.."
render=build/quorl-render
[ -x "$render" ] || { echo "build quorl-render first (scripts/test.sh or cmake)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "F 0 0" > "$tmp/fill.desc"

best_of_three() {
  local best=999
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$render" "$@" 2>/dev/null
    end=$(date +%s.%N)
    best=$(echo "$start $end $best" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
  done
  echo "$best"
}

row() {  # name, then the descriptor and its options
  local name=$1
  shift
  local png gif webp
  png=$(best_of_three "$@" -o "$tmp/x.png")
  gif=$(best_of_three "$@" --animate "$tmp/x.gif" || echo "-")
  webp=$(best_of_three "$@" --animate "$tmp/x.webp")
  printf '%-26s png %6.0f ms   gif %6.0f ms %8d B   webp %6.0f ms %8d B\n' "$name" \
    "$(echo "$png * 1000" | bc)" "$(echo "$gif * 1000" | bc)" "$(stat -c %s "$tmp/x.gif")" \
    "$(echo "$webp * 1000" | bc)" "$(stat -c %s "$tmp/x.webp")"
}

for desc in examples/*.desc; do row "$desc" "$desc"; done
row "whole-canvas fill, size 2" "$tmp/fill.desc"
row "whole-canvas fill, size 8" "$tmp/fill.desc" --pixel-size=8
