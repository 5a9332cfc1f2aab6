#!/usr/bin/env bash
# Builds quorl and opens it with an example descriptor (or the arguments given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target quorl
if [ $# -eq 0 ]; then set -- examples/house.desc; fi
exec build/quorl "$@"
