#!/usr/bin/env bash
# Times quorl-render --compare against --trace of the same descriptor, at a
# million plots: a fill of a 1000x1000 grid, and 1000 lines across it. The list
# compared is the trace itself (the same), then the trace upside down (a
# difference to explain from its first plot). Then a list that repeats a
# line's first pixel a million times, which must cost what any million
# pixels cost. Best of three runs each.
set -euo pipefail
cd "$(dirname "$0")/.."
render=build/quorl-render
[ -x "$render" ] || { echo "build quorl-render first (scripts/test.sh or cmake)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

best_of_three() {
  local best=999
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$render" "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    best=$(echo "$start $end $best" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
  done
  echo "$best"
}

row() {  # name, descriptor
  local name=$1 desc=$2 options=(--size=2000x2000 --pixel-size=2)
  "$render" "$desc" "${options[@]}" --trace | cut -d' ' -f1,2 > "$tmp/same.txt"
  awk '{print $1, 999 - $2}' "$tmp/same.txt" > "$tmp/flipped.txt"
  local plots trace same flipped
  plots=$(wc -l < "$tmp/same.txt")
  trace=$(best_of_three "$desc" "${options[@]}" --trace)
  same=$(best_of_three --compare "$desc" "$tmp/same.txt" "${options[@]}")
  flipped=$(best_of_three --compare "$desc" "$tmp/flipped.txt" "${options[@]}")
  echo "$name ($plots plots): --trace $trace s; --compare, the same list $same s ($(echo "$same $trace" | awk '{printf "%.2f", $1 / $2}')x)," \
       "upside down $flipped s ($(echo "$flipped $trace" | awk '{printf "%.2f", $1 / $2}')x)"
}

echo "F 0 0" > "$tmp/fill.desc"
row "fill of the grid" "$tmp/fill.desc"
for i in $(seq 0 999); do echo "L 0 $i 999 $((999 - i))"; done > "$tmp/lines.desc"
row "1000 lines" "$tmp/lines.desc"
echo "L 0 0 999 400" > "$tmp/line.desc"
awk 'BEGIN { for (i = 0; i < 1000000; i++) print "0 0" }' > "$tmp/repeated.txt"
repeated=$(best_of_three --compare "$tmp/line.desc" "$tmp/repeated.txt" --size=2000x2000 --pixel-size=2)
echo "a line's first pixel listed a million times: --compare $repeated s"
