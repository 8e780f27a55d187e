#!/usr/bin/env python3
"""Serves the browser site on the loopback address, with the types the page needs
(application/wasm for the program, so browsers compile it while it downloads).

usage: serve.py SITE_DIR [PORT] [HOST]   (PORT 0: any free port; HOST 0.0.0.0: every network
       of the machine, for a phone on the same network; the address is printed)
"""
import functools
import http.server
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # A developer's server: every reload shows the newest build.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = argv[1]
    port = int(argv[2]) if len(argv) > 2 else 8080
    host = argv[3] if len(argv) > 3 else "127.0.0.1"
    handler = functools.partial(SiteHandler, directory=site)
    with http.server.ThreadingHTTPServer((host, port), handler) as server:
        host, bound = server.server_address[:2]
        print(f"lull: serving {site} at http://{host}:{bound}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
