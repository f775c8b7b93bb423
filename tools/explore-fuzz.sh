#!/usr/bin/env bash
# Explores the fuzz targets from fresh random seeds, for longer than the smoke
# runs of ./test.sh (which explore from a fixed seed per target, so that a
# commit's verdict is its own). What it finds goes into the seed corpora: an
# input that crashes a target (or runs past 20 s, or runs out of memory) is
# copied into fuzz/corpus/<target>/ as find-<kind>-<hash>, so that the corpus
# replay of ./test.sh fails until the fault is mended (a slow input replays
# slowly: mend it or take it out). With -m it also merges there
# the inputs that reach code the corpus does not (libFuzzer's -merge=1): a
# larger corpus replays longer in every test run, so grow it with care.
#
#   tools/explore-fuzz.sh [-t SECONDS] [-j JOBS] [-b FUZZ_TREE] [-m] [TARGET...]
#
# SECONDS per target (default 300), JOBS targets at once (default: the number
# of processors), FUZZ_TREE the built fuzz tree (default build/fuzz; ./test.sh
# builds it), TARGET the targets (default: every fuzz/*.cpp). Each target's
# seed is printed; the run's logs stay in a scratch folder that is named at
# the end. Exits 1 when any target crashed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$(pwd)"
seconds=300
jobs="$(nproc)"
tree="build/fuzz"
merge=0
while getopts "t:j:b:m" option; do
  case "$option" in
    t) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    b) tree="$OPTARG" ;;
    m) merge=1 ;;
    *) sed -n '2,18p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case "$seconds$jobs" in
  *[!0-9]*) echo "explore-fuzz: SECONDS and JOBS are whole numbers" >&2; exit 2 ;;
esac
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
for target in "${targets[@]}"; do
  if [ ! -x "$tree/$target" ]; then
    echo "explore-fuzz: $tree/$target is not built (build the fuzz tree first, as ./test.sh does)" >&2
    exit 2
  fi
done
scratch="$(mktemp -d /tmp/explore-fuzz.XXXXXX)"
same_layout=""
if setarch -R true 2>/dev/null; then
  same_layout="setarch -R"
fi

explore() { # target
  local target="$1" work="$scratch/$1" seed
  mkdir -p "$work/new" "$work/finds" "fuzz/corpus/$target"
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  seed=$((seed % 2147483646 + 1))
  echo "$target: seed $seed, ${seconds} s"
  # The same address layout as the smoke runs: the seed then replays the run.
  $same_layout "$tree/$target" -seed="$seed" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$work/finds/" "$work/new" "fuzz/corpus/$target" >"$work/log.txt" 2>&1 || true
  if [ "$merge" = 1 ]; then
    # Only the inputs that reach code the corpus does not yet reach are kept.
    "$tree/$target" -merge=1 "fuzz/corpus/$target" "$work/new" >"$work/merge.txt" 2>&1 || true
  fi
  rm -rf "$work/new"
  local find found=0
  for find in "$work/finds"/*; do
    [ -e "$find" ] || continue
    found=1
    # find-crash-…, find-timeout-…, find-oom-…, find-leak-…
    cp "$find" "fuzz/corpus/$target/find-$(basename "$find" | cut -d- -f1)-$(sha1sum "$find" | cut -c1-16)"
  done
  if [ "$found" = 1 ]; then
    echo "$target: FOUND $(ls "$work/finds" | tr '\n' ' ')(seed $seed; log $work/log.txt)"
  else
    echo "$target: nothing found; $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log.txt" | cut -d' ' -f2) inputs tried"
  fi
}
export -f explore
export scratch seconds tree same_layout merge
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'explore "$@"' _ {} | tee "$scratch/summary.txt"
echo "logs: $scratch"
git -C "$root" status --short fuzz/corpus | sed 's/^/corpus: /'
if grep -q ': FOUND ' "$scratch/summary.txt"; then
  exit 1
fi
