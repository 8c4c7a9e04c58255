#!/bin/sh
# Run one row of the table of cases, as it stands, after a long run of
# digits, or in an empty root.
#
#   run-case.sh [-n] [-d zeros|nines] TABLE NAME COMMAND...
#   run-case.sh -e TABLE NAME PROGRAM
#
# COMMAND is the program, behind an emulator if need be.  The row's
# input comes on standard input, from a file, and its arguments follow
# the program, whichever way it runs.  The test passes when standard
# output holds exactly the expected bytes, standard error is empty and
# the exit status is 0.  Where the row gives the rest, the run must leave
# just that of the file for the next reader.  -n leaves the rest
# unchecked, for a C library that does not give back at exit what it has
# read ahead.  A failure names the table's line and the row.
#
# -d  a digit run of over 100,000 bytes before the row's input, far
#     longer than any buffer a C library reads ahead into, so that the
#     reading has to go on across many refills:
#       zeros  100,000 zeros, which change no amount
#       nines  100,001 nines, which keep an amount beyond the 32-bit
#              range beyond it: for a row whose amount clamps
# -e  the static program PROGRAM in an empty root, a directory that
#     holds nothing but the program, entered with chroot as root or, for
#     any other user, in a user namespace of its own; skipped (exit 77)
#     where neither is allowed.  The rest is left unchecked.

set -u
set -f
# shellcheck source=tests/conventions.sh
. "${0%/*}/conventions.sh"
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
if rest_option "${1-}"; then shift; fi
run=plain
case ${1-} in
-d)
  [ $# -ge 2 ] || usage "-d takes a value"
  run=$2
  case $run in
  zeros) digit=0 count=100000 ;;
  nines) digit=9 count=100001 ;;
  *) usage "$run: no such run" ;;
  esac
  shift 2
  ;;
-e)
  run=empty-root rest_unchecked=-n
  shift
  ;;
esac
[ $# -ge 3 ] || usage
table=$1 name=$2
shift 2
operands "$table" "$name"
files "$table"
runnable "$1"
row_scratch "$table" "$name"
where="$table:$row_number: row $name"

case $run in
zeros | nines)
  {
    awk -v count="$count" -v digit="$digit" \
      'BEGIN { for (i = 0; i < count; ++i) printf "%s", digit }'
    cat "$tmp/in"
  } > "$tmp/long-in" && mv "$tmp/long-in" "$tmp/in" || exit 1
  where="$where, after $count $run"
  ;;
empty-root)
  [ $# -eq 1 ] || usage "-e runs one program, with no emulator"
  files "$1"
  mkdir "$tmp/root" && cp "$1" "$tmp/root/bonus_calculator" || exit 1
  # Entering the machine's own root tells whether chroot is allowed,
  # apart from whether the program runs in an empty one.
  if chroot / true 2> /dev/null; then
    set -- chroot "$tmp/root" /bonus_calculator
  elif unshare --map-root-user chroot / true 2> /dev/null; then
    set -- unshare --map-root-user chroot "$tmp/root" /bonus_calculator
  else
    echo "neither chroot nor an unprivileged user namespace is allowed here"
    exit 77
  fi
  where="$where, in an empty root"
  ;;
esac

# The rest of the file is there for the next reader.
{
  # shellcheck disable=SC2086 # the row's arguments, a word each
  "$@" $row_args > "$tmp/out" 2> "$tmp/err"
  status=$?
  cat > "$tmp/rest"
} < "$tmp/in"

verdict "$status" "$where"
