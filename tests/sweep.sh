#!/bin/sh
# Run the program on a set of amounts and check each bonus against exact
# integer arithmetic (the shell's, with no floating point in it).
#
#   sweep.sh limits|ends|stride|bands PART/PARTS COMMAND...
#
#   limits  every amount within 100 of 0 and of each band limit
#   ends    the 101 amounts at each end of the 32-bit range
#   stride  2001 amounts spread across the whole range
#   bands   2008 amounts spread across -1000..2000000, so about 100 or
#           more inside every band
#
# PART/PARTS checks only every PARTS-th amount of the set, from the PART-th
# on (1/1 is the whole set): the parts of a set run side by side, and each
# still reaches across all of it.

set -u
set -f
set=$1
part=${2%/*} parts=${2#*/}
shift 2

# The schedule in thousandths: band limits and rates per mille.  A band's
# base is what the bands below it pay across their whole width.
limits="100000 200000 400000 600000 1000000"
rates="100 75 50 30 15 10"

# bonus AMOUNT: the exact bonus, truncated toward zero as the shell's
# division does.
bonus() {
  amount=$1 below=0 base=0
  # shellcheck disable=SC2086
  set -- $rates
  for limit in $limits; do
    if [ "$amount" -le "$limit" ]; then
      break
    fi
    base=$((base + (limit - below) * $1 / 1000))
    below=$limit
    shift
  done
  echo $((base + (amount - below) * $1 / 1000))
}

# steps FIRST LAST STEP: FIRST, FIRST + STEP and so on, up to LAST.
steps() {
  a=$1
  while [ "$a" -le "$2" ]; do
    echo "$a"
    a=$((a + $3))
  done
}

amounts() {
  case $set in
  limits)
    for limit in 0 $limits; do
      steps $((limit - 100)) $((limit + 100)) 1
    done
    ;;
  ends)
    a=0
    while [ $a -le 100 ]; do
      echo $((-2147483648 + a))
      echo $((2147483647 - a))
      a=$((a + 1))
    done
    ;;
  stride)
    # An odd stride, so the amounts land on every last digit.
    steps -2147483648 2147483647 2147483
    ;;
  bands)
    # Odd again, and fine enough that the narrowest bands, 100000 wide,
    # hold about a hundred amounts each.
    steps -1000 2000000 997
    ;;
  *)
    echo "unknown set $set" >&2
    exit 2
    ;;
  esac
}

checked=0 failed=0 index=0
for amount in $(amounts); do
  index=$((index + 1))
  if [ $(((index - part) % parts)) -ne 0 ]; then
    continue
  fi
  want=$(bonus "$amount")
  # Standard error joins the answer, so that a message shows as a wrong one.
  got=$(printf '%s' "$amount" | "$@" 2>&1)
  status=$?
  if [ "$got" != "$want" ] || [ "$status" -ne 0 ]; then
    echo "amount $amount: expected $want, got $got (exit status $status)"
    failed=$((failed + 1))
  fi
  checked=$((checked + 1))
done
echo "$set $part/$parts: $checked amounts, $failed wrong"
[ "$failed" -eq 0 ] && [ "$checked" -gt 0 ]
