#!/usr/bin/env python3
"""A small HTTP/1.1 server for the transfer tests.

Binds 127.0.0.1 on a free port and prints the port on its first line. Stops on
SIGTERM, or by itself after 120 s without a request. With "--tls FOLDER" it
speaks https: it writes a certificate for 127.0.0.1 valid for two days
("FOLDER/cert.pem", which the client is told to trust) and its key there first.

Endpoints (a number in the path may end in a file extension, "/bytes/5000.bin"):
  /echo              method, raw target, headers and body, as lines:
                       METHOD <m> / TARGET <t> / HEADER <name>: <value> ... /
                       BODY <n> followed by the n body bytes
  /status/N          a reply with status N
  /bytes/N           N bytes of deterministic content (zero bytes included);
                     honours "Range: bytes=K-" with 206 unless ?norange=1;
                     ?nolength=1 announces no length and closes at the end
  /redirect?to=URL   302 to URL (percent-encoded in the query)
  /hops/N            302 to the relative "N-1" down to /hops/0, which says "arrived"
  /cut/N/TOTAL       announces TOTAL bytes, sends N, closes
  /stall/N/TOTAL     sends N bytes of TOTAL, then waits at most 30 s;
                     a ranged request gets the rest at once
  /slow/TOTAL        trickles 64 KB every 100 ms; honours Range
  /mismatch/N        a ranged request gets a 206 whose total differs from N;
                     a plain one gets the N bytes
  /log               every request seen so far: "METHOD TARGET RANGE" a line
                     ("-" when there was no Range header)
"""

import os
import re
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import loopback_serve  # noqa: E402

IDLE_LIMIT = 120.0
STALL_LIMIT = 30.0
SLOW_PIECE = 64 * 1024
STREAM_PIECE = 1024 * 1024
SLOW_PERIOD = 0.1

log_lock = threading.Lock()
log_lines = []
last_request = time.monotonic()
stop_event = threading.Event()


BLOCK = 2048
# Byte i of the deterministic content is (i * 31 + (i >> 11)) & 0xFF, so zero
# bytes occur regularly. Within a block of 2048 bytes that is the block's
# number added to one fixed pattern, so the 256 possible blocks are made once.
_PATTERN = [(k * 31) & 0xFF for k in range(BLOCK)]
_BLOCKS = [bytes((p + b) & 0xFF for p in _PATTERN) for b in range(256)]


def content_fast(start, end):
    """Bytes start..end-1 of the deterministic content."""
    if end <= start:
        return b""
    first = start // BLOCK
    last = (end + BLOCK - 1) // BLOCK
    data = b"".join(_BLOCKS[b & 0xFF] for b in range(first, last))
    offset = first * BLOCK
    return data[start - offset:end - offset]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "ZembleTest/1"

    def log_message(self, *args):
        pass

    def record(self):
        global last_request
        last_request = time.monotonic()
        if self.path.split("?", 1)[0] == "/log":
            return
        with log_lock:
            log_lines.append("%s %s %s" % (self.command, self.path,
                                           self.headers.get("Range", "-")))

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            data = b""
            while True:
                size = int(self.rfile.readline().strip().split(b";")[0], 16)
                if size == 0:
                    self.rfile.readline()
                    return data
                data += self.rfile.read(size)
                self.rfile.readline()
        length = int(self.headers.get("Content-Length", "0") or "0")
        return self.rfile.read(length) if length > 0 else b""

    def reply(self, status, body, ctype="application/octet-stream", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def range_start(self):
        match = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
        return int(match.group(1)) if match else None

    def stream(self, status, start, end, extra=()):
        """Sends bytes start..end-1 of the content, piece by piece."""
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(end - start))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        if self.command == "HEAD":
            return
        pos = start
        while pos < end:
            piece = min(end, pos + STREAM_PIECE)
            self.wfile.write(content_fast(pos, piece))
            pos = piece

    def send_unannounced(self, total):
        """Sends `total` bytes of the content without a length, ended by closing."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        pos = 0
        while pos < total:
            piece = min(total, pos + STREAM_PIECE)
            self.wfile.write(content_fast(pos, piece))
            pos = piece

    def send_ranged(self, total, honour=True):
        """Sends the content of `total` bytes, honouring a Range header."""
        start = self.range_start() if honour else None
        if start is None:
            self.stream(200, 0, total)
        elif start >= total:
            self.reply(416, b"", extra=[("Content-Range", "bytes */%d" % total)])
        else:
            self.stream(206, start, total,
                        extra=[("Content-Range", "bytes %d-%d/%d" % (start, total - 1, total))])

    def handle_any(self):
        self.record()
        body = self.read_body()
        path, _, query = self.path.partition("?")
        parts = [p for p in path.split("/") if p]
        # Numbers may carry a file extension ("/bytes/5000.bin"), since download
        # URLs must end in one.
        parts = [p.split(".", 1)[0] if p[:1].isdigit() else p for p in parts]
        try:
            if parts == ["echo"]:
                return self.echo(body)
            if parts == ["log"]:
                with log_lock:
                    text = "".join(line + "\n" for line in log_lines)
                return self.reply(200, text.encode(), "text/plain")
            if len(parts) == 2 and parts[0] == "status":
                status = int(parts[1])
                return self.reply(status, ("status %d" % status).encode(), "text/plain")
            if len(parts) == 2 and parts[0] == "bytes":
                if "nolength=1" in query.split("&"):
                    return self.send_unannounced(int(parts[1]))
                return self.send_ranged(int(parts[1]), honour="norange=1" not in query.split("&"))
            if parts == ["redirect"]:
                target = urllib.parse.parse_qs(query).get("to", [""])[0]
                return self.reply(302, b"moved", "text/plain", extra=[("Location", target)])
            if len(parts) == 2 and parts[0] == "hops":
                left = int(parts[1])
                if left == 0:
                    return self.reply(200, b"arrived", "text/plain")
                return self.reply(302, b"moved", "text/plain", extra=[("Location", str(left - 1))])
            if len(parts) == 3 and parts[0] == "cut":
                return self.cut(int(parts[1]), int(parts[2]))
            if len(parts) == 3 and parts[0] == "stall":
                return self.stall(int(parts[1]), int(parts[2]))
            if len(parts) == 2 and parts[0] == "slow":
                return self.slow(int(parts[1]))
            if len(parts) == 2 and parts[0] == "mismatch":
                return self.mismatch(int(parts[1]))
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
            return
        except ValueError:
            pass
        self.reply(404, b"not found", "text/plain")

    def echo(self, body):
        lines = ["METHOD " + self.command, "TARGET " + self.path]
        for name, value in self.headers.items():
            lines.append("HEADER %s: %s" % (name, value))
        lines.append("BODY %d" % len(body))
        self.reply(200, ("\n".join(lines) + "\n").encode("latin-1") + body, "text/plain")

    def send_part(self, sent, total):
        """Announces `total` bytes and sends only the first `sent`."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(total))
        self.end_headers()
        self.wfile.write(content_fast(0, min(sent, total)))
        self.wfile.flush()
        self.close_connection = True

    def cut(self, sent, total):
        self.send_part(sent, total)
        self.connection.shutdown(socket.SHUT_RDWR)

    def stall(self, sent, total):
        if self.range_start() is not None:
            return self.send_ranged(total)
        self.send_part(sent, total)
        # Wait for the client to go away, or for the limit.
        self.connection.settimeout(STALL_LIMIT)
        try:
            self.connection.recv(1)
        except OSError:
            pass

    def slow(self, total):
        start = self.range_start() or 0
        start = min(start, total)
        if self.range_start() is None:
            self.send_response(200)
        else:
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, total - 1, total))
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(total - start))
        self.end_headers()
        pos = start
        while pos < total:
            end = min(total, pos + SLOW_PIECE)
            self.wfile.write(content_fast(pos, end))
            self.wfile.flush()
            pos = end
            if pos < total:
                time.sleep(SLOW_PERIOD)

    def mismatch(self, total):
        start = self.range_start()
        if start is None:
            return self.stream(200, 0, total)
        self.stream(206, start, total,
                    extra=[("Content-Range", "bytes %d-%d/%d" % (start, total - 1, total + 1000))])

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = handle_any


def tls_context(folder):
    """A server context with a fresh certificate for 127.0.0.1 in `folder`."""
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    context = None
    if len(sys.argv) == 3 and sys.argv[1] == "--tls":
        context = tls_context(sys.argv[2])
    loopback_serve.serve(Handler, IDLE_LIMIT, lambda: last_request, stop_event, context)


if __name__ == "__main__":
    main()
