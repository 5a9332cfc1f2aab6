#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test: the unit and
# renderer tests (also under AddressSanitizer and UndefinedBehaviorSanitizer),
# the window tests and the end-to-end tests on a private Xvfb display, the
# package checks, and the web page's tests in Chromium, Firefox and WebKit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/check-layout.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORL_SANITIZE=ON -DQUORL_TESTS=ON >/dev/null
cmake --build build-sanitize -j"$jobs" --target unit_tests render_tests

# Each case is a test of its own, the window tests each on an X display of
# their own: ctest runs them side by side.
echo "== unit and renderer tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-sanitize -L '^(unit|render)$' -j"$jobs" --output-on-failure --no-tests=error
echo "== all tests"
ctest --test-dir build -j"$jobs" --output-on-failure --no-tests=error
echo "== a short storm of keys, clicks, drags and resizes"
scripts/soak.sh 0.5
echo "== the Debian package, the man pages, the desktop entry and the example pictures"
scripts/package-check.sh build
echo "== the web page's own modules"
scripts/web-test.sh --modules
# Each engine runs even when one before it failed: a run names every engine that fails.
failed=()
for browser in chromium firefox webkit; do
  echo "== the web page in $browser"
  SECONDS=0
  scripts/web-test.sh --browser "$browser" || failed+=("$browser")
  echo "== the web page in $browser: ${SECONDS} s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: the web page's tests failed in: ${failed[*]}" >&2
  exit 1
fi
