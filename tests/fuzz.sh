#!/bin/sh
# Run a libFuzzer target for a bounded time from the regression corpus,
# each input of which once caught a fault, and the seed corpus.  New
# inputs go to a scratch corpus in the build tree.
#
#   fuzz.sh FUZZER REGRESSIONS SEEDS SCRATCH SECONDS
#
# libFuzzer runs every input of its corpora before it fuzzes, so the
# regressions are replayed once, with the seeds, before the fuzzing, and
# a fault they catch ends the run there.  It cuts an input longer than
# -max_len when it loads it, so -max_len is at least the longest of them.
#
# Fails on any finding, and shows the input that caused it in hex.

set -u
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
[ $# -eq 5 ] || usage
fuzzer=$1 regressions=$2 seeds=$3 scratch=$4 seconds=$5
operands "$@"
runnable "$fuzzer"
directories "$regressions" "$seeds"
case $seconds in
'' | *[!0-9]*) usage "$seconds: not a number of seconds" ;;
esac

show() {
  for input in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* \
               "$scratch"/oom-* "$scratch"/slow-unit-*; do
    [ -f "$input" ] || continue
    echo "$input: a finding, kept:"
    od -A d -t x1 -c "$input"
  done
}

rm -rf "$scratch" && mkdir -p "$scratch/corpus" || exit 1

# Fuzzing makes inputs of up to 128 bytes; the amount and what ends it
# fit well within that.
max_len=128
for input in "$regressions"/* "$seeds"/*; do
  [ -f "$input" ] || continue
  size=$(wc -c < "$input") || exit 1
  [ "$size" -le "$max_len" ] || max_len=$size
done

echo "replaying $regressions, then fuzzing for $seconds s (-max_len=$max_len)"
if ! "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
     -artifact_prefix="$scratch/" "$scratch/corpus" "$seeds" "$regressions"; then
  show
  exit 1
fi
