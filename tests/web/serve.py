"""Serves a folder over HTTP on this machine, as any static web server would: the usual MIME
types and nothing else; optionally under a path prefix, for a site that is not at the root."""

import argparse
import functools
import http.server
import mimetypes
import os

mimetypes.add_type("application/wasm", ".wasm")
mimetypes.add_type("application/manifest+json", ".webmanifest")
mimetypes.add_type("audio/mpeg", ".mp3")
mimetypes.add_type("font/ttf", ".ttf")


class Handler(http.server.SimpleHTTPRequestHandler):
    prefix = ""

    def translate_path(self, path):
        if self.prefix:
            if not path.startswith(self.prefix + "/"):
                return os.path.join(self.directory, "\0missing")
            path = path[len(self.prefix):]
        return super().translate_path(path)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--prefix", default="")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("root")
    a = parser.parse_args()
    Handler.prefix = a.prefix.rstrip("/")
    handler = functools.partial(Handler, directory=a.root)
    with http.server.ThreadingHTTPServer((a.bind, a.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
