#!/usr/bin/env bash
# Builds the web page into build-web/: the program compiled to WebAssembly
# with Debian's emscripten, the page around it and the examples. Installs
# emscripten when it is missing.
#   scripts/web.sh                 build
#   scripts/web.sh --serve [PORT]  build, then serve it at http://127.0.0.1:PORT/ (8000)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=false
case "${1:-}" in
  --serve) serve=true; port=${2:-8000} ;;
  "") ;;
  *) echo "web.sh: unknown option $1 (--serve [PORT] serves the page)" >&2; exit 2 ;;
esac
scripts/install-deps.sh web
# Debian's emscripten finds its optimizer's modules there; its cache is prebuilt.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-wasm -j"$(nproc)" --target quorl_web
rm -rf build-web
mkdir -p build-web
cp web/index.html web/*.css web/favicon.png web/*.js build-web/
cp build-wasm/quorl.js build-web/
# The examples, for the page's drop-down.
node -e '
  const fs = require("fs"), path = require("path");
  const folder = process.argv[1], examples = {};
  for (const name of fs.readdirSync(folder).filter((n) => n.endsWith(".desc")).sort())
    examples[name] = fs.readFileSync(path.join(folder, name), "utf8");
  fs.writeFileSync(process.argv[2], "// Made by scripts/web.sh from examples/.\nexport default " +
                   JSON.stringify(examples, null, 1) + ";\n");
' examples build-web/examples.js
echo "web.sh: build-web/index.html ($(du -sk build-web | cut -f1) KB)"
if $serve; then exec node web/serve.mjs build-web "$port"; fi
