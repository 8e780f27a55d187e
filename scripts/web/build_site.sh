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
for f in lull.js lull.wasm lull.data; do
  cmp -s "$web/lull/app/$f" "$site/$f" || cp "$web/lull/app/$f" "$site/$f"
done
cp "$root"/web/index.html "$root"/web/manifest.webmanifest "$root"/web/icon.svg "$site/"
# The user guide: a page per language beside the program, opened in a new tab and kept offline.
mkdir -p "$site/guide"
cp "$root"/guide/*.html "$site/guide/"
guide_pages="$(cd "$site" && ls guide/*.html | sed "s/.*/'&'/" | paste -sd, -)"
for px in 192 512; do
  [ "$site/icon-$px.png" -nt "$root/web/icon.svg" ] || rsvg-convert -w "$px" -h "$px" -o "$site/icon-$px.png" "$root/web/icon.svg"
done
# The offline copy is named after the build: any changed file of the site is a new copy.
build_id="$(cat "$site"/lull.js "$site"/lull.wasm "$site"/lull.data "$site"/index.html "$site"/manifest.webmanifest \
  "$site"/icon.svg "$site"/icon-192.png "$site"/icon-512.png "$site"/guide/*.html "$root/web/sw.js" | sha256sum | cut -c1-16)"
sed "s/@BUILD_ID@/$build_id/; s|'@GUIDE_PAGES@'|$guide_pages|" "$root/web/sw.js" > "$site/sw.js"

# What a visitor downloads: every file of the site as a server sends it gzip-compressed.
total=0
for f in "$site"/* "$site"/guide/*; do
  [ -f "$f" ] || continue
  total=$((total + $(gzip -9 -c "$f" | wc -c)))
done
awk -v b="$total" 'BEGIN { printf "lull web: the site is %.2f MB transferred (gzip)\n", b / 1e6 }' >&2
