#!/usr/bin/env bash
# Configures (once) and builds the release tree build/release and its program
# zemble-orin: the tree a player builds with ./run.sh, compiled one source at a
# time, so that a file that forgets an include fails here. test.sh builds it
# the same way first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs="${ZEMBLE_JOBS:-$(nproc)}"
if [ ! -f build/release/build.ninja ]; then
  cmake -S . -B build/release -G Ninja -DZEMBLE_TREE=release -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/release -j "$jobs" --target zemble-orin
