#!/bin/sh
# Run one row of the table of cases.
#
#   case.sh [-n] TABLE NAME COMMAND...
#
# COMMAND is the program, behind an emulator if need be.  The row's input
# is fed on standard input from a file, its arguments are passed after
# COMMAND, and the test passes when standard output holds exactly the
# expected bytes, standard error is empty, the exit status is 0 and, where
# the row says what must be left unread, the rest of the file holds just
# that.  -n leaves the rest unchecked, for a C library that does not give
# back at exit what it has read ahead.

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
[ -n "$row_has_rest" ] || rest_checked=

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

# The fields are printf formats: that is how the table spells its bytes.
# shellcheck disable=SC2059
printf -- "$row_input" > "$tmp/in"
# shellcheck disable=SC2059
printf -- "$row_output" > "$tmp/want"
if [ -n "$rest_checked" ]; then
  # shellcheck disable=SC2059
  printf -- "$row_rest" > "$tmp/unread-want"
fi

# What the program leaves of the file is there for the next reader.
{
  # shellcheck disable=SC2086
  "$@" $row_args > "$tmp/out" 2> "$tmp/err"
  status=$?
  cat > "$tmp/unread"
} < "$tmp/in"

verdict "$status"
