#!/bin/bash
# Stands in for a desktop tool (xdg-open, notify-send, systemd-run, systemctl).
# It starts in a few milliseconds even on a loaded machine (the tests that run
# it wait for its log line) and needs no other program, so it also runs with
# only its own folder on PATH.
#
# Link it under the tool's name into a folder put first on PATH. Each run
# appends one line to the file named by FAKE_TOOL_LOG: the tool's name and its
# arguments as a JSON list. It exits with the code in FAKE_TOOL_EXIT_<NAME>
# (the name upper-cased, "-" as "_"; default 0), after sleeping the seconds in
# FAKE_TOOL_SLEEP_<NAME> when that is set (a slow tool), and first writes the
# text in FAKE_TOOL_SAY_<NAME> to its standard error when that is set (a tool
# that reports an error of its own). As xdg-open with
# FAKE_TOOL_FETCH=1 it fetches an http(s) address, following redirects, as a
# browser would (through python3 on PATH).
name=${0##*/}
line=
quote() {
  local s=${1//\\/\\\\}
  s=${s//\"/\\\"}
  s=${s//$'\n'/\\n}
  s=${s//$'\r'/\\r}
  s=${s//$'\t'/\\t}
  line+="\"$s\""
}
if [ -n "$FAKE_TOOL_LOG" ]; then
  line="["
  quote "$name"
  for a in "$@"; do
    line+=", "
    quote "$a"
  done
  printf '%s]\n' "$line" >>"$FAKE_TOOL_LOG"
fi
if [ "$name" = xdg-open ] && [ "$FAKE_TOOL_FETCH" = 1 ] && [[ "$1" == http://* || "$1" == https://* ]]; then
  python3 -S -E -c '
import sys, urllib.request
try:
    urllib.request.urlopen(sys.argv[1], timeout=10).read()
except Exception as error:  # the browser shows an error page
    print("fake xdg-open: %s" % error, file=sys.stderr)
' "$1"
fi
key=${name^^}
key=${key//-/_}
pause=FAKE_TOOL_SLEEP_$key
code=FAKE_TOOL_EXIT_$key
say=FAKE_TOOL_SAY_$key
if [ -n "${!say}" ]; then
  printf '%s\n' "${!say}" >&2
fi
if [ -n "${!pause}" ]; then
  command -p sleep "${!pause}"
fi
exit "${!code:-0}"
