#!/usr/bin/env bash
# Fails when a folder reaches up the house: every C++ include and every
# import of the page's modules must point down the orders below, and
# nothing imports the page's app.js, which only wires the modules together.
# Fails too when the page's shared modules name a tool (each algorithm's
# teaching is its own module in web/learning/algorithms/) or hold a fact the
# program owns (the page has them from the program's facts).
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

order=(files state canvas tools commands record descriptor events app replay compare render web)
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

# The tools' names, as the program's tool table gives them.
mapfile -t tools < <(sed -nE 's/^ *\{MODE_[A-Z]+, .[a-z]., "[A-Z]+", "([a-z]+)".*/\1/p' src/tools/tool_table.cpp)
if [ "${#tools[@]}" -eq 0 ]; then
  echo "src/tools/tool_table.cpp: no tool's name found in the tool table" >&2
  bad=1
fi
names=$(IFS='|'; echo "${tools[*]}")
# The page's own files, but the algorithms' modules, the tests and the tools.
shared() {
  find web/index.html web/app.js web/common web/program web/canvas web/learning web/panels web/keeping web/teacher \
    -path web/learning/algorithms -prune -o \( -name '*.js' -o -name '*.html' \) -print
}
# A tool's name as a whole string (a branch on it, a table keyed by it), but
# an SVG element's tag.
while IFS=: read -r file number line; do
  echo "$file:$number: names a tool ($(echo "$line" | grep -oE "['\"\`]($names)['\"\`]" | head -1)): what a tool teaches belongs in web/learning/algorithms/" >&2
  bad=1
done < <(shared | xargs grep -nE "['\"\`]($names)['\"\`]" | grep -vE "(element|createElementNS\(svg,) *\(? *['\"]($names)['\"]")
# Facts the program owns, written again in the page: each pattern, and the
# fact the page has it from.
facts=(
  '\b640\b|\b480\b=the window the program opens (facts.window)'
  'cx [+−-] [xy], cy [+−-] [xy]=the names of the circle'"'"'s points (facts.circlePoints)'
  '\b(radius|within) (of )?7\b|distance/7=the airbrush'"'"'s radius (its row of facts.tools)'
  '[0-9]+ ms a plot|delay_ms=the delays (facts.delayMs)'
  '\b16 bytes|2 \*\* 26|1 << 30|MOST_TIMELINE=what a plot costs the timeline (facts.bytesAPlot, facts.mostPlotBytes)'
  'data-(key|mode)="=the tools and the palette (facts.tools, facts.palette)'
)
for fact in "${facts[@]}"; do
  pattern=${fact%%=*} what=${fact#*=}
  while IFS=: read -r file number _; do
    echo "$file:$number: repeats $what" >&2
    bad=1
  done < <({ shared; find web/learning/algorithms -name '*.js'; } | xargs grep -nE "$pattern")
done
exit "$bad"
