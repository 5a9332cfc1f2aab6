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
# The page and its folders of modules; not its tests, its tools or its packages.
cp web/index.html web/*.css web/favicon.png web/app.js build-web/
(cd web && find common program canvas learning panels keeping teacher -name '*.js' -exec cp --parents {} ../build-web/ \;)
cp build-wasm/quorl.js build-web/program/
# The examples, for the page's chooser.
node -e '
  const fs = require("fs"), path = require("path");
  const folder = process.argv[1], examples = {};
  for (const name of fs.readdirSync(folder).filter((n) => n.endsWith(".desc")).sort())
    examples[name] = fs.readFileSync(path.join(folder, name), "utf8");
  fs.writeFileSync(process.argv[2], "// Made by scripts/web.sh from examples/.\nexport default " +
                   JSON.stringify(examples, null, 1) + ";\n");
' examples build-web/panels/example-texts.js
# The tools' own source, for the Code panel: taken from src/ at every build,
# then read back to be sure the page holds exactly what src/ holds.
node -e '
  const fs = require("fs"), path = require("path");
  const folder = process.argv[1], sources = {};
  for (const name of fs.readdirSync(folder).filter((n) => n.endsWith(".cpp")).sort())
    sources[`src/tools/${name}`] = fs.readFileSync(path.join(folder, name), "utf8");
  fs.writeFileSync(process.argv[2], "// Made by scripts/web.sh from src/tools/.\nexport default " +
                   JSON.stringify(sources, null, 1) + ";\n");
' src/tools build-web/learning/tool-sources.js
node --input-type=module -e '
  import fs from "node:fs";
  const { default: sources } = await import(process.argv[1]);
  const files = fs.readdirSync("src/tools").filter((n) => n.endsWith(".cpp"));
  const differ = files.filter((n) => sources[`src/tools/${n}`] !== fs.readFileSync(`src/tools/${n}`, "utf8"));
  if (differ.length || Object.keys(sources).length !== files.length) {
    console.error(`web.sh: the page'"'"'s source differs from src/tools/: ${differ.join(" ") || "other files"}`);
    process.exit(1);
  }
' "$PWD/build-web/learning/tool-sources.js"
echo "web.sh: build-web/index.html ($(du -sk build-web | cut -f1) KB)"
if $serve; then exec node web/tools/serve.mjs build-web "$port"; fi
