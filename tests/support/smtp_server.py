#!/usr/bin/python3
"""A mail server for the tests: SMTP with implicit TLS (the TLS handshake as soon
as the connection is open, as on port 465) on a free port of 127.0.0.1.

It requires a login before any mail (offered over the implicit TLS), accepts any
user name with the one password given and refuses every other password with
"535"; it refuses every recipient whose address starts with "recusado" with
"550". Each message accepted is stored in the folder given: NNNN.eml holds the
bytes as received, NNNN.json the envelope, the login user and what Python's own
mail parser reads from it (decoded headers, the HTML body, the attachments), so
that the tests check the program's messages with a parser that is not theirs.
Numbering goes on after the highest number already in the folder, and a name
taken meanwhile is skipped: a server started again on a folder that holds
messages never writes over one of them.

It can also misbehave, as mail servers on the way sometimes do:
  --behaviour hang-after-data  takes the whole message (and stores it), then
                               never answers and keeps the connection open;
  --behaviour no-greeting      completes the TLS handshake and then says
                               nothing, not even its greeting.

Prints "PORT <number>" as its first line, then serves until it is killed.
  --cert/--key    PEM certificate and key of the server
  --password      the one password accepted
  --password-file a file whose first line is that password (kept out of the
                  process list, for a server that runs beside other users)
  --store DIR     where the messages go
  --port N        the port to listen on (default: a free one)
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def parsed(content):
    msg = email.message_from_bytes(content, policy=email.policy.default)
    headers = {name: str(value) for name, value in msg.items()}
    html = msg.get_body(preferencelist=("html",))
    attachments = []
    for part in msg.iter_attachments():
        attachments.append({
            "filename": part.get_filename() or "",
            "content_type": part.get_content_type(),
            "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
        })
    return {
        "headers": headers,
        "content_type": msg.get_content_type(),
        "html": html.get_content() if html is not None else None,
        "html_charset": html.get_content_charset() if html is not None else None,
        "attachments": attachments,
    }


def highest_number(store):
    """The highest NNNN of the messages stored in the folder (0 for none)."""
    top = 0
    for name in os.listdir(store):
        stem = name.split(".", 1)[0]
        if stem.isdigit():
            top = max(top, int(stem))
    return top


class Handler:
    def __init__(self, store, hang_after_data=False):
        self.store = store
        self.hang_after_data = hang_after_data
        self.count = highest_number(store)
        self.lock = threading.Lock()

    def new_message(self, content):
        """Writes content under the next free number; returns the path without extension."""
        with self.lock:
            while True:
                self.count += 1
                base = os.path.join(self.store, "%04d" % self.count)
                try:
                    with open(base + ".eml", "xb") as f:
                        f.write(content)
                    return base
                except FileExistsError:
                    continue

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("recusado"):
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content or b""
        base = self.new_message(content)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": (session.login_data or b"").decode("utf-8", "replace"),
        }
        record.update(parsed(content))
        # The record appears whole or not at all: the tests read it right after the send.
        with open(base + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(base + ".tmp", base + ".json")
        if self.hang_after_data:
            # The message is here, but the client never hears so.
            await asyncio.Event().wait()
        return "250 Message accepted for delivery"


def serve_silently(ctx, port):
    """Accepts connections, completes the TLS handshake and then says nothing."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(16)

    def hold(conn):
        try:
            with ctx.wrap_socket(conn, server_side=True) as tls:
                while tls.recv(1024):
                    pass
        except (OSError, ssl.SSLError):
            pass

    def accept():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=hold, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    secret = ap.add_mutually_exclusive_group(required=True)
    secret.add_argument("--password")
    secret.add_argument("--password-file")
    ap.add_argument("--store", required=True)
    ap.add_argument("--port", type=int, default=0, help="the port to listen on (0: a free one)")
    ap.add_argument("--behaviour", choices=("normal", "hang-after-data", "no-greeting"), default="normal")
    args = ap.parse_args()
    if args.password_file is not None:
        with open(args.password_file, encoding="utf-8") as f:
            args.password = f.readline().rstrip("\r\n")
    password = args.password.encode("utf-8")

    def authenticator(server, session, envelope, mechanism, auth_data):
        if auth_data.password == password:
            return AuthResult(success=True, auth_data=auth_data)
        # Not handled: the server itself answers "535" and the client goes on knowing why.
        return AuthResult(success=False, handled=False)

    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args.cert, args.key)
    controller = None
    if args.behaviour == "no-greeting":
        port = serve_silently(ctx, args.port)
    else:
        controller = Controller(Handler(args.store, args.behaviour == "hang-after-data"), hostname="127.0.0.1",
                                port=args.port or free_port(), ssl_context=ctx,
                                authenticator=authenticator, auth_required=True, auth_require_tls=False)
        controller.start()
        port = controller.port
    print("PORT %d" % port, flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *a: stop.set())
    signal.signal(signal.SIGINT, lambda *a: stop.set())
    stop.wait()
    if controller is not None:
        controller.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
