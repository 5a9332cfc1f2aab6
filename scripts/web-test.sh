#!/usr/bin/env bash
# Builds the web page and tests it in Debian's headless chromium, against
# pictures drawn by quorl-render from build/ (built here if missing). The
# test tools come from the npm registry, at the versions web/package-lock.json
# names.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/web.sh
if [ ! -x build/quorl-render ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)" --target quorl-render
fi
(cd web && npm ci --no-audit --no-fund --loglevel=error)
cd web
QUORL_RENDER="$PWD/../build/quorl-render" node --test --test-concurrency=1 --test-timeout=300000 tests/
