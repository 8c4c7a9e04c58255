#!/bin/sh
# What one run costs: user-space instructions (callgrind, the same count on
# a busy machine as on an idle one) and wall time (hyperfine), for
#
#   floor             the same scanf and printf calls and nothing else
#   bonus_calculator  the program
#   awk               the schedule as an awk one-liner
#
# with the ratio of each to the floor.  Fails if the program spends more
# than 1.02 times the floor's instructions.
#
#   startup.sh PROGRAM FLOOR

set -eu
program=$1 floor=$2

for tool in valgrind hyperfine awk; do
  if ! command -v $tool > /dev/null; then
    echo "startup.sh: needs $tool (Debian: valgrind, hyperfine)" >&2
    exit 2
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
amount=250000
printf '%s\n' $amount > "$tmp/amount"

# The schedule as a user would write it without the program.
cat > "$tmp/bonus.awk" <<'AWK'
{
  a = int($1)
  if (a <= 100000)       b = a * 0.1
  else if (a <= 200000)  b = 10000 + (a - 100000) * 0.075
  else if (a <= 400000)  b = 17500 + (a - 200000) * 0.05
  else if (a <= 600000)  b = 27500 + (a - 400000) * 0.03
  else if (a <= 1000000) b = 33500 + (a - 600000) * 0.015
  else                   b = 39500 + (a - 1000000) * 0.01
  printf "%d", b
  exit
}
AWK
awk=$(command -v awk)

names="floor bonus_calculator awk"
run() {
  case $1 in
  floor) echo "$floor" ;;
  bonus_calculator) echo "$program" ;;
  awk) echo "$awk -f $tmp/bonus.awk" ;;
  esac
}

# Each must write the same bonus, or the comparison means nothing.
want=$($program < "$tmp/amount")
got=$("$awk" -f "$tmp/bonus.awk" < "$tmp/amount")
if [ "$got" != "$want" ]; then
  echo "startup.sh: awk wrote $got, bonus_calculator $want" >&2
  exit 1
fi

for name in $names; do
  # shellcheck disable=SC2046
  valgrind --tool=callgrind --callgrind-out-file=/dev/null $(run $name) \
    < "$tmp/amount" > /dev/null 2> "$tmp/$name.callgrind"
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$tmp/$name.callgrind" > "$tmp/$name.ir"
done

set --
for name in $names; do
  set -- "$@" --command-name "$name" "$(run $name) < $tmp/amount"
done
# hyperfine starts each run from a shell and takes off the shell's own
# start; its warnings say that this is coarse for runs under 5 ms, which
# the spread printed beside each time shows.
hyperfine --style none --warmup 100 --min-runs 1000 --export-csv "$tmp/time.csv" "$@" \
  > /dev/null 2> "$tmp/hyperfine.err" || { cat "$tmp/hyperfine.err" >&2; exit 1; }

echo "one run on the amount $amount, $(uname -m), $(nproc) cores"
printf '%-18s %14s %8s %22s %8s\n' "" instructions ratio "wall time" ratio
floor_ir=$(cat "$tmp/floor.ir")
floor_ms=$(awk -F, '$1 == "floor" { print $2 * 1000 }' "$tmp/time.csv")
for name in $names; do
  ir=$(cat "$tmp/$name.ir")
  awk -F, -v n="$name" -v ir="$ir" -v fir="$floor_ir" -v fms="$floor_ms" '$1 == n {
    printf "%-18s %14d %8.3f %10.3f ms ± %6.3f %8.2f\n", n, ir, ir / fir, $2 * 1000, $3 * 1000, $2 * 1000 / fms
  }' "$tmp/time.csv"
done

ir=$(cat "$tmp/bonus_calculator.ir")
if awk -v ir="$ir" -v fir="$floor_ir" 'BEGIN { exit !(ir > 1.02 * fir) }'; then
  echo "bonus_calculator spends more than 1.02 times the floor's instructions" >&2
  exit 1
fi
echo "bonus_calculator is within 1.02 times the floor's instructions"
