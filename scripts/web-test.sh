#!/usr/bin/env bash
# Builds the web page and tests it in one browser engine, against pictures
# drawn by quorl-render from build/ (built here if missing). The test tools
# come from the npm registry, at the versions web/package-lock.json names.
#   scripts/web-test.sh [--browser chromium|firefox|webkit]    (chromium by default)
#   scripts/web-test.sh --modules    the page's pure modules alone, in node, no browser
#   --built    the page, its test tools and quorl-render are built already
#              (scripts/test.sh builds them once for engines run side by side)
# Chromium and Firefox run headless through puppeteer-core; WebKit runs
# WebKitGTK's MiniBrowser through WebKitWebDriver, on a private Xvfb when
# there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
browser=chromium built=false
while [ $# -gt 0 ]; do
  case "$1" in
    --browser) browser=${2:-}; shift ;;
    --browser=*) browser=${1#--browser=} ;;
    --modules) browser=modules ;;
    --built) built=true ;;
    *) echo "web-test.sh: unknown option $1 (--browser chromium|firefox|webkit, or --modules; --built)" >&2; exit 2 ;;
  esac
  shift
done
case "$browser" in
  chromium|firefox|webkit|modules) ;;
  *) echo "web-test.sh: $browser: not a browser engine tested here (chromium, firefox, webkit)" >&2; exit 2 ;;
esac
if [ "$built" = false ]; then
  case "$browser" in
    chromium|modules) scripts/install-deps.sh test ;;
    *) scripts/install-deps.sh "$browser" ;;
  esac
  [ "$browser" = modules ] || scripts/web.sh
  if [ ! -x build/quorl-render ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j"$(nproc)" --target quorl-render
  fi
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
if [ "$browser" = modules ]; then
  cd web
  echo "web-test.sh: the page's modules"
  mapfile -t tests < <(find common program canvas learning panels keeping teacher -name '*.test.mjs' | sort)
  QUORL_RENDER="$PWD/../build/quorl-render" exec node --test "${tests[@]}"
fi
if [ "$browser" = webkit ] && [ -z "${DISPLAY:-}" ]; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  read -r -t 20 display_number <&3
  export DISPLAY=":$display_number"
fi
cd web
echo "web-test.sh: the page in $browser"
# Each case has a time limit of its own (tests/harness.mjs); node's
# --test-timeout bounds a whole file, its hooks too: a backstop only a hang
# reaches.
QUORL_BROWSER="$browser" QUORL_RENDER="$PWD/../build/quorl-render" \
  node --test --test-concurrency=1 --test-timeout=7200000 tests/
