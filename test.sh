#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer trees and runs every test, the
# benchmark smoke runs and the fuzz smoke runs under one ctest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root="$(pwd)"
jobs="${ZEMBLE_JOBS:-$(nproc)}"
phase_start=0
phase() { phase_start=$(date +%s); echo "==> $1"; }
phase_end() { echo "==> $1 took $(( $(date +%s) - phase_start ))s"; }

phase "packages"
./tools/install-packages.sh
phase_end "packages"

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

phase "ctest"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1
status=0
(cd build/test && ctest -j "$jobs" --output-on-failure --timeout 600) || status=$?
phase_end "ctest"
exit "$status"
