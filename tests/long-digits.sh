#!/bin/sh
# Run the program on a digit run of over 100,000 bytes, far longer than
# any buffer a C library reads ahead into, so that the reading has to go
# on across many refills.
#
#   long-digits.sh [-n] CASE COMMAND...
#
#   zeros  100,000 zeros, then 250000 and a line end: the bonus on 250000,
#          20000, with the line end left unread.
#   nines  100,001 nines, then a letter: the amount clamps to the top of
#          the range, which pays 21504336, with the letter left unread.
#
# Standard input is a file.  The test passes when standard output holds
# just the bonus, standard error is empty, the exit status is 0 and what
# follows the digits is all that is left of the file; -n leaves the rest
# unchecked, for a C library that does not give back at exit what it has
# read ahead.

set -u
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
rest_checked=yes
if [ "$1" = -n ]; then
  rest_checked=
  shift
fi
run=$1
shift

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

# COUNT copies of DIGIT.
digits() {
  awk -v count="$1" -v digit="$2" \
    'BEGIN { for (i = 0; i < count; ++i) printf "%s", digit }'
}

case $run in
zeros)
  { digits 100000 0 && printf '250000\n'; } > "$tmp/in"
  printf '20000' > "$tmp/want"
  printf '\n' > "$tmp/rest"
  ;;
nines)
  { digits 100001 9 && printf 'x'; } > "$tmp/in"
  printf '21504336' > "$tmp/want"
  printf 'x' > "$tmp/rest"
  ;;
*)
  echo "unknown case $run" >&2
  exit 2
  ;;
esac
[ -z "$rest_checked" ] || mv "$tmp/rest" "$tmp/unread-want"

{
  "$@" > "$tmp/out" 2> "$tmp/err"
  status=$?
  cat > "$tmp/unread"
} < "$tmp/in"

verdict "$status"
