#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer trees and runs every test, the
# benchmark smoke runs and the fuzz smoke runs under one ctest. At the end it
# prints each phase's time and the ten slowest tests, then ctest's summary as
# the last lines; its exit status is ctest's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root="$(pwd)"
jobs="${ZEMBLE_JOBS:-$(nproc)}"

# The compiler cache (used by CMake when ccache is installed) is shared by every
# clone on the machine: paths are taken relative to the clone's root and the
# working folder is not hashed, so a clone in another folder hits the objects of
# the first. The cap keeps it from filling the disk.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# Each phase's wall time, and the processor time (user + system) of what it ran:
# on a machine shared with other work the second is the steadier measure.
phase_names=()
phase_secs=()
phase_cpus=()
phase_start=0
phase_cpu_start=0
now() { date +%s.%N; }
cpu_file="$(mktemp)"
trap 'rm -f "$cpu_file"' EXIT
# `times` runs in this shell (a command substitution would count its own children).
cpu_mark() { # sets cpu to the processor seconds of this script's finished children
  times >"$cpu_file"
  cpu=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; ++i) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%.1f", t }' "$cpu_file")
}
phase() { phase_start=$(now); cpu_mark; phase_cpu_start=$cpu; echo "==> $1"; }
phase_end() {
  local secs cpus
  secs=$(awk -v a="$phase_start" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')
  cpu_mark
  cpus=$(awk -v a="$phase_cpu_start" -v b="$cpu" 'BEGIN { printf "%.1f", b - a }')
  phase_names+=("$1")
  phase_secs+=("$secs")
  phase_cpus+=("$cpus")
  echo "==> $1 took ${secs}s (${cpus}s of processor time)"
}
cache_hits() { # "hits misses" of the compiler cache so far
  if command -v ccache >/dev/null 2>&1; then
    ccache --print-stats 2>/dev/null |
      awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { h += $2 } $1 == "cache_miss" { m += $2 }
           END { print h + 0, m + 0 }'
  else
    echo "0 0"
  fi
}
run_start=$(now)

phase "packages"
./tools/install-packages.sh
phase_end "packages"
read -r hits_before misses_before <<<"$(cache_hits)"

# The tree a player builds first, exactly as ./run.sh builds it, then a short
# headless run of the game on the sample bundle as ./run.sh starts it without
# a display (its documents in a scratch folder).
phase "release"
./tools/build-release.sh
release_docs="$(mktemp -d)"
(unset DISPLAY WAYLAND_DISPLAY
 XDG_DATA_HOME="$release_docs" ZEMBLE_ORIN=build/release/zemble-orin tools/launch.sh >"$release_docs/run.log" 2>&1) || {
  tail -n 40 "$release_docs/run.log"
  echo "error: the release program did not run headless" >&2
  exit 1
}
tail -n 1 "$release_docs/run.log"
rm -rf "$release_docs"
phase_end "release"

configure() { # tree dir extra-args...
  local tree="$1" dir="$2"; shift 2
  cmake -S "$root" -B "$dir" -G Ninja -DZEMBLE_TREE="$tree" "$@" >/dev/null
}

phase "build/tsan"
configure tsan build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
cmake --build build/tsan -j "$jobs"
phase_end "build/tsan"

phase "build/fuzz"
configure fuzz build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14
cmake --build build/fuzz -j "$jobs"
phase_end "build/fuzz"

phase "build/test"
configure test build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
  -DZEMBLE_TSAN_DIR="$root/build/tsan" -DZEMBLE_FUZZ_DIR="$root/build/fuzz"
cmake --build build/test -j "$jobs"
phase_end "build/test"
read -r hits_after misses_after <<<"$(cache_hits)"

phase "ctest"
# intercept_tls_get_addr=0: the toolchain's sanitizer runtime misreads some dynamic TLS blocks (the GL driver's) and its leak check crashes now and then; remove when its runtime no longer does.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:intercept_tls_get_addr=0
log="$root/build/test/ctest-output.log"
junit="$root/build/test/ctest-junit.xml"
rm -f "$junit"
# ctest's summary (from "N% tests passed" on) is held back and printed last,
# after the timing table.
set +e
(cd build/test && ctest -j "$jobs" --output-on-failure --timeout 600 --output-junit "$junit") 2>&1 |
  tee "$log" | awk '/^[0-9]+% tests passed/ { held = 1 } !held { print; fflush() }'
status=${PIPESTATUS[0]}
set -e
phase_end "ctest"

echo
echo "==> Phase times (${jobs} jobs; load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  %-12s %9s %12s\n' "phase" "wall" "processor"
for i in "${!phase_names[@]}"; do
  printf '  %-12s %8ss %11ss\n' "${phase_names[$i]}" "${phase_secs[$i]}" "${phase_cpus[$i]}"
done
cpu_mark
printf '  %-12s %8ss %11ss\n' "total" "$(awk -v a="$run_start" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')" "$cpu"
hits=$((hits_after - hits_before))
misses=$((misses_after - misses_before))
if [ $((hits + misses)) -gt 0 ]; then
  echo "  compiler cache: $hits hits, $misses misses ($((100 * hits / (hits + misses)))% hits)"
fi
if [ -f "$junit" ]; then
  echo "==> Ten slowest tests"
  if python3 - "$junit" <<'EOF'
import sys
import xml.etree.ElementTree as ET
cases = [(float(c.get("time", "0")), c.get("name", "?")) for c in ET.parse(sys.argv[1]).iter("testcase")]
for seconds, name in sorted(cases, reverse=True)[:10]:
    print(f"  {seconds:8.1f}s  {name}")
EOF
  then :; else echo "  (the test times could not be read)"; fi
fi
echo
awk '/^[0-9]+% tests passed/ { shown = 1 } shown' "$log"
exit "$status"
