#!/usr/bin/env bash
# Builds bench/web/bare_page.cpp the way the browser program is built (the same emscripten, SDL2
# from build-web/prefix, optimisation, WebGL2 and memory options, the same page) into
# build-web/bare-site, the page lull's start-up and frames are measured against.
# usage: build_bare_page.sh WEB_DIR
set -euo pipefail

web="$(realpath -m "$1")"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
site="$web/bare-site"
mkdir -p "$site"
export NODE_PATH="$web/node/node_modules"
src="$root/bench/web/bare_page.cpp"
if [ ! "$site/bare_page.js" -nt "$src" ]; then
  em++ -O3 -std=c++20 -I"$web/prefix/include" -I"$web/prefix/include/SDL2" "$src" "$web/prefix/lib/libSDL2.a" \
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString -o "$site/bare_page.js"
fi
sed 's/lull\.js/bare_page.js/g; /serviceWorker/d' "$root/web/index.html" > "$site/index.html"
