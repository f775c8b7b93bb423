#!/usr/bin/env bash
# Runs the program tests of a built test tree (the tests of tests/app, whose
# executable is app_tests), or the unit test executables named with -x, in
# several copies at once, pinned to two processors, to shake out tests that
# depend on another thread or process getting the processor in time. At the end
# it lists every test that failed, with its count and how it ended, and exits
# non-zero when one did.
#
#   tools/stress-program-tests.sh [-n COPIES] [-r ROUNDS] [-c CPUS] [-R REGEX]
#                                 [-x EXECUTABLE]... [-f GTEST_FILTER] [BUILD_DIR]
#
#   -n COPIES  copies running at once (default 6)
#   -r ROUNDS  rounds, one after the other (default 1)
#   -c CPUS    the processor list for taskset (default 0,1)
#   -R REGEX   only the tests whose ctest name matches (ctest's -R)
#   -x EXE     the tests whose command is this executable (repeatable; default
#              app_tests), e.g. -x platform_tests for a whole unit executable
#   -f FILTER  a gtest filter for every test process (GTEST_FILTER), e.g.
#              'HostNotificationsTest.*' to stress some unit tests only
#   BUILD_DIR  the test tree (default build/test below the checkout)
#
# Each copy is one ctest running the tests one after the other; the logs stay in
# a folder under /tmp (its path is printed) for the failures' output.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
copies=6
rounds=1
cpus=0,1
filter=""
executables=()
gtest_filter=""
usage() {
  sed -n '2,23p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit 2
}
while getopts "n:r:c:R:x:f:h" opt; do
  case "$opt" in
  n) copies="$OPTARG" ;;
  r) rounds="$OPTARG" ;;
  c) cpus="$OPTARG" ;;
  R) filter="$OPTARG" ;;
  x) executables+=("$OPTARG") ;;
  f) gtest_filter="$OPTARG" ;;
  *) usage ;;
  esac
done
[[ ${#executables[@]} -gt 0 ]] || executables=(app_tests)
shift $((OPTIND - 1))
build="${1:-$root/build/test}"
[[ $# -le 1 ]] || usage
[[ "$copies" =~ ^[1-9][0-9]*$ && "$rounds" =~ ^[1-9][0-9]*$ ]] || usage
if [[ ! -f "$build/CTestTestfile.cmake" ]]; then
  echo "stress-program-tests: $build is not a built test tree" >&2
  exit 2
fi
command -v taskset >/dev/null || { echo "stress-program-tests: taskset is missing (util-linux)" >&2; exit 2; }

# The names of the tests whose command runs one of the executables, as one
# anchored regex.
names="$(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, re, sys
tests = json.load(sys.stdin)["tests"]
pick = re.compile(sys.argv[1]) if sys.argv[1] else None
wanted = set(sys.argv[2:])
# A test command may start with the runner that gives it an empty working
# folder: the executable is any word of the command.
names = [t["name"] for t in tests
         if any(os.path.basename(word) in wanted for word in t.get("command") or [])
         and (pick is None or pick.search(t["name"]))]
print("\n".join(names))
' "$filter" "${executables[@]}")"
if [[ -z "$names" ]]; then
  echo "stress-program-tests: no tests of ${executables[*]} found in $build (are they built?)" >&2
  exit 2
fi
if [[ -n "$gtest_filter" ]]; then
  export GTEST_FILTER="$gtest_filter"
fi
count=$(wc -l <<<"$names")
regex="^($(sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$names" | paste -sd '|'))\$"

logs="$(mktemp -d /tmp/stress-program-tests.XXXXXX)"
echo "stress-program-tests: $count tests of ${executables[*]}${gtest_filter:+ (filter $gtest_filter)}," \
  "$copies copies on processors $cpus, $rounds round(s); logs in $logs"
start=$(date +%s)
for ((round = 1; round <= rounds; ++round)); do
  pids=()
  for ((copy = 1; copy <= copies; ++copy)); do
    log="$logs/round$round-copy$copy.log"
    taskset -c "$cpus" ctest --test-dir "$build" -R "$regex" --timeout 600 --output-on-failure >"$log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || true
  done
  failed=$(cat "$logs"/round"$round"-copy*.log | grep -cE '^[[:space:]]*[0-9]+ - .* \(' || true)
  echo "round $round of $rounds done after $(($(date +%s) - start)) s: $failed failure(s)"
done

# ctest's closing list: "  12 - Suite.Name (Failed)"; a unit executable's
# output names its failed tests: "[  FAILED  ] Suite.Name (20001 ms)".
summary="$( (cat "$logs"/*.log | sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \((.*)\)[[:space:]]*$/\1 (\2)/p'
  cat "$logs"/*.log | sed -nE 's/^\[  FAILED  \] ([^ ,]+\.[^ ,]+) \([0-9]+ ms\)$/  \1 (failed in the executable)/p') |
  sort | uniq -c | sort -k1,1nr -k2)"
runs=$((count * copies * rounds))
if [[ -z "$summary" ]]; then
  echo "stress-program-tests: no failures in $runs runs"
  exit 0
fi
echo "stress-program-tests: failures (count, test, how it ended) in $runs runs:"
echo "$summary"
echo "the failures' output: grep -l 'NAME' $logs/*.log"
exit 1
