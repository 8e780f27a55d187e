#!/usr/bin/env python3
"""Serves the browser site on the loopback address, with the types the page needs
(application/wasm for the program, so browsers compile it while it downloads), each file as the
brotli or gzip copy beside it when the browser takes that coding.

usage: serve.py SITE_DIR [PORT] [HOST]   (PORT 0: any free port; HOST 0.0.0.0: every network
       of the machine, for a phone on the same network; the address is printed)
"""
import functools
import http.server
import os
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


# Precompressed copies beside a file (scripts/web/build_site.sh writes them), best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header takes (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        takes = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in takes and os.path.isfile(path + suffix) and os.path.isfile(path) \
                    and os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                f = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", coding)
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return f
        return super().send_head()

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
