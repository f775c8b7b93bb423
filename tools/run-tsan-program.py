#!/usr/bin/env python3
"""Runs the game built under ThreadSanitizer (the tsan tree's zemble-orin)
headless, and fails when it does not end with exit 0 or when ThreadSanitizer
reports anything.

    tools/run-tsan-program.py PROGRAM BUNDLE (autoplay PROFILE | services)

autoplay PROFILE: the automatic player plays the sample to its end on the
profile (tablet or phone), with no server.
services: one start with tests/servers/services_stub.py as the game server,
the promotion service and the store, which answer the configuration, the
promotion list and the product list at once, while set-up still runs; the run
then plays a second of the main menu and quits.

The documents go to a scratch folder; the threaded tests' suppressions
(tests/support/tsan.supp) apply unless TSAN_OPTIONS names a file of its own,
and so does intercept_tls_get_addr=0.
On failure the program's output is printed."""

import os
import signal
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
SUPPRESSIONS = os.path.join(ROOT, "tests", "support", "tsan.supp")
# A run under ThreadSanitizer is some ten times slower than a release run.
RUN_LIMIT_SECONDS = 900


def tsan_options():
    options = os.environ.get("TSAN_OPTIONS", "")
    if "suppressions=" not in options:
        options = (options + ":" if options else "") + "suppressions=" + SUPPRESSIONS
    if "halt_on_error=" not in options:
        options += ":halt_on_error=1"
    # The toolchain's sanitizer runtime misreads some dynamic TLS blocks (the GL driver's); remove when it no longer does.
    if "intercept_tls_get_addr=" not in options:
        options += ":intercept_tls_get_addr=0"
    return options


def start_stub():
    stub = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests", "servers", "services_stub.py")],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = stub.stdout.readline().strip()
    if not port.isdigit():
        stub.kill()
        sys.exit("run-tsan-program: the services stub did not start")
    return stub, "http://127.0.0.1:" + port


def main():
    if len(sys.argv) < 4 or sys.argv[3] not in ("autoplay", "services") or \
            (sys.argv[3] == "autoplay" and len(sys.argv) != 5):
        sys.exit(__doc__)
    program, bundle, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    env = dict(os.environ)
    env.update({"TSAN_OPTIONS": tsan_options(), "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy",
                "ZEMBLE_ORIN_DRAW": "shots", "ZEMBLE_ORIN_REWARDED_VIDEO": "none"})
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "ZEMBLE_ORIN_SERVER_URL", "ZEMBLE_ORIN_STORE_URL"):
        env.pop(name, None)
    stub = None
    with tempfile.TemporaryDirectory(prefix="tsan-program-") as scratch:
        documents = os.path.join(scratch, "documents")
        args = [program, "--headless", "--bundle", bundle, "--documents", documents]
        if mode == "autoplay":
            env["ZEMBLE_ORIN_STORE"] = "off"
            args += ["--profile", sys.argv[4], "--autoplay", "--fixed-step", "1000", "--frames", "20000"]
        else:
            stub, url = start_stub()
            env.update({"ZEMBLE_ORIN_SERVER_URL": url, "ZEMBLE_ORIN_STORE_URL": url + "/store"})
            env.pop("ZEMBLE_ORIN_STORE", None)
            script = os.path.join(scratch, "script.txt")
            with open(script, "w", encoding="utf-8") as out:
                out.write("wait 60\nquit\n")
            args += ["--fixed-step", "20", "--script", script]
        try:
            run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=RUN_LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            print(f"run-tsan-program: {' '.join(args)} did not end within {RUN_LIMIT_SECONDS} s")
            return 1
        finally:
            if stub is not None:
                stub.send_signal(signal.SIGTERM)
                stub.wait()
        reported = "WARNING: ThreadSanitizer" in run.stderr or "ERROR: ThreadSanitizer" in run.stderr
        if run.returncode != 0 or reported:
            print(run.stdout[-4000:])
            print(run.stderr[-60000:])
            print(f"run-tsan-program: exit {run.returncode}" + (", ThreadSanitizer reported" if reported else ""))
            return 1
        print(f"run-tsan-program: {mode} ended with exit 0 and no ThreadSanitizer report")
        return 0


if __name__ == "__main__":
    sys.exit(main())
