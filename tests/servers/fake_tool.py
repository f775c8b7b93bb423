#!/usr/bin/env python3
"""Stands in for a desktop tool (xdg-open, notify-send, systemd-run, systemctl).

Link or copy it under the tool's name into a folder put first on PATH. Each run
appends one line to the file named by FAKE_TOOL_LOG: the tool's name and its
arguments as a JSON list. It exits with the code in FAKE_TOOL_EXIT_<NAME>
(the name upper-cased, "-" as "_"; default 0), after sleeping the seconds in
FAKE_TOOL_SLEEP_<NAME> when that is set (a slow tool). As xdg-open with FAKE_TOOL_FETCH=1
it fetches an http(s) address, following redirects, as a browser would.
"""
import json
import os
import sys
import time
import urllib.request


def main():
    name = os.path.basename(sys.argv[0])
    log = os.environ.get("FAKE_TOOL_LOG")
    if log:
        with open(log, "a", encoding="utf-8") as out:
            out.write(json.dumps([name] + sys.argv[1:]) + "\n")
    if name == "xdg-open" and os.environ.get("FAKE_TOOL_FETCH") == "1" and len(sys.argv) > 1:
        address = sys.argv[1]
        if address.startswith(("http://", "https://")):
            try:
                urllib.request.urlopen(address, timeout=10).read()
            except Exception as error:  # the browser shows an error page
                print("fake xdg-open: %s" % error, file=sys.stderr)
    key = name.upper().replace("-", "_")
    pause = os.environ.get("FAKE_TOOL_SLEEP_" + key)
    if pause:
        time.sleep(float(pause))
    code = os.environ.get("FAKE_TOOL_EXIT_" + key, "0")
    sys.exit(int(code))


if __name__ == "__main__":
    main()
