#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test: the unit and
# renderer tests (also under AddressSanitizer and UndefinedBehaviorSanitizer),
# the window tests and the end-to-end tests (each on an Xvfb display of its
# own), a storm of input, the package checks, and the web page's tests in
# Chromium, Firefox and WebKit. On two cores or more the parts run side by
# side; on one, one after another. Prints each part's time at the end, and
# names every part that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/install-deps.sh firefox
scripts/install-deps.sh webkit
scripts/check-layout.sh
jobs=$(nproc)
# Side by side the parts share the cores: the browsers' tests mostly wait
# for their pages, and the builds and the C++ suites use what they leave
# (measured on two cores here: 19 minutes side by side, 28 in turn). One
# core runs them in turn.
side_by_side=false
[ "$jobs" -ge 2 ] && side_by_side=true
# Every part that needs a display starts its own.
unset DISPLAY

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A title=(
  [build]="the programs and their tests"
  [build-sanitize]="the unit and renderer tests built with AddressSanitizer and UndefinedBehaviorSanitizer"
  [build-page]="the web page and its test tools"
  [sanitizers]="unit and renderer tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  [suites]="all tests (unit, renderer, window, end-to-end)"
  [soak]="a short storm of keys, clicks, drags and resizes"
  [package]="the Debian package, the man pages, the desktop entry and the example pictures"
  [modules]="the web page's own modules"
  [chromium]="the web page in chromium"
  [firefox]="the web page in firefox"
  [webkit]="the web page in webkit"
)
order=(build build-sanitize build-page sanitizers suites soak package modules chromium firefox webkit)

# One part of the run, its output kept, its time and outcome noted; shown as
# it goes when the parts run one after another.
part() {
  local name=$1 start=$SECONDS status=0
  shift
  if [ "$side_by_side" = true ]; then
    "$@" >"$logs/$name.log" 2>&1 || status=$?
  else
    echo "== ${title[$name]}"
    "$@" 2>&1 | tee "$logs/$name.log" || status=$?
  fi
  echo $((SECONDS - start)) >"$logs/$name.seconds"
  [ "$status" -eq 0 ] && echo ok >"$logs/$name.status" || echo failed >"$logs/$name.status"
  # Side by side, the output comes at the end: meanwhile, each part as it ends.
  [ "$side_by_side" = false ] || echo "test.sh: $name: $(cat "$logs/$name.status") in $((SECONDS - start)) s"
  return "$status"
}
passed() { [ "$(cat "$logs/$1.status" 2>/dev/null)" = ok ]; }

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORL_TESTS=ON >/dev/null &&
    cmake --build build -j"$jobs"
}
build_sanitize() {
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORL_SANITIZE=ON -DQUORL_TESTS=ON >/dev/null &&
    cmake --build build-sanitize -j"$jobs" --target unit_tests render_tests
}
build_page() {
  scripts/web.sh && (cd web && npm ci --no-audit --no-fund --loglevel=error)
}
# Each case is a test of its own: ctest runs them side by side.
sanitizers() { ctest --test-dir build-sanitize -L '^(unit|render)$' -j"$jobs" --output-on-failure --no-tests=error; }
suites() { ctest --test-dir build -j"$jobs" --output-on-failure --no-tests=error; }

# The page's lane: built, its modules, then the three engines.
page() {
  part build-page build_page || return 0
  part modules scripts/web-test.sh --modules --built || true
  if [ "$side_by_side" = true ]; then
    for browser in chromium firefox webkit; do part "$browser" scripts/web-test.sh --browser "$browser" --built & done
    wait
  else
    for browser in chromium firefox webkit; do part "$browser" scripts/web-test.sh --browser "$browser" --built || true; done
  fi
}
cpp() {
  part suites suites || true
  part soak scripts/soak.sh 0.5 || true
  part package scripts/package-check.sh build || true
}
sanitized() {
  part build-sanitize build_sanitize || return 0
  part sanitizers sanitizers || true
}

started=$SECONDS
if part build build; then
  if [ "$side_by_side" = true ]; then
    sanitized &
    cpp &
    page &
    wait
  else
    sanitized
    cpp
    page
  fi
fi

if [ "$side_by_side" = true ]; then
  for name in "${order[@]}"; do
    [ -f "$logs/$name.log" ] || continue
    echo "== ${title[$name]}"
    cat "$logs/$name.log"
  done
fi
echo "== each part's time ($([ "$side_by_side" = true ] && echo "side by side on $jobs cores" || echo "one after another on $jobs cores"))"
failed=()
for name in "${order[@]}"; do
  if [ -f "$logs/$name.seconds" ]; then
    printf '%-16s %5s s  %s\n' "$name" "$(cat "$logs/$name.seconds")" "$(cat "$logs/$name.status")"
    passed "$name" || failed+=("$name")
  else
    printf '%-16s %7s  %s\n' "$name" "-" "not run"
    failed+=("$name")
  fi
done
printf '%-16s %5s s\n' "all" "$((SECONDS - started))"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed or not run: ${failed[*]}" >&2
  exit 1
fi
