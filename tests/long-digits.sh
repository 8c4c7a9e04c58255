#!/bin/sh
# Run a row of the table of cases with a digit run of over 100,000 bytes
# before its input, far longer than any buffer a C library reads ahead
# into, so that the reading has to go on across many refills.
#
#   long-digits.sh [-n] zeros|nines TABLE ROW COMMAND...
#
#   zeros  100,000 zeros, which change no amount
#   nines  100,001 nines, which keep an amount beyond the 32-bit range
#          beyond it: for a row whose amount clamps
#
# Standard input is a file.  The test passes when the run gives what the
# row says: its standard output and the rest of the file, an empty
# standard error and the exit status 0.  -n leaves the rest unchecked,
# as run-case.sh's -n does.

set -u
set -f
# shellcheck source=tests/lib.sh
. "${0%/*}/lib.sh"
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
if rest_option "${1-}"; then shift; fi
[ $# -ge 4 ] || usage
run=$1 table=$2 name=$3
shift 3
case $run in
zeros) digit=0 count=100000 ;;
nines) digit=9 count=100001 ;;
*) usage "$run: no such run" ;;
esac
operands "$table" "$name"
files "$table"
runnable "$1"
row_scratch "$table" "$name"
{
  awk -v count="$count" -v digit="$digit" \
    'BEGIN { for (i = 0; i < count; ++i) printf "%s", digit }'
  cat "$tmp/in"
} > "$tmp/long-in" && mv "$tmp/long-in" "$tmp/in" || exit 1

{
  "$@" > "$tmp/out" 2> "$tmp/err"
  status=$?
  cat > "$tmp/rest"
} < "$tmp/in"

verdict "$status" "$table:$row_number: row $name, after $count $run"
