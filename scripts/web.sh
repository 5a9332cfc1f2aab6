#!/usr/bin/env bash
# Builds the web page into build-web/: the program compiled to WebAssembly
# with Debian's emscripten, the page around it and the examples. Installs
# emscripten when it is missing. Open it with
#   python3 -m http.server -d build-web 8000    and    http://localhost:8000/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
# Debian's emscripten finds its optimizer's modules there; its cache is prebuilt.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-wasm -j"$(nproc)" --target quorl_web
mkdir -p build-web
cp web/index.html web/style.css web/app.js web/timeline.js web/worker.js build-web/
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
