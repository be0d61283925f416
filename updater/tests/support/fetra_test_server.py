#!/usr/bin/python3
"""fetra_test_server.py - a small HTTP(S) server and proxy for the updater's tests, on loopback only.

Prints "Serving HTTP on 127.0.0.1 port N" as its first line (as python3 -m http.server does) and
answers by path:
  /bytes/N              N bytes (byte i is i % 251) with a length
  /chunked/N            the same bytes, chunked (no length)
  /status/CODE/REASON   that status with that reason phrase
  /stall                a length of 1000, then no byte until the client goes
  /redirect?to=URL      302 to that URL
  /flaky/N              the first request gets half of N bytes and a closed connection, later
                        ones all N bytes
  /answer/binary        bytes 00 FF "bin" CR LF 80
  /answer/latin1        "caf" E9 as text/plain; charset=ISO-8859-1
  anything else         "ok"
A request whose target is an absolute http:// URL is a proxy request: with --proxy-auth its
Proxy-Authorization must equal that text (else 407), then it is forwarded to the origin without
the Proxy-* headers. Every request is logged as one JSON line: method, path, headers, body (hex).
The server ends after --max-requests requests or --max-seconds seconds, whichever comes first.
"""
import argparse
import http.client
import http.server
import json
import os
import ssl
import threading
import time
import urllib.parse


def pattern(count):
    return bytes(i % 251 for i in range(count))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    flaky_seen = set()
    lock = threading.Lock()
    handled = 0

    def log_message(self, *args):
        pass

    def record(self, body):
        entry = {"method": self.command, "path": self.path,
                 "headers": [[k, v] for k, v in self.headers.items()], "body": body.hex()}
        with Handler.lock, open(self.server.options.log, "a") as log:
            log.write(json.dumps(entry) + "\n")

    def reply(self, code, body, reason=None, content_type="application/octet-stream"):
        self.send_response(code, reason)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        self.close_connection = True
        self.record(body)
        try:
            if self.path.startswith("http://"):
                self.proxy(body)
            else:
                self.answer()
        finally:
            with Handler.lock:
                Handler.handled += 1
                if Handler.handled >= self.server.options.max_requests:
                    threading.Thread(target=self.server.shutdown, daemon=True).start()

    do_GET = do_POST = do_PUT = do_HEAD = handle_any

    def answer(self):
        parts = urllib.parse.urlsplit(self.path).path.split("/")
        kind = parts[1] if len(parts) > 1 else ""
        if kind == "bytes":
            self.reply(200, pattern(int(parts[2])))
        elif kind == "chunked":
            data = pattern(int(parts[2]))
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.send_header("Connection", "close")
            self.end_headers()
            for start in range(0, len(data), 500):
                piece = data[start:start + 500]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        elif kind == "status":
            reason = urllib.parse.unquote("/".join(parts[3:]))
            self.reply(int(parts[2]), b"status body", reason)
        elif kind == "stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.flush()
            try:
                while self.connection.recv(1):
                    pass
            except OSError:
                pass
        elif kind == "flaky":
            count = int(parts[2])
            with Handler.lock:
                first = self.path not in Handler.flaky_seen
                Handler.flaky_seen.add(self.path)
            if first:
                self.send_response(200)
                self.send_header("Content-Length", str(count))
                self.end_headers()
                self.wfile.write(pattern(count)[: count // 2])
            else:
                self.reply(200, pattern(count))
        elif kind == "redirect":
            location = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)["to"][0]
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path == "/answer/binary":
            self.reply(200, b"\x00\xffbin\r\n\x80")
        elif self.path == "/answer/latin1":
            self.reply(200, b"caf\xe9", content_type="text/plain; charset=ISO-8859-1")
        else:
            self.reply(200, b"ok", content_type="text/plain")

    def proxy(self, body):
        expected = self.server.options.proxy_auth
        if expected is not None and self.headers.get("Proxy-Authorization") != expected:
            self.send_response(407)
            self.send_header("Proxy-Authenticate", 'Basic realm="test"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        target = urllib.parse.urlsplit(self.path)
        origin = http.client.HTTPConnection(target.hostname, target.port or 80, timeout=10)
        headers = {k: v for k, v in self.headers.items() if not k.lower().startswith("proxy-")}
        origin.request(self.command, target.path + ("?" + target.query if target.query else ""), body, headers)
        answer = origin.getresponse()
        data = answer.read()
        self.reply(answer.status, data, answer.reason, answer.getheader("Content-Type", "application/octet-stream"))
        origin.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--max-requests", type=int, default=20)
    parser.add_argument("--max-seconds", type=float, default=60)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--proxy-auth")
    options = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.options = options
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    # Past its time the server ends whatever it is doing.
    timer = threading.Timer(options.max_seconds, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    print("Serving HTTP on 127.0.0.1 port %d" % server.server_address[1], flush=True)
    server.serve_forever(poll_interval=0.05)


if __name__ == "__main__":
    main()
