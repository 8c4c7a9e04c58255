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
set -f
rest_checked=yes
if [ "$1" = -n ]; then
  rest_checked=
  shift
fi
table=$1 name=$2
shift 2

row=
while IFS= read -r line; do
  case $line in
  "$name "* | "$name	"*) row=$line; break ;;
  esac
done < "$table"
if [ -z "$row" ]; then
  echo "no row named $name in $table" >&2
  exit 1
fi

# NAME "INPUT" "OUTPUT" ["REST"] ARGS...
rest=${row#"$name"}
rest=${rest#*\"}
input=${rest%%\"*}
rest=${rest#*\"}
rest=${rest#*\"}
expected=${rest%%\"*}
rest=${rest#*\"}
rest=${rest#"${rest%%[! 	]*}"}
unread='' args=$rest
case $rest in
\"*)
  rest=${rest#\"}
  unread=${rest%%\"*}
  args=${rest#*\"}
  ;;
*)
  rest_checked=
  ;;
esac

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

# The fields are printf formats: that is how the table spells its bytes.
# shellcheck disable=SC2059
printf -- "$input" > "$tmp/in"
# shellcheck disable=SC2059
printf -- "$expected" > "$tmp/want"
if [ -n "$rest_checked" ]; then
  # shellcheck disable=SC2059
  printf -- "$unread" > "$tmp/unread-want"
fi

# What the program leaves of the file is there for the next reader.
{
  # shellcheck disable=SC2086
  "$@" $args > "$tmp/out" 2> "$tmp/err"
  status=$?
  cat > "$tmp/unread"
} < "$tmp/in"

verdict "$status"
