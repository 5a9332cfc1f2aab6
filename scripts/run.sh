#!/usr/bin/env bash
# Builds quorl and quorl-render and opens quorl with an example descriptor, or
# with the arguments given (paths are taken from the folder you call it in).
set -euo pipefail
caller=$PWD
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$repo/build" -j"$(nproc)"
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no X display to open the window on (DISPLAY is not set)." >&2
  echo "  Run it on a desktop, or give it a virtual one: xvfb-run -a scripts/run.sh ..." >&2
  echo "  Without a window: $repo/build/quorl-render FILE -o picture.png" >&2
  exit 2
fi
if [ $# -eq 0 ]; then set -- "$repo/examples/house.desc"; fi
cd "$caller"
exec "$repo/build/quorl" "$@"
