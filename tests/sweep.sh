#!/bin/sh
# Run the program on a set of amounts and check each bonus against the
# oracle, exact-bonus (tests/exact-bonus.cpp), which works it out in exact
# integers.
#
#   sweep.sh limits|ends|stride|bands PART/PARTS ORACLE COMMAND...
#
#   limits  every amount within 100 of 0 and of each band limit (the
#           oracle's "limits" lists them)
#   ends    the 101 amounts at each end of the 32-bit range
#   stride  2001 amounts spread across the whole range
#   bands   2008 amounts spread across -1000..2000000, so about 100 or
#           more inside every band
#
# PART/PARTS checks only every PARTS-th amount of the set, from the PART-th
# on (1/1 is the whole set): the parts of a set run side by side, and each
# still reaches across all of it.  COMMAND is the program, behind an
# emulator if need be, and ORACLE runs behind the same emulator: every
# word of COMMAND but the last.

set -u
set -f
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
[ $# -ge 4 ] || usage
set=$1
case $set in
limits | ends | stride | bands) ;;
*) usage "$set: no such set" ;;
esac
part_of "$2"
oracle_file=$3
shift 3
files "$oracle_file"
runnable "$1"

temporary_dir
write_command "$tmp/program" "$@" || exit 1
count=$# at=0
for word in "$@"; do
  at=$((at + 1))
  if [ "$at" -lt "$count" ]; then
    set -- "$@" "$word"
  fi
done
shift "$count"
write_command "$tmp/oracle" "$@" "$oracle_file" || exit 1
oracle=$tmp/oracle

# The band limits, from the oracle, for the sets that gather around them.
limits=$("$oracle" limits | tr -d '\r') || exit 1
[ -n "$limits" ] || { echo "$oracle_file: gave no limits"; exit 1; }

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
  esac
}

index=0
for amount in $(amounts); do
  index=$((index + 1))
  if in_part "$index"; then
    echo "$amount"
  fi
done > "$tmp/amounts"

# One run of the oracle for the whole part; a Windows oracle ends its
# lines in CR LF.
"$oracle" < "$tmp/amounts" > "$tmp/oracle.out" || {
  echo "$oracle_file: failed"
  exit 1
}
tr -d '\r' < "$tmp/oracle.out" > "$tmp/expected"
if [ "$(wc -l < "$tmp/expected")" -ne "$(wc -l < "$tmp/amounts")" ]; then
  echo "$oracle_file: gave $(wc -l < "$tmp/expected") bonuses for $(wc -l < "$tmp/amounts") amounts"
  exit 1
fi

# The first few wrong amounts are shown, then how many there were in all:
# a wrong rate makes every amount of its band wrong.  A failure names the
# set's line here, which says how its amounts are chosen.
where=$(case_line "$set")
shown=10
checked=0 failed=0
while read -r amount want; do
  # Standard error joins the answer, so that a message shows as a wrong one.
  got=$(printf '%s' "$amount" | "$tmp/program" 2>&1)
  status=$?
  if [ "$got" != "$want" ] || [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    if [ "$failed" -le "$shown" ]; then
      echo "$where: amount $amount: expected $want (tests/exact-bonus.h), got $got (exit status $status)"
    fi
  fi
  checked=$((checked + 1))
done < "$tmp/expected"
if [ "$failed" -gt "$shown" ]; then
  echo "$where: ... and $((failed - shown)) more wrong amounts"
fi
echo "$set $part/$parts: $checked amounts, $failed wrong"
[ "$failed" -eq 0 ] && [ "$checked" -gt 0 ]
