#!/bin/sh
# Runs a test executable with its arguments from a new, empty working folder
# and fails when the run leaves anything there: a test writes only into
# folders of its own, never beside the process. ctest starts every test
# executable through this script.
folder=$(mktemp -d "${TMPDIR:-/tmp}/zemble-test-cwd.XXXXXX") || exit 1
cd "$folder" || exit 1
"$@"
status=$?
left=$(ls -A)
cd / && rm -rf "$folder"
if [ -n "$left" ]; then
  echo "error: $(basename "$1") left files in its working folder:" $left >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
