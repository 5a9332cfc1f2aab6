#!/usr/bin/env bash
# Installs the Debian packages quorl needs that are missing here.
#   scripts/install-deps.sh         to build and run the program
#   scripts/install-deps.sh test    also to run the tests and benchmarks, the
#                                   web page's in headless chromium included
#   scripts/install-deps.sh firefox the same, and Firefox for the page's tests
#   scripts/install-deps.sh webkit  the same, and WebKitGTK's MiniBrowser and
#                                   WebKitWebDriver for the page's tests
#   scripts/install-deps.sh web     only to build the web page
set -euo pipefail

packages=(cmake g++ make pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri libx11-dev libpng-dev libgif-dev libwebp-dev)
if [ "${1:-}" = web ]; then
  packages=(cmake make emscripten nodejs)
fi
engine=""
case "${1:-}" in
  firefox|webkit) engine=$1; set -- test ;;
esac
if [ "${1:-}" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libx11-dev libxtst-dev libxfixes-dev xdotool clang libclang-rt-14-dev
            dpkg-dev lintian desktop-file-utils libxml2-utils groff-base gdb bc poppler-utils
            emscripten nodejs chromium)
fi

# The other two browser engines need nothing they recommend.
lean=()
if [ "$engine" = firefox ]; then lean=(firefox-esr); fi
if [ "$engine" = webkit ]; then lean=(webkit2gtk-driver); fi

# npm comes with some builds of nodejs; Debian's own is a package of its own.
if [ "${1:-}" = test ] && ! command -v npm >/dev/null; then packages+=(npm); fi

absent() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(absent "${packages[@]}")
mapfile -t missing_lean < <(absent "${lean[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]} ${missing_lean[*]}"
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if [ ${#missing_lean[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing_lean[@]}" >/dev/null
fi
