#!/usr/bin/env python3
"""Serves the browser build's site on 127.0.0.1 (`make web-serve`): the right types for the wasm and the
manifest, and no caching by the browser itself, so a new build is seen at once (the service worker keeps
the offline copy). Port 0 takes a free one; the address is printed either way."""
import argparse
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    # Always the file as it is now: a build rewrites the site within the second the browser last saw it,
    # which a comparison of whole-second times would call unchanged.
    def send_head(self):
        del self.headers["If-Modified-Since"]
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site", help="the folder to serve (build-web/site)")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot listen on 127.0.0.1:{args.port}: {e.strerror} (choose another WEB_PORT)")
    server.verbose = not args.quiet
    print(f"Serving the game at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
