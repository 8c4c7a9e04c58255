#!/bin/sh
# Run one row of the table of cases.
#
#   run-case.sh [-n] TABLE NAME COMMAND...
#
# COMMAND is the program, behind an emulator if need be.  The row's
# input comes on standard input, from a file, and its arguments follow
# COMMAND.  The test passes when standard output holds exactly the
# expected bytes, standard error is empty and the exit status is 0.
# Where the row gives the rest, the run must leave just that of the file
# for the next reader.  -n leaves the rest unchecked, for a C library
# that does not give back at exit what it has read ahead.  A failure
# names the table's line and the row.

set -u
set -f
# shellcheck source=tests/lib.sh
. "${0%/*}/lib.sh"
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
if rest_option "${1-}"; then shift; fi
[ $# -ge 3 ] || usage
table=$1 name=$2
shift 2
operands "$table" "$name"
files "$table"
runnable "$1"
row_scratch "$table" "$name"

# The rest of the file is there for the next reader.
{
  # shellcheck disable=SC2086
  "$@" $row_args > "$tmp/out" 2> "$tmp/err"
  status=$?
  cat > "$tmp/rest"
} < "$tmp/in"

verdict "$status" "$table:$row_number: row $name"
