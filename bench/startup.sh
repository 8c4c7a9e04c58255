#!/bin/sh
# What one run costs: user-space instructions (callgrind, the same count on
# a busy machine as on an idle one) and wall time (bench_spawn: each program
# started directly, with no shell between, the rows taking turns), side by
# side with the ratio of each to the baseline below any C library, or to
# the C runtime's baseline where that one is not built.  Every row runs in
# the same small environment (PATH alone), since the C runtime's start-up
# work grows with it.
#
#   startup.sh SPAWN CASE TABLE ROW=PROGRAM...
#
# ROW is one of
#
#   bonus_calculator         the program as built
#   bonus_calculator-static  the program, statically linked against musl
#   baseline                 bench/baseline.cpp (scanf("%d") and the program's
#                            printf, each checked as the program checks it,
#                            nothing else), built like the program
#   baseline-static          the same, statically linked against musl
#   nolibc                   bench/nolibc.cpp, the program's whole work in
#                            raw system calls, x86-64 only
#
# and a short awk program runs the schedule's bands.  CASE is tests/run-case.sh
# and TABLE tests/cases.txt.  Before anything is measured, every row runs
# on the table's plain amounts, the band edges, amounts inside every band,
# negative ones and the ends of the int range, and must write what the
# program writes on each (a baseline, the amount it read); each row but
# awk must also fail as the program fails, with status 1 and a line on
# standard error, where standard input is a directory and where standard
# output is full; and nolibc runs every case of the table.  A row that
# fails fails the benchmark.  It fails too if the program spends more
# than 1.02 times the baseline's instructions, or statically more than
# 1.05 times the static baseline's.  Wall times are reported, not
# judged.

set -eu
# shellcheck source=tests/conventions.sh
. "${0%/*}/../tests/conventions.sh"
[ $# -ge 4 ] || usage
spawn=$1 case=$2 table=$3
shift 3
operands "$spawn" "$case" "$table"
runnable "$spawn"
files "$case" "$table"
for row in "$@"; do
  case $row in
  bonus_calculator=?* | bonus_calculator-static=?* | baseline=?* | baseline-static=?* | nolibc=?*) ;;
  *) usage "$row: not ROW=PROGRAM" ;;
  esac
done
runs=2000 amount=250000

for tool in valgrind awk; do
  if ! command -v $tool > /dev/null; then
    echo "startup.sh: needs $tool (Debian: valgrind, mawk)"
    exit 1
  fi
done

temporary_dir
printf '%s\n' $amount > "$tmp/amount"

# The schedule's bands as a user would write them without the program.
# The reader is awk's own: int() of the first field of the first line, so
# no byte-order mark is skipped, nothing is clamped to the int range and
# no rest is left for the next reader.  It writes the program's
# bonus on plain amounts, which is what it is checked on.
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
awk_name=$(basename "$(readlink -f "$awk")")

# Each row's command, one argument a line, and its label.
for row in "$@"; do
  printf '%s\n' "${row#*=}" > "$tmp/${row%%=*}.cmd"
done
printf '%s\n' "$awk" -f "$tmp/bonus.awk" > "$tmp/awk.cmd"
rows=
for name in bonus_calculator bonus_calculator-static baseline baseline-static nolibc awk; do
  [ ! -e "$tmp/$name.cmd" ] || rows="$rows $name"
done
label() {
  case $1 in
  bonus_calculator) echo "bonus_calculator" ;;
  bonus_calculator-static) echo "bonus_calculator, musl static" ;;
  baseline) echo "baseline.cpp" ;;
  baseline-static) echo "baseline.cpp, musl static" ;;
  nolibc) echo "nolibc.cpp, no C library" ;;
  awk) echo "$awk_name -f bonus.awk" ;;
  esac
}

# Run ROW's command with the remaining arguments before it (valgrind, or
# run-case.sh with its table and row).
run() {
  name=$1
  shift
  # The command's arguments, read back one a line: paths may hold spaces.
  while IFS= read -r arg; do
    set -- "$@" "$arg"
  done < "$tmp/$name.cmd"
  env -i PATH="$PATH" "$@"
}

# Each must write the bonus the program writes (the baselines, the
# amount), in every band, or what is timed is not the program's work.  The
# measured amount is among the table's.
# shellcheck source=tests/table.sh
. "${case%/*}/table.sh"
table_names "$table" | grep -E '^(edge|inside|negative|end)\.' > "$tmp/amounts" || true
grep -q -x "inside\.$amount" "$tmp/amounts" || {
  echo "$table: no row inside.$amount of plain amounts"
  exit 1
}
wrong=0
while IFS= read -r row; do
  table_row "$table" "$row"
  row_files "$tmp"
  want=$(run bonus_calculator < "$tmp/in")
  for name in $rows; do
    case $name in
    # The program itself, and nolibc, which passes the whole table below.
    bonus_calculator | nolibc) continue ;;
    baseline*) expected=$(cat "$tmp/in") ;;
    *) expected=$want ;;
    esac
    got=$(run "$name" < "$tmp/in") || got="$got (exit status $?)"
    if [ "$got" != "$expected" ]; then
      echo "$table:$row_number: row $row: on $(cat "$tmp/in"), $(label "$name") wrote $got," \
        "not $expected"
      wrong=$((wrong + 1))
    fi
  done
done < "$tmp/amounts"
if [ "$wrong" -ne 0 ]; then
  echo "$table: $wrong wrong results on the $(wc -l < "$tmp/amounts") plain amounts"
  exit 1
fi
echo "every row writes what bonus_calculator writes on the $(wc -l < "$tmp/amounts") plain amounts of $table"

# A row that did not check its read and its write would do less than the
# program, and cost less.
for name in $rows; do
  [ "$name" != awk ] || continue
  for failing in directory-stdin full-stdout; do
    status=0
    case $failing in
    directory-stdin) run "$name" < "$tmp" > /dev/null 2> "$tmp/failing.err" || status=$? ;;
    full-stdout) run "$name" < "$tmp/amount" > /dev/full 2> "$tmp/failing.err" || status=$? ;;
    esac
    if [ "$status" -ne 1 ] || [ "$(wc -l < "$tmp/failing.err")" -ne 1 ]; then
      echo "$(label "$name") does not fail as bonus_calculator does with $failing:" \
        "exit status $status, $(wc -l < "$tmp/failing.err") lines on standard error"
      wrong=$((wrong + 1))
    fi
  done
done
if [ "$wrong" -ne 0 ]; then
  exit 1
fi
echo "every row but awk fails as bonus_calculator does where its read or its write fails"

# nolibc stands for the program's whole work, and one that did less would
# cost less: it must pass every row of the table of cases, as the program
# does.
if [ -e "$tmp/nolibc.cmd" ]; then
  table_names "$table" > "$tmp/cases"
  cases=0 failed=0
  while IFS= read -r row; do
    cases=$((cases + 1))
    if ! run nolibc sh "$case" "$table" "$row" < /dev/null > "$tmp/case.out" 2>&1; then
      echo "$(label nolibc) fails the case $row:"
      cat "$tmp/case.out"
      failed=$((failed + 1))
    fi
  done < "$tmp/cases"
  if [ "$cases" -eq 0 ]; then
    echo "$table: no cases"
    exit 1
  fi
  if [ "$failed" -ne 0 ]; then
    echo "$table: $(label nolibc) fails $failed of the $cases cases"
    exit 1
  fi
  echo "$(label nolibc) passes all $cases cases of $table"
fi

for name in $rows; do
  run "$name" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    < "$tmp/amount" > /dev/null 2> "$tmp/$name.callgrind"
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$tmp/$name.callgrind" > "$tmp/$name.ir"
  if ! [ -s "$tmp/$name.ir" ]; then
    cat "$tmp/$name.callgrind"
    exit 1
  fi
done

# One bench_spawn run for all rows, their commands separated by "--".
set -- "$spawn" "$runs" "$tmp/amount"
sep=
for name in $rows; do
  [ -z "$sep" ] || set -- "$@" --
  sep=--
  while IFS= read -r arg; do
    set -- "$@" "$arg"
  done < "$tmp/$name.cmd"
done
env -i PATH="$PATH" "$@" > "$tmp/times"

# The ratios are to the baseline below any C library where there is one.
reference=nolibc
[ -e "$tmp/nolibc.cmd" ] || reference=baseline
i=0
for name in $rows; do
  i=$((i + 1))
  sed -n "${i}p" "$tmp/times" > "$tmp/$name.us"
done
reference_ir=$(cat "$tmp/$reference.ir")
reference_us=$(cut -d' ' -f1 "$tmp/$reference.us")

echo "one run on the amount $amount, $(uname -m), $(nproc) cores, environment PATH alone;"
echo "wall time: median and quartiles of $runs interleaved runs, each started by posix_spawn"
printf '%-30s %12s %7s %10s %17s %7s\n' "" instructions ratio "wall (us)" "quartiles (us)" ratio
for name in $rows; do
  read -r median q1 q3 < "$tmp/$name.us"
  awk -v l="$(label "$name")" -v ir="$(cat "$tmp/$name.ir")" -v rir="$reference_ir" \
      -v m="$median" -v q1="$q1" -v q3="$q3" -v rus="$reference_us" 'BEGIN {
    printf "%-30s %12d %7.2f %10.1f %8.1f-%-8.1f %7.2f\n", l, ir, ir / rir, m, q1, q3, m / rus
  }'
done
if ! [ -e "$tmp/bonus_calculator-static.cmd" ]; then
  echo "no static rows: musl-gcc was not found when configuring (Debian: musl-tools)"
fi

# Gates, on instructions only.
status=0
gate() {
  [ -e "$tmp/$1.cmd" ] || return 0
  if awk -v ir="$(cat "$tmp/$1.ir")" -v rir="$(cat "$tmp/$2.ir")" -v most="$3" \
       'BEGIN { exit !(ir > most * rir) }'; then
    echo "$(label "$1") spends more than $3 times the instructions of $(label "$2")"
    status=1
  else
    echo "$(label "$1") is within $3 times the instructions of $(label "$2")"
  fi
}
gate bonus_calculator baseline 1.02
gate bonus_calculator-static baseline-static 1.05
exit $status
