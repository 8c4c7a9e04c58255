#!/bin/sh
# Run one row of the table of cases.
#
#   run-case.sh [-n] TABLE NAME COMMAND...
#
# COMMAND is the program, behind an emulator if need be.  The row's input
# is fed on standard input from a file, its arguments are passed after
# COMMAND, and the test passes when standard output holds exactly the
# expected bytes, standard error is empty, the exit status is 0 and, where
# the row gives the rest, what the run leaves of the file for the next
# reader is just that.  -n leaves the rest unchecked, for a C library that
# does not give back at exit what it has read ahead.  A failure names the
# table's line and the row.

set -u
# shellcheck source=tests/verdict.sh
. "${0%/*}/verdict.sh"
# shellcheck source=tests/table.sh
. "${0%/*}/table.sh"
set -f
rest_checked=yes
if [ "$1" = -n ]; then
  rest_checked=
  shift
fi
table=$1 name=$2
shift 2
table_row "$table" "$name" || exit 1

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
row_files "$tmp" || exit 1
[ -n "$rest_checked" ] || rm -f "$tmp/rest-want"

# The rest of the file is there for the next reader.
{
  # shellcheck disable=SC2086
  "$@" $row_args > "$tmp/out" 2> "$tmp/err"
  status=$?
  cat > "$tmp/rest"
} < "$tmp/in"

verdict "$status" "$table:$row_number: row $name"
