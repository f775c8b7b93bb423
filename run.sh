#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts the game.
# Arguments go to zemble-orin; without a display the game runs headless
# (tools/launch.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/install-packages.sh
if [ ! -f build/release/build.ninja ]; then
  cmake -S . -B build/release -G Ninja -DZEMBLE_TREE=release -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/release -j "$(nproc)" --target zemble-orin
ZEMBLE_ORIN=build/release/zemble-orin exec tools/launch.sh "$@"
