#!/usr/bin/env bash
# Builds the browser program (build-web/lull, configured with emscripten's toolchain against the
# libraries in build-web/prefix) and puts the finished site in build-web/site.
# usage: build_site.sh WEB_DIR
set -euo pipefail

web="$(realpath -m "$1")"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${LULL_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Optimised links run emscripten's JavaScript minifier, which needs acorn from npm.
node_dir="$web/node"
if [ ! -d "$node_dir/node_modules/acorn" ]; then
  mkdir -p "$node_dir"
  (cd "$node_dir" && npm install --no-audit --no-fund --silent acorn)
fi
export NODE_PATH="$node_dir/node_modules"

if [ ! -f "$web/lull/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$web/lull" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLULL_WEB_PREFIX="$web/prefix"
fi
cmake --build "$web/lull" -j "$jobs" --target lull

site="$web/site"
mkdir -p "$site"
# Each build's program, data and script under the build's own name (cmake/web_build_id.cmake, also
# in the report): a page that began loading one build never gets another's files, whatever the
# server or the service worker holds by then. The two builds before it stay for such pages.
build="build-$(cat "$web/lull/app/build-id/build-id")"
mkdir -p "$site/$build"
for f in lull.js lull.wasm lull.data; do
  cmp -s "$web/lull/app/$f" "$site/$build/$f" || cp "$web/lull/app/$f" "$site/$build/$f"
done
touch "$site/$build"
rm -f "$site"/lull.js "$site"/lull.wasm "$site"/lull.data
ls -dt "$site"/build-*/ | tail -n +4 | xargs -r rm -rf
sed "s#id=\"program\" src=\"lull.js\"#id=\"program\" src=\"$build/lull.js\"#" "$root/web/index.html" > "$site/index.html.new"
mv "$site/index.html.new" "$site/index.html"
cp "$root"/web/manifest.webmanifest "$root"/web/icon.svg "$site/"
# The user guide: a page per language beside the program, opened in a new tab and kept offline.
mkdir -p "$site/guide"
cp "$root"/guide/*.html "$site/guide/"
guide_pages="$(cd "$site" && ls guide/*.html | sed "s/.*/'&'/" | paste -sd, -)"
for px in 192 512; do
  [ "$site/icon-$px.png" -nt "$root/web/icon.svg" ] || rsvg-convert -w "$px" -h "$px" -o "$site/icon-$px.png" "$root/web/icon.svg"
done
# The offline copy is named after everything the page shows: any changed file of the site is a new copy.
cache_id="$(cat "$site/$build"/lull.js "$site/$build"/lull.wasm "$site/$build"/lull.data "$site"/index.html \
  "$site"/manifest.webmanifest "$site"/icon.svg "$site"/icon-192.png "$site"/icon-512.png "$site"/guide/*.html \
  "$root/web/sw.js" | sha256sum | cut -c1-16)"
sed -e "s/@CACHE_ID@/$cache_id/" -e "s#@BUILD_DIR@#$build#" -e "s|'@GUIDE_PAGES@'|$guide_pages|" "$root/web/sw.js" \
  > "$site/sw.js.new"
mv "$site/sw.js.new" "$site/sw.js"

# What a visitor downloads: every file of the site as a server sends it gzip-compressed.
total=0
for f in "$site"/*.* "$site/$build"/* "$site"/guide/*; do
  total=$((total + $(gzip -9 -c "$f" | wc -c)))
done
awk -v b="$total" 'BEGIN { printf "lull web: the site is %.2f MB transferred (gzip)\n", b / 1e6 }' >&2
