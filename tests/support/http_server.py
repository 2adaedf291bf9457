#!/usr/bin/python3
"""A web server for the tests: serves the files of one folder on a free port of
127.0.0.1, over HTTP or, with a certificate, HTTPS.

Prints "PORT <number>" as its first line, then serves until it is killed.
  --root DIR      folder whose files are served (any path, such as /ip.php)
  --delay SECS    waits this long before each answer (a slow server)
  --log FILE      appends the path of each request, one a line
  --cert/--key    PEM certificate and key: serve HTTPS
"""
import argparse
import functools
import http.server
import ssl
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    delay = 0.0
    log = None

    def do_GET(self):
        if self.log:
            with open(self.log, "a", encoding="utf-8") as f:
                f.write(self.path + "\n")
        if self.delay:
            time.sleep(self.delay)
        super().do_GET()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that gave up (timeouts under test) are expected


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--delay", type=float, default=0.0)
    ap.add_argument("--log")
    ap.add_argument("--cert")
    ap.add_argument("--key")
    args = ap.parse_args()
    Handler.delay = args.delay
    Handler.log = args.log
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=args.root))
    if args.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.cert, args.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
