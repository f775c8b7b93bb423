#!/usr/bin/env bash
# Copies DejaVu Sans (regular and bold) with its licence from the Debian package
# fonts-dejavu-core into bundle/fonts/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir=/usr/share/fonts/truetype/dejavu
licence=/usr/share/doc/fonts-dejavu-core/copyright
target="$here/../bundle/fonts"
if [ ! -f "$source_dir/DejaVuSans.ttf" ]; then
  echo "error: $source_dir/DejaVuSans.ttf is missing; install fonts-dejavu-core" >&2
  exit 1
fi
mkdir -p "$target"
install -m 0644 "$source_dir/DejaVuSans.ttf" "$source_dir/DejaVuSans-Bold.ttf" "$target/"
install -m 0644 "$licence" "$target/LICENSE-DejaVu.txt"
echo "DejaVu Sans copied to $target"
