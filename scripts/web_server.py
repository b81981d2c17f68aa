#!/usr/bin/env python3
"""Serves the web build as a real host should: each file's precompressed copy (.br, .gz) when the
browser takes it, with its Content-Encoding; the page, the service worker and the manifest
revalidated on every visit; the game's versioned files (address ?v=BUILD) kept for a year; .wasm as
application/wasm, which the browser needs to compile it while it downloads.
    web_server.py [--port PORT] [--bind ADDRESS] [--identity] SITE_DIR
--identity sends every file as it is (to measure what compression saves).
Prints "serving SITE_DIR on PORT" once it listens (PORT 0 picks a free one)."""
import argparse
import email.utils
import http.server
import os
import shutil
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}
# Files that name the others, which must always be this build's.
REVALIDATED = {"index.html", "sw.js", "manifest.webmanifest"}
# Precompressed copies, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    accepted = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if params.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            continue
        accepted.add(name.strip().lower())
    return accepted


def cache_control(name, query):
    if name in REVALIDATED:
        return "no-cache"
    if "v" in urllib.parse.parse_qs(query):
        return "public, max-age=31536000, immutable"
    return "public, max-age=86400"


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    compress = True
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        if os.environ.get("CRICKET_SERVE_QUIET") != "1":
            super().log_message(format, *args)

    def do_HEAD(self):
        self.serve(send_body=False)

    def do_GET(self):
        self.serve(send_body=True)

    def serve(self, send_body):
        url = urllib.parse.urlsplit(self.path)
        name = urllib.parse.unquote(url.path).lstrip("/") or "index.html"
        path = os.path.realpath(os.path.join(self.site, name))
        if not path.startswith(self.site + os.sep) or not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404)
            return
        base = os.path.basename(path)
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(path)[1], "application/octet-stream"),
            "Cache-Control": cache_control(base, url.query),
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        sent = path
        accepted = accepted_encodings(self.headers.get("Accept-Encoding")) if self.compress else set()
        for encoding, suffix in ENCODINGS:
            copy = path + suffix
            # A copy older than its file is from an earlier build.
            if encoding in accepted and os.path.isfile(copy) and os.path.getmtime(copy) >= os.path.getmtime(path):
                sent = copy
                headers["Content-Encoding"] = encoding
                break
        info = os.stat(sent)
        etag = '"%x-%x%s"' % (int(info.st_mtime_ns), info.st_size, headers.get("Content-Encoding", ""))
        headers["ETag"] = etag
        headers["Last-Modified"] = email.utils.formatdate(info.st_mtime, usegmt=True)
        if etag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            for key in ("Cache-Control", "Vary", "ETag"):
                self.send_header(key, headers[key])
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(info.st_size))
        self.end_headers()
        if send_body:
            with open(sent, "rb") as f:
                shutil.copyfileobj(f, self.wfile)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser drops connections it no longer needs (a page reloaded mid-download).
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="0.0.0.0")
    parser.add_argument("--identity", action="store_true")
    parser.add_argument("site")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"web_server: no web build in {args.site} (scripts/build-web makes one)")
    Handler.site = os.path.realpath(args.site)
    Handler.compress = not args.identity
    server = Server((args.bind, args.port), Handler)
    print(f"serving {args.site} on {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
