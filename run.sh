#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts the game.
# Arguments go to zemble-orin; without a display the game runs headless
# (tools/launch.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/install-packages.sh
./tools/build-release.sh
ZEMBLE_ORIN=build/release/zemble-orin exec tools/launch.sh "$@"
