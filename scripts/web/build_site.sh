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
# The CJK faces as a package of their own beside the program, put into its /fonts when the
# package's loader runs (web/index.html loads it first for the languages that draw with them).
cjk=("$web"/lull/site-fonts/NotoSansCJK*.otf)
if [ ! -f "$site/$build/lull-cjk.data" ] || [ -n "$(find "${cjk[@]}" -newer "$site/$build/lull-cjk.data")" ]; then
  args=()
  for f in "${cjk[@]}"; do args+=(--preload "$f@/fonts/$(basename "$f")"); done
  (cd "$site/$build" && python3 /usr/share/emscripten/tools/file_packager.py lull-cjk.data "${args[@]}" \
    --js-output=lull-cjk.js >/dev/null)
fi
touch "$site/$build"
rm -f "$site"/lull.js* "$site"/lull.wasm* "$site"/lull.data* "$site"/lull-cjk.*
ls -dt "$site"/build-*/ | tail -n +4 | xargs -r rm -rf
sed "s#var lullProgram = 'lull.js'#var lullProgram = '$build/lull.js'#" "$root/web/index.html" > "$site/index.html.new"
grep -q "var lullProgram = '$build/lull.js'" "$site/index.html.new"
mv "$site/index.html.new" "$site/index.html"
cp "$root"/web/manifest.webmanifest "$root"/web/icon.svg "$site/"
# The user guide: a page per language beside the program, opened in a new tab and kept offline.
mkdir -p "$site/guide"
cp "$root"/guide/*.html "$site/guide/"
guide_pages="$(cd "$site" && ls guide/*.html | sed "s/.*/'&'/" | paste -sd, -)"
for px in 192 512; do
  [ "$site/icon-$px.png" -nt "$root/web/icon.svg" ] || rsvg-convert -w "$px" -h "$px" -o "$site/icon-$px.png" "$root/web/icon.svg"
done
[ "$site/icon-maskable-512.png" -nt "$root/web/icon-maskable.svg" ] ||
  rsvg-convert -w 512 -h 512 -o "$site/icon-maskable-512.png" "$root/web/icon-maskable.svg"
# The offline copy is named after everything the page shows: any changed file of the site is a new copy.
cache_id="$(cat "$site/$build"/lull.js "$site/$build"/lull.wasm "$site/$build"/lull.data "$site/$build"/lull-cjk.js \
  "$site/$build"/lull-cjk.data "$site"/index.html "$site"/manifest.webmanifest "$site"/icon.svg "$site"/icon-192.png \
  "$site"/icon-512.png "$site"/icon-maskable-512.png "$site"/guide/*.html "$root/web/sw.js" | sha256sum | cut -c1-16)"
sed -e "s/@CACHE_ID@/$cache_id/" -e "s#@BUILD_DIR@#$build#" -e "s|'@GUIDE_PAGES@'|$guide_pages|" "$root/web/sw.js" \
  > "$site/sw.js.new"
mv "$site/sw.js.new" "$site/sw.js"

# Every compressible file also as gzip and brotli beside it: scripts/web/serve.py sends the one
# the browser takes, and any static host can be set up to do the same.
for f in "$site"/*.js "$site"/*.html "$site"/*.webmanifest "$site"/*.svg "$site/$build"/*.js "$site/$build"/*.wasm \
  "$site/$build"/*.data "$site"/guide/*.html; do
  [ "$f.gz" -nt "$f" ] || gzip -9 -n -c "$f" > "$f.gz"
  [ "$f.br" -nt "$f" ] || brotli -q 11 -n -f -o "$f.br" "$f"
done

# What a visitor downloads: every file of the site as the server sends it (brotli where there is one).
total=0 first=0
for f in "$site"/*.* "$site/$build"/* "$site"/guide/*; do
  case "$f" in *.gz|*.br) continue ;; esac
  if [ -f "$f.br" ]; then size=$(stat -c %s "$f.br"); else size=$(stat -c %s "$f"); fi
  total=$((total + size))
  case "$(basename "$f")" in index.html|lull.js|lull.wasm|lull.data) first=$((first + size)) ;; esac
done
awk -v b="$total" -v f="$first" 'BEGIN { printf "lull web: the site is %.2f MB transferred (brotli), %.2f MB before the first frame of a language without CJK faces\n", b / 1e6, f / 1e6 }' >&2
