#!/usr/bin/env bash
# Builds the Debian package from the build folder given (default build), and
# checks it: lintian errors and warnings, the hardening, the unpacked
# programs, the desktop entry, the man pages and the example pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorl_*_*.deb | head -n 1)
echo "package: $deb"
if lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' | grep -E '^[EW]:'; then
  echo "package-check: lintian finds errors or warnings" >&2
  exit 1
fi
dpkg-deb -x "$deb" "$tmp/root"
"$tmp/root/usr/bin/quorl-render" --version
"$tmp/root/usr/bin/quorl-render" "$tmp/root/usr/share/doc/quorl/examples/house.desc" -o "$tmp/house.png"
cmp "$tmp/house.png" doc/examples/house.png
"$tmp/root/usr/bin/quorl" --version
for program in quorl quorl-render; do  # built with Debian's hardening: full RELRO
  readelf -d "$tmp/root/usr/bin/$program" | grep -q BIND_NOW || { echo "package-check: $program is not bound now" >&2; exit 1; }
done
for side in 64 256; do test -s "$tmp/root/usr/share/icons/hicolor/${side}x${side}/apps/quorl.png"; done
desktop-file-validate "$tmp/root/usr/share/applications/quorl.desktop"
xmllint --noout "$tmp/root/usr/share/mime/packages/quorl.xml"
for page in doc/quorl.1 doc/quorl-render.1; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done
QUORL_RENDER="$build/quorl-render" scripts/doc-pictures.sh --check
echo "package-check: all good"
