#!/usr/bin/env bash
# Draws the picture of every example into doc/examples/ with quorl-render,
# the animation of house.desc being drawn that opens the README, the
# README's comparison of a learner's line, and the web page's icon.
#   scripts/doc-pictures.sh          write them
#   scripts/doc-pictures.sh --check  fail when one is missing or out of date
set -euo pipefail
cd "$(dirname "$0")/.."
render=${QUORL_RENDER:-build/quorl-render}
[ -x "$render" ] || { echo "doc-pictures: build quorl-render first" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p doc/examples
stale=0
for desc in examples/*.desc; do
  name=$(basename "$desc" .desc)
  "$render" "$desc" -o "$tmp/$name.png"
  if [ "${1:-}" = --check ]; then
    cmp -s "$tmp/$name.png" "doc/examples/$name.png" || { echo "doc/examples/$name.png is not the picture of $desc (run scripts/doc-pictures.sh)" >&2; stale=1; }
  else
    cp "$tmp/$name.png" "doc/examples/$name.png"
  fi
done
"$render" examples/house.desc --animate "$tmp/house.gif"
if [ "${1:-}" = --check ]; then
  cmp -s "$tmp/house.gif" doc/examples/house.gif || { echo "doc/examples/house.gif is not the animation of examples/house.desc (run scripts/doc-pictures.sh)" >&2; stale=1; }
else
  cp "$tmp/house.gif" doc/examples/house.gif
fi
# A learner's line over the program's, as a teacher gets it (status 1: it differs).
"$render" --compare doc/compare/line.desc doc/compare/class/ben.txt --size=160x96 --pixel-size=8 -o "$tmp/ben.png" >/dev/null ||
  [ $? -eq 1 ]
if [ "${1:-}" = --check ]; then
  cmp -s "$tmp/ben.png" doc/compare/ben.png || { echo "doc/compare/ben.png is not the comparison of doc/compare/class/ben.txt (run scripts/doc-pictures.sh)" >&2; stale=1; }
else
  cp "$tmp/ben.png" doc/compare/ben.png
fi
"$render" data/quorl-icon.desc --size=64x64 -o "$tmp/favicon.png"
if [ "${1:-}" = --check ]; then
  cmp -s "$tmp/favicon.png" web/favicon.png || { echo "web/favicon.png is not the picture of data/quorl-icon.desc (run scripts/doc-pictures.sh)" >&2; stale=1; }
else
  cp "$tmp/favicon.png" web/favicon.png
fi
exit "$stale"
