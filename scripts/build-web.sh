#!/usr/bin/env bash
# Installs what the web build needs (Debian's emscripten, and the page's
# tools from npm as web/package-lock.json pins them) and makes the page:
# build/web holds index.html and everything it loads, to be put on any
# static web host or opened from its folder.
#
#   scripts/build-web.sh [OUT]      (default build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/web}

scripts/install-deps.sh --web
# Debian's emscripten runs its JavaScript tools on node with Debian's own
# modules (acorn), which a node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S web/module -B build/web-module -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web-module
(cd web && npm ci --no-audit --no-fund --loglevel=error)
(cd web && npx tsc --noEmit -p .)
node web/build.mjs build/web-module/tolvane-model.js "$out"
