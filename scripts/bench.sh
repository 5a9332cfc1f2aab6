#!/usr/bin/env bash
# Builds the benchmarks and runs them: the in-memory ones, then the costs in
# a real window on a private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=ON -DQUORL_BENCHMARKS=ON >/dev/null
cmake --build build -j"$(nproc)"

if [ -x build/bench/memory_benchmarks ]; then build/bench/memory_benchmarks; fi

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
read -r -t 20 display_number <&3
DISPLAY=":$display_number" build/bench/window_costs
scripts/time-animations.sh
scripts/time-compare.sh
