#!/usr/bin/env bash
# Opens the built site in headless Chromium (software WebGL through SwiftShader), lets it run and
# saves a screenshot, with the page's console in a log beside it. Chromium takes the picture when
# its virtual-time budget is spent, which does not wait for the program to compile; a run whose
# console shows no started scene is tried again with twice the budget (three runs at most).
# usage: check_page.sh SITE_DIR OUT.png [WIDTHxHEIGHT] [MILLISECONDS]
set -euo pipefail

site="$(realpath "$1")"; out="$(realpath -m "$2")"
size="${3:-540x960}"; budget="${4:-20000}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
browser="$(command -v chromium || true)"
if [ -z "$browser" ]; then
  echo "lull web: headless checks need Debian's chromium (apt-get install chromium)" >&2
  exit 1
fi

profile="$(mktemp -d)"
log="${out%.png}.console.log"
python3 "$here/serve.py" "$site" 0 > "$profile/serve.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$profile"' EXIT
for _ in $(seq 50); do
  grep -q 'http://' "$profile/serve.out" 2>/dev/null && break
  sleep 0.1
done
url="$(grep -o 'http://[^ ]*' "$profile/serve.out" | head -1)"
[ -n "$url" ] || { echo "lull web: the site server did not start" >&2; cat "$profile/serve.out" >&2; exit 1; }

run_once() { # budget
flags=(--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader --no-first-run
       --disable-background-networking --disable-component-update --disable-sync
       --user-data-dir="$profile/chromium" --window-size="${size/x/,}"
       --virtual-time-budget="$1" --enable-logging=stderr --v=0
       --screenshot="$out")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
rm -rf "$profile/chromium" "$out"
"$browser" "${flags[@]}" "$url" > "$log" 2>&1 || { echo "lull web: chromium failed; see $log" >&2; exit 1; }
[ -s "$out" ] || { echo "lull web: no screenshot; see $log" >&2; exit 1; }
}

for attempt in 1 2 3; do
  run_once "$budget"
  if grep -q 'Reference screen size' "$log"; then
    echo "lull web: $url -> $out (console in $log)"
    exit 0
  fi
  budget=$((budget * 2))
done
echo "lull web: the page did not start its scene; see $out and $log" >&2
exit 1
