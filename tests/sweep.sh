#!/bin/sh
# Run the program on a set of amounts and check each bonus against exact
# integer arithmetic (the shell's, with no floating point in it).
#
#   sweep.sh limits|ends|stride COMMAND...
#
#   limits  every amount within 100 of 0 and of each band limit
#   ends    the 101 amounts at each end of the 32-bit range
#   stride  2000 amounts spread across the whole range

set -u
set -f
set=$1
shift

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

amounts() {
  case $set in
  limits)
    for limit in 0 $limits; do
      a=$((limit - 100))
      while [ $a -le $((limit + 100)) ]; do
        echo $a
        a=$((a + 1))
      done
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
    a=-2147483648
    while [ $a -le 2147483647 ]; do
      echo $a
      a=$((a + 2147483))
    done
    ;;
  *)
    echo "unknown set $set" >&2
    exit 2
    ;;
  esac
}

checked=0 failed=0
for amount in $(amounts); do
  want=$(bonus "$amount")
  got=$(printf '%s' "$amount" | "$@")
  if [ "$got" != "$want" ]; then
    echo "amount $amount: expected $want, got $got"
    failed=$((failed + 1))
  fi
  checked=$((checked + 1))
done
echo "$set: $checked amounts, $failed wrong"
[ "$failed" -eq 0 ] && [ "$checked" -gt 0 ]
