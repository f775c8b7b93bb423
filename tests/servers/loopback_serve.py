"""Runs a test server on 127.0.0.1 (a free port, printed on the first line)
until SIGTERM, or by itself once `idle_since()` lies `idle_limit` seconds back;
over TLS when given a server context.
A client that gave up (a cancelled exchange) is not reported as an error."""

import os
import signal
import sys
import threading
import time
from http.server import ThreadingHTTPServer


class QuietServer(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def serve(handler_class, idle_limit, idle_since, stop_event, tls_context=None):
    server = QuietServer(("127.0.0.1", 0), handler_class)
    if tls_context is not None:
        # Each connection's handshake is made by its own handler thread.
        server.socket = tls_context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    print(server.server_address[1], flush=True)

    def on_term(*_):
        stop_event.set()

    signal.signal(signal.SIGTERM, on_term)
    signal.signal(signal.SIGINT, on_term)
    thread = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True)
    thread.start()
    while not stop_event.wait(0.5):
        if time.monotonic() - idle_since() > idle_limit:
            break
    server.shutdown()
    server.server_close()
    os._exit(0)
