#!/usr/bin/env python3
"""A loopback HTTPS server for the web request tests.

Serves the files under ROOT over HTTPS (and the same over plain HTTP on a second port, for the
refused redirects), plus a few paths that misbehave on purpose:

  /slow/<seconds>/<file>   waits, then serves the file
  /redirect/<n>/<file>     redirects n times (302), then serves the file
  /to?<url>                redirects to the given address
  /gone/<file>             promises the file's length, sends half of it and hangs up
  /big/<bytes>             a body of that many bytes
  /status/<code>           an empty response with that status

Usage: https-test-server.py ROOT CERT KEY PORTFILE. Writes "<https port> <http port>\\n" to
PORTFILE once both listen; runs until killed.
"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def send_body(self, body, status=200, content_type="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_file(self, rel):
        path = os.path.realpath(os.path.join(self.root, rel))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def serve_file(self, rel):
        body = self.read_file(rel)
        if body is None:
            self.send_body(b"not found", 404, "text/plain")
        else:
            self.send_body(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.lstrip("/").split("/")
        try:
            if parts[0] == "slow":
                time.sleep(float(parts[1]))
                self.serve_file("/".join(parts[2:]))
            elif parts[0] == "redirect":
                n = int(parts[1])
                rest = "/".join(parts[2:])
                self.redirect(f"/redirect/{n - 1}/{rest}" if n > 1 else f"/{rest}")
            elif parts[0] == "to":
                self.redirect(urllib.parse.unquote(url.query))
            elif parts[0] == "gone":
                body = self.read_file("/".join(parts[1:])) or b"x" * 1000
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(2)
            elif parts[0] == "big":
                self.send_body(b"<" * int(parts[1]))
            elif parts[0] == "status":
                self.send_body(b"", int(parts[1]), "text/plain")
            else:
                self.serve_file(url.path.lstrip("/"))
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass


def main():
    root, cert, key, portfile = sys.argv[1:5]
    Handler.root = root
    tls = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    tls.socket = context.wrap_socket(tls.socket, server_side=True)
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    for server in (tls, plain):
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
    tmp = portfile + ".tmp"
    with open(tmp, "w") as f:
        f.write(f"{tls.server_address[1]} {plain.server_address[1]}\n")
    os.rename(tmp, portfile)
    # Ends with the test that started it, however that test ends: a test killed by a sanitizer
    # must not leave a server holding its output open (the test runner would wait for it).
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.2)


if __name__ == "__main__":
    main()
