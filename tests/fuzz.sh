#!/bin/sh
# Run a libFuzzer target: first on every input of the regression corpus,
# each of which once caught a fault, then for a bounded time from those and
# the seed corpus.  New inputs go to a scratch corpus in the build tree.
#
#   fuzz.sh FUZZER REGRESSIONS SEEDS SCRATCH SECONDS
#
# Fails on any finding, and shows the input that caused it in hex.

set -u
fuzzer=$1 regressions=$2 seeds=$3 scratch=$4 seconds=$5

show() {
  for input in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* \
               "$scratch"/oom-* "$scratch"/slow-unit-*; do
    [ -f "$input" ] || continue
    echo "finding kept in $input:"
    od -A d -t x1 -c "$input"
  done
}

rm -rf "$scratch" && mkdir -p "$scratch/corpus" || exit 1

echo "replaying $regressions"
set -- "$regressions"/*
if [ -f "$1" ]; then
  if ! "$fuzzer" -artifact_prefix="$scratch/" "$@"; then
    show
    exit 1
  fi
fi

echo "fuzzing for $seconds s"
if ! "$fuzzer" -max_total_time="$seconds" -max_len=128 -print_final_stats=1 \
     -artifact_prefix="$scratch/" "$scratch/corpus" "$seeds" "$regressions"; then
  show
  exit 1
fi
