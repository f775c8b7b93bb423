#!/usr/bin/env bash
# Starts zemble-orin (the binary named by $ZEMBLE_ORIN) with the given arguments.
# Without a display it runs headless; a headless run that the user gave neither
# --frames nor --script ends after 600 steps with a screenshot in the documents
# folder, whose path it prints.
set -euo pipefail
bin="${ZEMBLE_ORIN:?set ZEMBLE_ORIN to the zemble-orin binary}"
args=("$@")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "${args[@]}"
fi
has_run_length=0
documents=""
screenshot=""
prev=""
for arg in "${args[@]}"; do
  case "$prev" in
    --documents) documents="$arg" ;;
    --screenshot) screenshot="$arg" ;;
  esac
  case "$arg" in
    --frames|--script) has_run_length=1 ;;
  esac
  prev="$arg"
done
if [ "$has_run_length" -eq 1 ]; then
  exec "$bin" --headless "${args[@]}"
fi
if [ -z "$documents" ]; then
  if [ -n "${XDG_DATA_HOME:-}" ]; then
    documents="$XDG_DATA_HOME/zemble-orin"
  else
    documents="$HOME/.local/share/zemble-orin"
  fi
fi
extra=(--frames 600)
if [ -z "$screenshot" ]; then
  screenshot="$documents/last-run.png"
  extra+=(--screenshot "$screenshot")
fi
status=0
"$bin" --headless "${extra[@]}" "${args[@]}" || status=$?
if [ "$status" -eq 0 ]; then
  echo "No display: ran headless for 600 steps; the last frame is in $screenshot"
fi
exit "$status"
