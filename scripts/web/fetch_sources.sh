#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the browser build links, once, into
# build-web/src. The deb-src entry lives in a temporary sources file used for these calls only,
# so the machine's own apt configuration is left as it was.
# usage: fetch_sources.sh SRC_DIR PACKAGE...
set -euo pipefail

src="$1"; shift
mkdir -p "$src"
need=()
for pkg in "$@"; do
  [ -f "$src/.fetched-$pkg" ] || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
echo "deb-src http://deb.debian.org/debian bookworm main" > "$tmp/sources.list"
# A private lists folder keeps the source index out of the system's own lists.
mkdir -p "$tmp/lists/partial"
apt_opts=(-o Dir::Etc::sourcelist="$tmp/sources.list" -o Dir::Etc::sourceparts=-
          -o Dir::State::Lists="$tmp/lists" -o APT::Get::List-Cleanup=0)
apt-get "${apt_opts[@]}" update
for pkg in "${need[@]}"; do
  rm -rf "$src/$pkg"
  mkdir -p "$src/$pkg"
  (cd "$src/$pkg" && apt-get "${apt_opts[@]}" source "$pkg")
  touch "$src/.fetched-$pkg"
done
